// Run by hand under xvfb-run (scripts/run-main.sh does without a display): starts the window as
// narvodesk does, on settings of its own in a temporary folder, and saves pictures into DIR:
// shell.png (the frameless window on its welcome page), skin-NN.png (the title bar in each skin:
// solid, every gradient preset, a picture), the skin, settings (each page) and About dialogs, and
// the update download dialog halfway through a download from a local server and after a failed
// one. Prints the path of shell.png.
#include "AboutDialog.h"
#include "LocalHttpsServer.h"
#include "CustomTitleBar.h"
#include "FramelessMainWindow.h"
#include "MainWindow.h"
#include "NarvodeskApplication.h"
#include "SettingsDialog.h"
#include "SkinDialog.h"
#include "SkinManager.h"
#include "UpdateDownloadDialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QPainter>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

bool saveShot(QWidget &widget, const QString &path)
{
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "shell_screenshot: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A dialog shown, drawn and saved.
bool shootDialog(QDialog &dialog, const QString &path)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    QTest::qWait(200);
    const bool saved = saveShot(dialog, path);
    dialog.hide();
    return saved;
}

// A picture to paint a skin with: diagonal stripes.
QString writeSkinPicture(const QString &folder)
{
    QImage image(400, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(40, 90, 140));
    painter.setPen(QPen(QColor(230, 160, 60), 12));
    for (int x = -120; x < 400; x += 40)
        painter.drawLine(x, 120, x + 120, 0);
    painter.end();
    const QString path = folder + QStringLiteral("/skin-picture.png");
    image.save(path);
    return path;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir settingsFolder;
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
    QApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    prepareNarvodeskApplication(application);

    std::unique_ptr<FramelessMainWindow> window(createTopLevelWindow());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "shell_screenshot: the window was never shown\n");
        return 1;
    }
    QTest::qWait(300);
    const QString shellPath = folder.absoluteFilePath(QStringLiteral("shell.png"));
    if (!saveShot(*window, shellPath))
        return 1;

    // Each skin on the title bar: the default solid colour, every preset, a picture.
    CustomTitleBar *bar = window->titleBar();
    QList<SkinConfig> skins;
    skins.append(SkinConfig());
    for (const GradientPreset &preset : SkinManager::instance()->presets()) {
        SkinConfig skin;
        skin.type = 1;
        skin.gradientStart = preset.start;
        skin.gradientEnd = preset.end;
        skin.horizontalGradient = preset.horizontal;
        skins.append(skin);
    }
    SkinConfig picture;
    picture.type = 2;
    picture.imagePath = writeSkinPicture(settingsFolder.path());
    skins.append(picture);
    SkinConfig faint;
    faint.color = QColor(240, 240, 240);
    faint.opacity = 60;
    skins.append(faint);
    for (int i = 0; i < skins.size(); ++i) {
        window->applySkin(skins.at(i));
        QTest::qWait(20);
        if (!saveShot(*bar, folder.absoluteFilePath(QStringLiteral("skin-%1.png").arg(i, 2, 10, QLatin1Char('0')))))
            return 1;
    }
    window->onSkinChanged();

    SkinDialog skinDialog(window.get());
    skinDialog.tabWidget()->setCurrentIndex(0);
    if (!shootDialog(skinDialog, folder.absoluteFilePath(QStringLiteral("skin-dialog.png"))))
        return 1;
    skinDialog.tabWidget()->setCurrentIndex(1);
    if (!shootDialog(skinDialog, folder.absoluteFilePath(QStringLiteral("skin-dialog-colour.png"))))
        return 1;

    SettingsDialog settings(window->mainWindow());
    for (int page : {1, 2, 3, 0}) {
        settings.categoryList()->setCurrentRow(page);
        if (!shootDialog(settings, folder.absoluteFilePath(QStringLiteral("settings-%1.png").arg(page))))
            return 1;
    }

    // The download dialog: half of the archive has come from a local server, which then waits;
    // then a download from a path the server does not have.
    LocalHttpsServer server;
    if (!server.start())
        return 1;
    server.trustInThisProcess();
    server.routes[QStringLiteral("/files/update.zip")] = {200, QByteArray(2000000, 'x'), 840000, {}};
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    UpdatePlan plan;
    plan.archiveUrl = QUrl(server.base() + QStringLiteral("/files/update.zip"));
    plan.version = QStringLiteral("1.1.0");
    plan.ownVersion = QStringLiteral("1.0.0");
    plan.releaseNotes = QStringLiteral("• 新增：在线更新校验签名\n• 修复：设置对话框的复选框");
    plan.installDir = QStringLiteral("/opt/narvodesk");
    plan.exePath = QStringLiteral("/opt/narvodesk/narvodesk");
    plan.updateFolder = settingsFolder.path();
    plan.archivePath = settingsFolder.path() + QStringLiteral("/update.zip");
    plan.unpackPath = settingsFolder.path() + QStringLiteral("/unpack");
    plan.runnerPath = settingsFolder.path() + QStringLiteral("/runner");
    plan.startRunner = [](const ProcessRequest &) { return false; };
    {
        UpdateDownloadDialog download(plan, window->mainWindow());
        download.show();
        if (!QTest::qWaitFor([&download] { return download.progressBar()->value() == 42; }, 10000)
            || !shootDialog(download, folder.absoluteFilePath(QStringLiteral("update-download.png"))))
            return 1;
    }
    plan.archiveUrl = QUrl(server.base() + QStringLiteral("/files/missing.zip"));
    UpdateDownloadDialog failed(plan, window->mainWindow());
    failed.show();
    if (!QTest::qWaitFor([&failed] { return failed.retryButton()->isVisible(); }, 10000)
        || !shootDialog(failed, folder.absoluteFilePath(QStringLiteral("update-download-failed.png"))))
        return 1;

    AboutDialog about(window->mainWindow());
    if (!shootDialog(about, folder.absoluteFilePath(QStringLiteral("about.png"))))
        return 1;

    std::printf("%s\n", qPrintable(shellPath));
    return 0;
}
