// Run by hand under xvfb-run (scripts/run-main.sh does without a display): starts the window as
// narvodesk does, on settings of its own in a temporary folder, and saves pictures into DIR:
// shell.png (the frameless window on its welcome page), skin-NN.png (the title bar in each skin:
// solid, every gradient preset, a picture), and the skin, settings (each page) and About dialogs.
// Prints the path of shell.png.
#include "AboutDialog.h"
#include "CustomTitleBar.h"
#include "FramelessMainWindow.h"
#include "MainWindow.h"
#include "NarvodeskApplication.h"
#include "SettingsDialog.h"
#include "SkinDialog.h"
#include "SkinManager.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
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

    AboutDialog about(window->mainWindow());
    if (!shootDialog(about, folder.absoluteFilePath(QStringLiteral("about.png"))))
        return 1;

    std::printf("%s\n", qPrintable(shellPath));
    return 0;
}
