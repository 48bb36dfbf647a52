#pragma once

#include <QString>
#include <QStringRef>

// Calls visit with each line of text (split at '\n', the last one too, even when empty) as a
// reference into text: the passes over a whole program look at a few of its thousands of lines,
// and a copy of each would cost more than the look.
template<typename Visit>
void forEachLine(const QString &text, Visit visit)
{
    int start = 0;
    while (true) {
        const int lf = text.indexOf(QLatin1Char('\n'), start);
        const int end = lf < 0 ? text.size() : lf;
        visit(QStringRef(&text, start, end - start));
        if (lf < 0)
            return;
        start = lf + 1;
    }
}
