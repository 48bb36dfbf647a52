/*
 * Gives the application its identity and dark look and creates the centred main window. The
 * identity comes first, since the window takes its title from the display name and the update
 * check reads the version. The look goes on the application object before the window exists, so
 * that its widgets are built under it.
 */
#include "NarvodeskApplication.h"

#include "DarkStyle.h"
#include "FramelessMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStyleFactory>

namespace {

// The logo in the sizes the icon offers.
constexpr int logoSizes[] = {16, 32, 48, 64, 128, 256};

} // namespace

void setNarvodeskIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Narvodesk"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Narvodesk 全中文可视化开发环境"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.1.5"));
    QCoreApplication::setOrganizationName(QStringLiteral("Qorin"));
    // The maker's web domain is configuration; nothing reads it back.
    QCoreApplication::setOrganizationDomain(QString());
}

QPalette narvodeskPalette()
{
    QPalette palette;
    // Wraps the plain name, so the roles below can be written with string literals.
    const auto colour = [](const char *name) { return DarkStyle::colour(QLatin1String(name)); };
    palette.setColor(QPalette::Window, colour("window"));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, colour("base"));
    palette.setColor(QPalette::AlternateBase, colour("alternateBase"));
    palette.setColor(QPalette::ToolTipBase, colour("window"));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, colour("window"));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, colour("highlight"));
    palette.setColor(QPalette::Highlight, colour("highlight"));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    // A role set without a group covers the disabled group as well, so these two must follow the
    // general ones or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, colour("disabledText"));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, colour("disabledText"));
    return palette;
}

QString narvodeskStyleSheet()
{
    return DarkStyle::application();
}

QIcon narvodeskIcon()
{
    const QString iconPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/nq.ico"));
    QIcon icon;
    // An "nq.ico" beside the executable replaces the built-in logo entirely; the two are not
    // mixed.
    if (QFileInfo::exists(iconPath)) {
        icon.addFile(iconPath);
        return icon;
    }
    // Size 16, for example, stands for ":/icons/nq_ide_v2_16.png".
    for (int size : logoSizes)
        icon.addFile(QStringLiteral(":/icons/nq_ide_v2_%1.png").arg(size), QSize(size, size));
    return icon;
}

void applyNarvodeskLook(QApplication &application)
{
    QApplication::setWindowIcon(narvodeskIcon());
    // The application takes ownership of the style. The palette comes after it, since a new style
    // may bring its own.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(narvodeskPalette());
    application.setStyleSheet(narvodeskStyleSheet());
}

void prepareNarvodeskApplication(QApplication &application)
{
    setNarvodeskIdentity();
    applyNarvodeskLook(application);
}

QPoint centredTopLeft(const QRect &area, const QSize &size)
{
    // An area of 1920 by 1040 at (0,0) and a window of 1400 by 900 give (260, 70). Adding left and
    // top keeps the result right on a screen that does not start at the origin.
    return QPoint(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

FramelessMainWindow *createTopLevelWindow()
{
    // The caller owns the window. Without a primary screen it stays where the window system puts
    // it.
    auto *window = new FramelessMainWindow;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(centredTopLeft(screen->availableGeometry(), window->size()));
    return window;
}
