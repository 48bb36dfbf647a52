#pragma once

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
