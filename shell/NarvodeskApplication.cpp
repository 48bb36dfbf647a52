#include "NarvodeskApplication.h"

#include "FramelessMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStyleFactory>

namespace {

// The dark theme of the environment's widgets, one rule per line; dialogs and the main window
// add their own rules on top.
const char applicationStyleSheet[] = R"(QToolTip { color: #ffffff; background-color: #2a2a2a; border: 1px solid #3a3a3a; padding: 4px; }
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
QDockWidget::close-button, QDockWidget::float-button { border: none; background: transparent; padding: 2px; }
QDockWidget::close-button:hover, QDockWidget::float-button:hover { background-color: #4a4a4a; }
QTabWidget::pane { border: 1px solid #3a3a3a; background-color: #2a2a2a; }
QTabBar::tab { background-color: #2d2d2d; color: #aaaaaa; padding: 8px 16px; min-height: 18px; border: 1px solid #3a3a3a; border-bottom: none; }
QTabBar::tab:selected { background-color: #2a2a2a; color: #ffffff; border-bottom: 2px solid #2a82da; }
QTabBar::tab:hover:!selected { background-color: #3a3a3a; }
QTreeWidget, QListWidget, QTableWidget { background-color: #2a2a2a; border: 1px solid #3a3a3a; color: #ffffff; }
QTreeWidget::branch { background-color: transparent; }
QTreeWidget::branch:has-siblings:!adjoins-item { border-image: url(:/icons/vline.png) 0; }
QTreeWidget::branch:has-siblings:adjoins-item { border-image: url(:/icons/branch-more.png) 0; }
QTreeWidget::branch:!has-children:!has-siblings:adjoins-item { border-image: url(:/icons/branch-end.png) 0; }
QTreeWidget::branch:has-children:!has-siblings:closed, QTreeWidget::branch:closed:has-children:has-siblings { border-image: none; image: url(:/icons/branch-closed.png); }
QTreeWidget::branch:open:has-children:!has-siblings, QTreeWidget::branch:open:has-children:has-siblings { border-image: none; image: url(:/icons/branch-open.png); }
QTreeWidget::item:selected, QListWidget::item:selected { background-color: #2a82da; }
QTreeWidget::item:hover, QListWidget::item:hover { background-color: #3a3a3a; }
QScrollBar:vertical { background-color: #2a2a2a; width: 12px; margin: 0; }
QScrollBar:horizontal { background-color: #2a2a2a; height: 12px; margin: 0; }
QScrollBar::handle:vertical { background-color: #5a5a5a; min-height: 30px; border-radius: 4px; margin: 2px; }
QScrollBar::handle:horizontal { background-color: #5a5a5a; min-width: 30px; border-radius: 4px; margin: 2px; }
QScrollBar::handle:vertical:hover { background-color: #6a6a6a; }
QScrollBar::handle:horizontal:hover { background-color: #6a6a6a; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }
QLineEdit, QTextEdit, QPlainTextEdit { background-color: #1e1e1e; border: 1px solid #3a3a3a; color: #ffffff; padding: 4px; selection-background-color: #2a82da; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 1px solid #2a82da; }
QPushButton { background-color: #3a3a3a; color: #ffffff; border: 1px solid #4a4a4a; padding: 6px 16px; border-radius: 3px; }
QPushButton:hover { background-color: #4a4a4a; }
QPushButton:pressed { background-color: #2a82da; }
QPushButton:disabled { background-color: #2a2a2a; color: #666666; }
QComboBox { background-color: #3a3a3a; border: 1px solid #4a4a4a; color: #ffffff; padding: 4px 8px; border-radius: 3px; }
QComboBox::drop-down { border: none; width: 20px; }
QComboBox::down-arrow { image: url(:/icons/dropdown.png); }
QComboBox QAbstractItemView { background-color: #2d2d2d; border: 1px solid #3a3a3a; selection-background-color: #2a82da; }
QSpinBox, QDoubleSpinBox { background-color: #2a2a2a; border: 1px solid #3a3a3a; color: #ffffff; padding: 4px; }
QCheckBox { color: #ffffff; spacing: 8px; }
QCheckBox::indicator { width: 16px; height: 16px; }
QGroupBox { color: #ffffff; border: 1px solid #3a3a3a; border-radius: 4px; margin-top: 8px; padding-top: 8px; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 5px; }
QToolBox { background-color: #2a2a2a; }
QToolBox::tab { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #404040, stop: 1 #353535); border: 1px solid #555; border-radius: 3px; padding: 10px 12px; min-height: 22px; color: #ffffff; font-weight: bold; font-size: 14px; margin: 2px 0px; }
QToolBox::tab:selected { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #4a90d9, stop: 1 #2a70b9); color: #ffffff; }
QToolBox::tab:hover:!selected { background: #505050; }
QStatusBar { background-color: #007acc; color: #ffffff; }
QStatusBar::item { border: none; }
QSplitter::handle { background-color: #3a3a3a; }
QSplitter::handle:horizontal { width: 2px; }
QSplitter::handle:vertical { height: 2px; }
QMainWindow::separator { background-color: #2d2d2d; width: 6px; height: 6px; }
QMainWindow::separator:hover { background-color: #4a90d9; }
QMainWindow::separator:horizontal { width: 6px; margin: 0px; border-left: 1px solid #3a3a3a; border-right: 1px solid #3a3a3a; }
QMainWindow::separator:vertical { height: 6px; margin: 0px; border-top: 1px solid #3a3a3a; border-bottom: 1px solid #3a3a3a; }
)";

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

QString narvodeskStyleSheet()
{
    return QString::fromUtf8(applicationStyleSheet);
}

QIcon narvodeskIcon()
{
    const QString iconPath = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/nq.ico"));
    QIcon icon;
    if (QFileInfo::exists(iconPath)) {
        icon.addFile(iconPath);
        return icon;
    }
    for (int size : logoSizes)
        icon.addFile(QStringLiteral(":/icons/nq_ide_v2_%1.png").arg(size), QSize(size, size));
    return icon;
}

void applyNarvodeskLook(QApplication &application)
{
    QApplication::setWindowIcon(narvodeskIcon());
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
    return QPoint(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

FramelessMainWindow *createTopLevelWindow()
{
    auto *window = new FramelessMainWindow;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(centredTopLeft(screen->availableGeometry(), window->size()));
    return window;
}
