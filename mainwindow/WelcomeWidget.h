#pragma once

#include "DesktopShell.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

// The start page: logo, title and version, an introduction, four quick actions, a tip and the
// recent files with their context menu. It keeps no state beyond its widgets: every action is a
// signal that the main window carries out.
class WelcomeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WelcomeWidget(QWidget *parent = nullptr);

    // Refills the recent list; paths that no longer exist are left out.
    void setRecentProjects(const QStringList &paths);
    QListWidget *recentList() const { return m_recentList; }
    // The context menu for the list position pos (viewport coordinates); null when it would be
    // empty. The caller owns it.
    QMenu *createRecentListContextMenu(const QPoint &pos);
    // How "打开文件所在位置" reaches the file manager, and how a menu runs; the main window hands
    // its presenter's in.
    void setShellHandler(std::function<void(const DesktopShell::Request &)> handler);
    void setMenuRunner(std::function<void(QMenu *, const QPoint &)> runner);

signals:
    void newProjectRequested();
    void openProjectRequested();
    void openRecentProjectRequested(QString path);
    void openDocumentationRequested();
    void viewExamplesRequested();
    void removeRecentProjectRequested(QString path);
    void clearAllRecentProjectsRequested();

public slots:
    void onRecentProjectClicked(QListWidgetItem *item);
    void onRecentProjectDoubleClicked(QListWidgetItem *item);
    void onRecentListContextMenu(QPoint pos);

private:
    void setupUi();
    void connectSignals();

    QLabel *m_logoLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_welcomeLabel = nullptr;
    QPushButton *m_newProjectButton = nullptr;
    QPushButton *m_openProjectButton = nullptr;
    QPushButton *m_documentationButton = nullptr;
    QPushButton *m_examplesButton = nullptr;
    QLabel *m_recentTitle = nullptr;
    QListWidget *m_recentList = nullptr;
    QLabel *m_tipLabel = nullptr;
    std::function<void(const DesktopShell::Request &)> m_shellHandler;
    std::function<void(QMenu *, const QPoint &)> m_menuRunner;
};
