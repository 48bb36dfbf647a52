#include "NarvodeskApplication.h"

#include "MainWindow.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>

namespace {

// The dark theme of the environment's widgets; dialogs and the main window add their own rules.
const char applicationStyleSheet[] = R"(
QToolTip { color: #ffffff; background-color: #2a2a2a; border: 1px solid #3a3a3a; padding: 4px; }
QMenuBar { background-color: #2d2d2d; color: #ffffff; }
QMenuBar::item:selected { background-color: #3a3a3a; }
QMenu { background-color: #2d2d2d; color: #ffffff; border: 1px solid #3a3a3a; }
QMenu::item:selected { background-color: #2a82da; }
QToolBar { background-color: #2d2d2d; border: none; spacing: 3px; padding: 3px; }
QToolButton { background-color: transparent; border: none; padding: 4px; border-radius: 2px; }
QToolButton:hover { background-color: #3a3a3a; }
QToolButton:pressed { background-color: #2a82da; }
QDockWidget { color: #ffffff; font-size: 14px; }
QDockWidget::title { background-color: #2d2d2d; padding: 6px; text-align: left; font-size: 14px; }
QTabWidget::pane { border: 1px solid #3a3a3a; background-color: #2a2a2a; }
QTabBar::tab { background-color: #2d2d2d; color: #aaaaaa; padding: 8px 16px; min-height: 18px;
               border: 1px solid #3a3a3a; border-bottom: none; }
QTabBar::tab:selected { background-color: #2a2a2a; color: #ffffff; border-bottom: 2px solid #2a82da; }
QTabBar::tab:hover:!selected { background-color: #3a3a3a; }
QTreeWidget, QListWidget, QTableWidget { background-color: #2a2a2a; border: 1px solid #3a3a3a; color: #ffffff; }
QTreeWidget::item:selected, QListWidget::item:selected { background-color: #2a82da; }
QTreeWidget::item:hover, QListWidget::item:hover { background-color: #3a3a3a; }
QLineEdit, QTextEdit, QPlainTextEdit { background-color: #1e1e1e; border: 1px solid #3a3a3a; color: #ffffff;
                                       padding: 4px; selection-background-color: #2a82da; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 1px solid #2a82da; }
QPushButton { background-color: #3a3a3a; color: #ffffff; border: 1px solid #4a4a4a; padding: 6px 16px; border-radius: 3px; }
QPushButton:hover { background-color: #4a4a4a; }
QPushButton:pressed { background-color: #2a82da; }
QComboBox { background-color: #3a3a3a; border: 1px solid #4a4a4a; color: #ffffff; padding: 4px 8px; border-radius: 3px; }
QComboBox QAbstractItemView { background-color: #2d2d2d; border: 1px solid #3a3a3a; selection-background-color: #2a82da; }
QCheckBox { color: #ffffff; spacing: 8px; }
QStatusBar { background-color: #007acc; color: #ffffff; }
QStatusBar::item { border: none; }
QMainWindow::separator { background-color: #2d2d2d; width: 6px; height: 6px; }
QMainWindow::separator:hover { background-color: #4a90d9; }
)";

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(53, 53, 53));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(42, 42, 42));
    palette.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    palette.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(53, 53, 53));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(42, 130, 218));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return palette;
}

} // namespace

void prepareNarvodeskApplication(QApplication &application)
{
    QCoreApplication::setApplicationName(QStringLiteral("Narvodesk"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Narvodesk 全中文可视化开发环境"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.1.5"));
    QCoreApplication::setOrganizationName(QStringLiteral("Qorin"));
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(darkPalette());
    application.setStyleSheet(QString::fromUtf8(applicationStyleSheet));
}

MainWindow *createTopLevelMainWindow()
{
    auto *window = new MainWindow;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.left() + (area.width() - window->width()) / 2,
                     area.top() + (area.height() - window->height()) / 2);
    }
    return window;
}
