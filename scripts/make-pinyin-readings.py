#!/usr/bin/env python3
"""Writes library/PinyinReadingTable.cpp: the pinyin initial of every character of U+4E00..U+9FFF,
taken from the first kMandarin reading of the Unihan database (the character's most common
reading), for the characters the hand-made initial table of PinyinIndex does not name.

Unihan comes with Debian's unicode-data package; it is needed only to run this script, whose
output is committed so that building needs nothing more:

    apt-get install unicode-data
    python3 scripts/make-pinyin-readings.py [Unihan_Readings.txt(.bz2)] [OUTPUT.cpp]
"""

import bz2
import sys
import unicodedata
from pathlib import Path

FIRST, LAST = 0x4E00, 0x9FFF
PER_LINE = 64
# Readings taken when a character has no kMandarin entry, in this order.
FALLBACK_FIELDS = ("kHanyuPinlu", "kTGHZ2013", "kXHC1983", "kHanyuPinyin")


def open_readings(path):
    return bz2.open(path, "rt", encoding="utf-8") if path.endswith(".bz2") else open(path, encoding="utf-8")


def first_reading(field, value):
    """The first pinyin syllable of a Unihan reading field."""
    first = value.split()[0]
    if field in ("kTGHZ2013", "kXHC1983", "kHanyuPinyin"):  # "location:reading,reading"
        first = first.split(":", 1)[-1].split(",")[0]
    elif field == "kHanyuPinlu":  # "reading(frequency)"
        first = first.split("(", 1)[0]
    return first


def initial(syllable):
    """The Latin letter a syllable starts with, its tone mark dropped (ǎ is a, ḿ is m)."""
    for character in unicodedata.normalize("NFD", syllable.lower()):
        if "a" <= character <= "z":
            return character
    return None


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/Unihan_Readings.txt.bz2"
    output = Path(sys.argv[2] if len(sys.argv) > 2 else Path(__file__).resolve().parent.parent / "library" / "PinyinReadingTable.cpp")
    readings = {}
    with open_readings(source) as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            character = int(code[2:], 16)
            if FIRST <= character <= LAST and (field == "kMandarin" or field in FALLBACK_FIELDS):
                readings.setdefault(character, {})[field] = value

    letters = []
    for character in range(FIRST, LAST + 1):
        fields = readings.get(character, {})
        letter = None
        for field in ("kMandarin",) + FALLBACK_FIELDS:
            if field in fields:
                letter = initial(first_reading(field, fields[field]))
                break
        letters.append(letter or " ")

    known = sum(1 for letter in letters if letter != " ")
    out = [
        "// Written by scripts/make-pinyin-readings.py from Unihan's kMandarin readings; do not edit.",
        "// One character per code point from U+4E00 to U+9FFF: the initial of its most common reading,",
        f"// a blank where Unihan gives no reading ({len(letters) - known} of {len(letters)}).",
        "",
        '#include "PinyinReadingTable.h"',
        "",
        "namespace PinyinIndex {",
        "",
        f"const char readingInitials[readingInitialCount + 1] =",
    ]
    for start in range(0, len(letters), PER_LINE):
        chunk = "".join(letters[start:start + PER_LINE])
        out.append(f'    "{chunk}" // U+{FIRST + start:04X}')
    out[-1] = out[-1].replace('" //', '"; //', 1)
    out += ["", "} // namespace PinyinIndex", ""]
    output.write_text("\n".join(out), encoding="utf-8")
    print(f"{output}: {known} characters with a reading, {len(letters) - known} without")


if __name__ == "__main__":
    main()
