#pragma once

// A replacement for the designer's dialogs that answers at once with what the test set and
// records every question, installed for as long as it lives.

#include "DesignerDialogs.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <QStringList>
#include <QVariant>

class AnsweringDialogs : public DesignerDialogs
{
public:
    struct Question
    {
        QString kind;  // "color", "font", "file", "warning", "text" or "exec"
        QString title;
        QVariant start;  // the starting colour, font or folder
        QString text;  // the warning's text or the file filter
        int options = 0;
    };

    AnsweringDialogs() { DesignerDialogs::install(this); }
    ~AnsweringDialogs() override { DesignerDialogs::install(nullptr); }

    QColor colorAnswer;  // invalid: cancelled
    QFont fontAnswer;
    bool fontAccepted = false;
    QString fileAnswer;  // empty: cancelled
    QString textAnswer;
    bool textAccepted = false;
    // What a run dialog does before it closes (the test edits it there); accepted by default.
    std::function<int(QDialog *)> execAnswer = [](QDialog *) { return int(QDialog::Accepted); };
    QList<Question> questions;

    QStringList warnings() const
    {
        QStringList result;
        for (const Question &q : questions) {
            if (q.kind == QLatin1String("warning"))
                result << q.title + QLatin1Char('|') + q.text;
        }
        return result;
    }

    QColor getColor(const QColor &initial, QWidget *, const QString &title) override
    {
        questions.append({QStringLiteral("color"), title, initial, QString(), 0});
        return colorAnswer;
    }
    QFont getFont(bool *accepted, const QFont &initial, QWidget *, const QString &title,
                  QFontDialog::FontDialogOptions options) override
    {
        questions.append({QStringLiteral("font"), title, initial, QString(), int(options)});
        *accepted = fontAccepted;
        return fontAccepted ? fontAnswer : initial;
    }
    QString getOpenFileName(QWidget *, const QString &title, const QString &directory, const QString &filter) override
    {
        questions.append({QStringLiteral("file"), title, directory, filter, 0});
        return fileAnswer;
    }
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        questions.append({QStringLiteral("warning"), title, QVariant(), text, 0});
    }
    QString getText(QWidget *, const QString &title, const QString &label, const QString &text, bool *accepted) override
    {
        questions.append({QStringLiteral("text"), title, text, label, 0});
        *accepted = textAccepted;
        return textAccepted ? textAnswer : QString();
    }
    int exec(QDialog *dialog) override
    {
        questions.append({QStringLiteral("exec"), dialog->windowTitle(), QVariant(), QString(), 0});
        return execAnswer(dialog);
    }
};
