#pragma once

#include <QSet>
#include <QString>
#include <QStringRef>

// Calls visit with each line of text (split at '\n', the last one too, even when empty) as a
// reference into text: the passes over a whole program look at a few of its thousands of lines,
// and a copy of each would cost more than the look.
// Those of text from from up to to, as the lines of that stretch would be were it copied out.
template<typename Visit>
void forEachLine(const QString &text, int from, int to, Visit visit)
{
    int start = from;
    while (true) {
        const int lf = text.indexOf(QLatin1Char('\n'), start);
        const bool last = lf < 0 || lf >= to;
        const int end = last ? to : lf;
        visit(QStringRef(&text, start, end - start));
        if (last)
            return;
        start = lf + 1;
    }
}

template<typename Visit>
void forEachLine(const QString &text, Visit visit)
{
    forEachLine(text, 0, text.size(), visit);
}

// Words as C++ and the header's searches see them: runs of ASCII letters, digits and '_'.
inline bool isWordCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// Calls visit(start, end) with each word of text from from on, where it starts and where it ends,
// until visit returns false. The words are looked at in place, not copied.
template<typename Visit>
void forEachWord(const QString &text, int from, Visit visit)
{
    const QChar *const data = text.constData();
    const int n = text.size();
    for (int i = from; i < n;) {
        if (!isWordCharacter(data[i])) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && isWordCharacter(data[i]))
            ++i;
        if (!visit(start, i))
            return;
    }
}

// Whether text has a word of names.
inline bool mentionsAny(const QString &text, const QSet<QString> &names)
{
    bool found = false;
    if (names.isEmpty())
        return found;
    forEachWord(text, 0, [&](int start, int end) {
        found = names.contains(QString::fromRawData(text.constData() + start, end - start));
        return !found;
    });
    return found;
}
