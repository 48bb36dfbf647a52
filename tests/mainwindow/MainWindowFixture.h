#pragma once

#include "MainWindow.h"
#include "MainWindowPresenter.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSettings>
#include <QStringList>
#include <QUrl>

#include <memory>

// Answers the window's questions from a script and records what it was asked, so that no box
// ever blocks a test.
class RecordingPresenter : public MainWindowPresenter
{
public:
    struct Call
    {
        QString kind;  // "question", "critical", "warning", "information", "getInt", "openUrl"
        QString title;
        QString text;
        int minimum = 0;
        int maximum = 0;
    };

    QList<QMessageBox::StandardButton> answers;  // taken in order; Cancel when none is left
    int intAnswer = -1;                          // -1: the number question is cancelled
    QList<Call> calls;

    QMessageBox::StandardButton question(QWidget *, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        calls.append({QStringLiteral("question"), title, text});
        return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
    }
    void critical(QWidget *, const QString &title, const QString &text) override
    {
        calls.append({QStringLiteral("critical"), title, text});
    }
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        calls.append({QStringLiteral("warning"), title, text});
    }
    void information(QWidget *, const QString &title, const QString &text) override
    {
        calls.append({QStringLiteral("information"), title, text});
    }
    bool getInt(QWidget *, const QString &title, const QString &label, int, int minimum, int maximum,
                int *result) override
    {
        calls.append({QStringLiteral("getInt"), title, label, minimum, maximum});
        if (intAnswer < 0)
            return false;
        *result = intAnswer;
        return true;
    }
    bool openUrl(const QUrl &url) override
    {
        calls.append({QStringLiteral("openUrl"), QString(), url.toString()});
        return true;
    }
};

// A window with a recording presenter; the presenter stays owned by the window.
struct WindowUnderTest
{
    std::unique_ptr<MainWindow> window;
    RecordingPresenter *presenter = nullptr;

    WindowUnderTest() : window(std::make_unique<MainWindow>())
    {
        auto recorder = std::make_unique<RecordingPresenter>();
        presenter = recorder.get();
        window->setPresenter(std::move(recorder));
    }
    MainWindow *operator->() const { return window.get(); }
};

// The store every QSettings of the process writes to, emptied.
inline void clearStore()
{
    QSettings store(QStringLiteral("Narvodesk"), QStringLiteral("ZE ZIZ"));
    store.clear();
    store.sync();
}

// A project folder holding NAME.nqproj with just its name; returns the project file.
inline QString writeProject(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".nqproj");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QStringLiteral("{\"name\":\"%1\"}").arg(name).toUtf8());
    return path;
}
