#pragma once

#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>

// Latin initials of the pinyin readings of Chinese characters, so that a name such as 打开文件
// can be found by typing dkwj. An initial is one lower-case character: a letter for a character
// of U+4E00..U+9FFF that has a reading, the lower-cased letter for an ASCII letter, the digit for an ASCII digit.
//
// The tables are fixed; each is built on first use, once, safely from any thread.
namespace PinyinIndex {

// Character to its one initial (739 characters, all in U+4E00..U+9FFF).
const QMap<ushort, QChar> &initialTable();
// Character to the initials of all its readings, in the order they are tried (19 characters).
// It overrides the initial table only where every reading counts: initialsOfChar and the
// polyphone match. Initials strings use the initial table alone.
const QMap<ushort, QStringList> &polyphoneTable();

// The initial of a character of U+4E00..U+9FFF, from the table or else from the first Mandarin
// reading Unihan gives it; null for the few characters without a reading and for every other
// character.
QChar initialOf(QChar character);
// Every initial of one character: the letter or digit itself for ASCII, all readings of a
// polyphone, the initialOf of another CJK character; empty when it has none.
QStringList initialsOfChar(QChar character);
// One initial per character that has one, in text order; other characters leave nothing.
QString initialsOf(const QString &text);

// Whether the query, from queryPosition on, equals the initials of the text's characters from
// textPosition on, each polyphone standing for any of its readings. Characters without an
// initial are skipped.
bool matchesPolyphones(const QString &query, const QString &text, int queryPosition, int textPosition);
// Whether the text can be found by the query typed as initials (ignoring the query's case).
bool matches(const QString &query, const QString &text);
// Non-empty and only the letters a to z after lower-casing.
bool isInitialsQuery(const QString &query);
// How well the query fits the text; higher is better. Not clamped: it can fall below zero.
int score(const QString &query, const QString &text);

} // namespace PinyinIndex
