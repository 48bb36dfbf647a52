// The welcome page and the work area, the tools and help menus, and the build tool bar's choices.
#include "MainWindow.h"

#include "CodeEditor.h"
#include "Compiler.h"
#include "MainWindowPresenter.h"
#include "SettingsDialogBase.h"
#include "SettingsKeys.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

QList<QDockWidget *> MainWindow::allDocks() const
{
    QList<QDockWidget *> docks;
    for (QDockWidget *dock : {m_toolboxDock, m_propertiesDock, m_outputDock, m_projectExplorerDock, m_commandLibDock,
                              m_componentListDock}) {
        if (dock)
            docks.append(dock);
    }
    return docks;
}

void MainWindow::onShowWelcome()
{
    if (!m_centralStack || !m_welcomeWidget)
        return;
    m_centralStack->setCurrentIndex(0);
    for (QDockWidget *dock : allDocks())
        dock->hide();
    updateWindowTitle();
    updateActions();
}

// Below this the output dock's tool bar and tabs leave its text fewer than two lines.
static const int outputDockLeastUsefulHeight = 120;

void MainWindow::showWorkArea()
{
    if (!m_centralStack || !m_workArea)
        return;
    m_centralStack->setCurrentWidget(m_workArea);
    for (QDockWidget *dock : allDocks())
        dock->show();
    // Docks hidden since the window was built come back at their smallest, where the output
    // panel's tool bar and tabs leave its text no line: it gets the height it was built with.
    QTimer::singleShot(0, this, [this] {
        if (m_outputDock && m_outputDock->isVisible() && !m_outputDock->isFloating()
            && m_outputDock->height() < outputDockLeastUsefulHeight)
            resizeDocks({m_outputDock}, {180}, Qt::Vertical);
    });
    if (m_editorTabs->count() == 0)
        m_editorTabs->addTab(createCodeEditor(), QStringLiteral("未命名"));
    updateActions();
}

// The maker's documentation lives under the base address of General/docBaseUrl; only an
// HTTPS address is opened, so that a setting cannot hand the browser another kind of target.
static QUrl documentationUrl(QSettings &settings, const QString &path)
{
    QString base = NQ::Settings::read(settings, NQ::Settings::docBaseUrl).toString().trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + path, QUrl::StrictMode);
    if (base.isEmpty() || !url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return QUrl();
    return url;
}

void MainWindow::onOpenDocumentation()
{
    const QUrl url = documentationUrl(*m_settings, QStringLiteral("/docs"));
    if (!url.isValid()) {
        showStatus(
            QStringLiteral("未设置文档地址（%1，须为 https 地址）").arg(NQ::Settings::docBaseUrl.name()));
        return;
    }
    m_presenter->openUrl(url);
    showStatus(QStringLiteral("正在打开文档..."));
}

void MainWindow::onHelp()
{
    const QUrl url = documentationUrl(*m_settings, QStringLiteral("/doc.html"));
    if (!url.isValid()) {
        showStatus(
            QStringLiteral("未设置文档地址（%1，须为 https 地址）").arg(NQ::Settings::docBaseUrl.name()));
        return;
    }
    m_presenter->openUrl(url);
}

void MainWindow::onSettings()
{
    if (!m_settingsDialog) {
        if (!m_shellHooks.createSettingsDialog) {
            notAvailableYet(QStringLiteral("设置"));
            return;
        }
        m_settingsDialog = m_shellHooks.createSettingsDialog(this);
        if (!m_settingsDialog)
            return;
        connect(m_settingsDialog, &SettingsDialogBase::colorsChanged, this, &MainWindow::applySyntaxColors);
        connect(m_settingsDialog, &SettingsDialogBase::settingsChanged, this, &MainWindow::reloadAutoSaveSettings);
    }
    if (m_settingsDialog->exec() == QDialog::Accepted)
        applySyntaxColors(m_settingsDialog->colors());
}

void MainWindow::onPluginManager()
{
    m_presenter->information(this, QStringLiteral("插件管理"), QStringLiteral("插件管理功能即将推出..."));
}

void MainWindow::onThemeManager()
{
    m_presenter->information(this, QStringLiteral("主题管理"), QStringLiteral("主题管理功能即将推出..."));
}

void MainWindow::onAbout()
{
    if (m_shellHooks.showAbout)
        m_shellHooks.showAbout(this);
    else
        notAvailableYet(QStringLiteral("关于"));
}

void MainWindow::onCheckUpdate()
{
    if (m_shellHooks.checkForUpdates)
        m_shellHooks.checkForUpdates(this);
    else
        notAvailableYet(QStringLiteral("检查更新"));
}

void MainWindow::onPlatformChanged(int index)
{
    const QString value = m_platformCombo->itemData(index, Qt::UserRole).toString();
    m_platformLabel->setText(value);
    if (m_compiler)
        QMetaObject::invokeMethod(m_compiler, "slotSetTargetPlatform", Qt::QueuedConnection, Q_ARG(QString, value));
    NQ::Settings::write(*m_settings, NQ::Settings::defaultArch, value);
}

void MainWindow::onBuildConfigChanged(int index)
{
    const QString value = m_buildConfigCombo->itemData(index, Qt::UserRole).toString();
    if (m_compiler)
        QMetaObject::invokeMethod(m_compiler, "slotSetBuildConfig", Qt::QueuedConnection, Q_ARG(QString, value));
    NQ::Settings::write(*m_settings, NQ::Settings::buildConfig, value);
    m_settings->sync();
}
