#pragma once

// Typing any text, Chinese included, as key events (QTest::keyClicks takes Latin-1 only), and
// replacing a line edit's text the way a user does: select all, delete, type.

#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

namespace Typing {

inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

inline void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, text);
}

} // namespace Typing
