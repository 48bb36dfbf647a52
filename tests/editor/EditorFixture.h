#pragma once

// The shipped command library and built-in command list, read once per test program and shared
// by every editor it makes.

#include "BuiltinCommandCatalogue.h"
#include "CodeEditor.h"
#include "StdlibLoader.h"

#include <QTest>
#include <QTextCursor>

#include <memory>

struct EditorServices
{
    StdlibLoader library;
    BuiltinCommandCatalogue commands =
        BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
};

inline EditorServices &editorServices()
{
    static EditorServices services;
    return services;
}

inline std::unique_ptr<CodeEditor> makeEditor(const QString &text = QString())
{
    auto editor = std::make_unique<CodeEditor>(editorServices().library, editorServices().commands);
    editor->setPlainText(text);
    return editor;
}

// Types text one key at a time, as a user (or an input method) does.
inline void typeText(QWidget *editor, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Text with "|" for the cursor or "[...]" for a selection, set into an editor and read back.
inline void setMarkedText(CodeEditor *editor, QString text)
{
    QTextCursor cursor = editor->textCursor();
    const int open = text.indexOf(QLatin1Char('['));
    if (open >= 0) {
        text.remove(open, 1);
        const int close = text.indexOf(QLatin1Char(']'));
        text.remove(close, 1);
        editor->setPlainText(text);
        cursor.setPosition(open);
        cursor.setPosition(close, QTextCursor::KeepAnchor);
    } else {
        const int at = text.indexOf(QLatin1Char('|'));
        text.remove(at, 1);
        editor->setPlainText(text);
        cursor.setPosition(at);
    }
    editor->setTextCursor(cursor);
}

inline QString markedText(const CodeEditor *editor)
{
    QString text = editor->toPlainText();
    const QTextCursor cursor = editor->textCursor();
    if (!cursor.hasSelection())
        return text.insert(cursor.position(), QLatin1Char('|'));
    text.insert(cursor.selectionEnd(), QLatin1Char(']'));
    return text.insert(cursor.selectionStart(), QLatin1Char('['));
}

