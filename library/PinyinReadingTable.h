#pragma once

// The initial of the most common Mandarin reading of every character of U+4E00..U+9FFF, written
// by scripts/make-pinyin-readings.py from the Unihan database: readingInitials[c - 0x4E00] is a
// lower-case letter, or a blank for the few characters Unihan gives no reading.
namespace PinyinIndex {

constexpr int readingInitialCount = 0x9FFF - 0x4E00 + 1;
extern const char readingInitials[readingInitialCount + 1];

} // namespace PinyinIndex
