/*
 * Builds the start page and turns what the user does there into signals. The constructor creates
 * the widgets, connects them and then applies a style sheet that finds them by object name.
 * setRecentProjects stores each path in its item's Qt::UserRole, and double click and context menu
 * read it from there; an item without a path triggers nothing of its own. Opening and removing
 * entries are only requested, so the list changes when the owner calls setRecentProjects again.
 * Showing a file in its folder and running the menu go through two replaceable functions.
 */
#include "WelcomeWidget.h"

#include "DarkStyle.h"
#include "MainWindowPresenter.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const char welcomeText[] =
    "欢迎使用 Narvodesk。\n\n【Narvo 语言】全中文语法，支持变量、函数、流程控制、数组与结构体等，用母语写逻辑。\n\n"
    "【本 IDE】可视化设计器 + 智能编辑（高亮/补全/拼音）+ 内置工具链一键编译运行（MSVC/MinGW），配套标准库覆盖界面、文件、"
    "网络等常见场景。\n\n【快速开始】新建项目 → 设计器拖控件 → 双击写事件 → F7 编译；F5 调试；Ctrl+F5 运行。";

// Words in braces such as {highlight} are colour names rather than style sheet syntax, so the text
// must pass through DarkStyle::sheet before use. The names after "#" have to equal the object
// names given in setupUi; a mismatch raises no error and merely leaves the widget unstyled.
const char pageStyleSheet[] =
    "WelcomeWidget { background-color: {editorBackground}; }\n"
    "#titleLabel { font-size: 28px; font-weight: bold; color: {white}; }\n"
    "#versionLabel { font-size: 14px; color: {muted}; }\n"
    "#welcomeLabel { font-size: 15px; color: {lightText}; line-height: 1.8; }\n"
    "#sectionTitle { font-size: 18px; font-weight: bold; color: {highlight}; padding-bottom: 5px; }\n"
    "#separatorLine { background-color: {raised}; max-height: 1px; }\n"
    "#quickActionBtn { background-color: {bar}; border: 1px solid {raised}; border-radius: 8px; color: "
    "{white};"
    " font-size: 14px; text-align: left; padding: 10px 15px; }\n"
    "#quickActionBtn:hover { background-color: {raised}; border-color: {highlight}; }\n"
    "#quickActionBtn:pressed { background-color: {highlight}; }\n"
    "#recentList { background-color: {welcomePanel}; border: 1px solid {raised}; border-radius: 4px; "
    "font-size: 13px; }\n"
    "#recentList::item { padding: 10px; border-bottom: 1px solid {rowHover}; }\n"
    "#recentList::item:selected { background-color: {highlight}; }\n"
    "#recentList::item:hover:!selected { background-color: {rowHover}; }\n"
    "#tipLabel { font-size: 14px; color: {muted}; padding: 10px; background-color: {welcomePanel}; "
    "border-radius: 4px; }\n"
    "#hintLabel { font-size: 11px; color: {faintText}; }\n";

QString appDirFilePath(const QString &name)
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
}

// A file beside the program takes precedence over the built-in picture. Its existence is tested
// first because QIcon does not report a missing file when it is constructed.
QIcon appDirIconOr(const QString &name, const QString &fallback)
{
    const QString path = appDirFilePath(name);
    return QIcon(QFileInfo::exists(path) ? path : fallback);
}

QIcon projectIcon()
{
    return appDirIconOr(QStringLiteral("nq.ico"), QStringLiteral(":/icons/open_project.png"));
}

QPixmap welcomeLogoPixmap()
{
    const QString ico = appDirFilePath(QStringLiteral("nq.ico"));
    if (QFileInfo::exists(ico)) {
        // An icon may deliver a smaller picture than requested: if the file's largest image is 48
        // by 48, that is what arrives, and the scaling below enlarges it to 256. A file that
        // exists but yields no picture falls through to the built-in logo.
        const QPixmap pixmap = QIcon(ico).pixmap(256, 256, QIcon::Normal, QIcon::Off);
        if (!pixmap.isNull())
            return pixmap.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QPixmap(QStringLiteral(":/icons/nq_ide_v2_256.png")).scaled(256, 256, Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation);
}

// Chooses by file ending, ignoring letter case, so "Demo.NQPROJ" gets the project icon; an unknown
// ending gets the general file icon.
QIcon recentEntryIcon(const QString &path)
{
    const QString openFile = QStringLiteral(":/icons/open_file.png");
    if (path.endsWith(QStringLiteral(".nqproj"), Qt::CaseInsensitive))
        return projectIcon();
    if (path.endsWith(QStringLiteral(".nc"), Qt::CaseInsensitive))
        return appDirIconOr(QStringLiteral("resources/icons/file/nc_icon.ico"), openFile);
    if (path.endsWith(QStringLiteral(".nui"), Qt::CaseInsensitive))
        return appDirIconOr(QStringLiteral("resources/icons/file/nui_icon.ico"), openFile);
    return QIcon(openFile);
}

QLabel *namedLabel(const QString &text, const QString &objectName)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    return label;
}

} // namespace

WelcomeWidget::WelcomeWidget(QWidget *parent)
    : QWidget(parent), m_shellHandler(executeShellRequest), m_menuRunner([](QMenu *menu, const QPoint &pos) {
          // exec returns only after the menu has closed. onRecentListContextMenu depends on that,
          // as it deletes the menu right afterwards.
          menu->exec(pos);
      })
{
    // Must come before connectSignals, which needs the buttons and the list to exist.
    setupUi();
    connectSignals();
    setStyleSheet(DarkStyle::sheet(QString::fromUtf8(pageStyleSheet)));
    // The page paints its own background colour from the style sheet.
    setAttribute(Qt::WA_StyledBackground);
}

void WelcomeWidget::setupUi()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(40, 40, 40, 40);
    root->setSpacing(40);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(20);

    // The stretches on both sides keep the column of logo, title and version in the middle.
    auto *header = new QHBoxLayout;
    header->addStretch();
    auto *headerColumn = new QVBoxLayout;
    headerColumn->setAlignment(Qt::AlignHCenter);
    m_logoLabel = new QLabel;
    m_logoLabel->setFixedSize(256, 256);
    m_logoLabel->setPixmap(welcomeLogoPixmap());
    m_logoLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel = namedLabel(QStringLiteral("Narvodesk"), QStringLiteral("titleLabel"));
    m_versionLabel = namedLabel(QStringLiteral("版本 1.0.1.5 - 全中文可视化开发环境"), QStringLiteral("versionLabel"));
    headerColumn->addWidget(m_logoLabel, 0, Qt::AlignHCenter);
    for (QLabel *label : {m_titleLabel, m_versionLabel}) {
        label->setAlignment(Qt::AlignCenter);
        headerColumn->addWidget(label, 0, Qt::AlignHCenter);
    }
    header->addLayout(headerColumn);
    header->addStretch();
    leftLayout->addLayout(header);

    m_welcomeLabel = namedLabel(QString::fromUtf8(welcomeText), QStringLiteral("welcomeLabel"));
    m_welcomeLabel->setWordWrap(true);
    leftLayout->addWidget(m_welcomeLabel);

    auto *separator = new QFrame;
    separator->setObjectName(QStringLiteral("separatorLine"));
    separator->setFrameShape(QFrame::HLine);
    leftLayout->addWidget(separator);
    leftLayout->addWidget(namedLabel(QStringLiteral("快速操作"), QStringLiteral("sectionTitle")));

    // All four buttons share one object name, so a single set of style rules covers them.
    const auto quickButton = [](const QString &text, const QIcon &icon) {
        auto *button = new QPushButton(icon, text);
        button->setObjectName(QStringLiteral("quickActionBtn"));
        button->setIconSize(QSize(32, 32));
        button->setMinimumHeight(60);
        return button;
    };
    m_newProjectButton = quickButton(QStringLiteral("  新建项目"), QIcon(QStringLiteral(":/icons/new_project.png")));
    m_openProjectButton = quickButton(QStringLiteral("  打开项目"), projectIcon());
    m_documentationButton = quickButton(QStringLiteral("  查看文档"), QIcon(QStringLiteral(":/icons/help.png")));
    m_examplesButton = quickButton(QStringLiteral("  示例程序"), QIcon(QStringLiteral(":/icons/code.png")));
    auto *grid = new QGridLayout;
    grid->setSpacing(15);
    grid->addWidget(m_newProjectButton, 0, 0);
    grid->addWidget(m_openProjectButton, 0, 1);
    grid->addWidget(m_documentationButton, 1, 0);
    grid->addWidget(m_examplesButton, 1, 1);
    leftLayout->addLayout(grid);

    m_tipLabel = namedLabel(QStringLiteral("💡 提示：您可以在设置中配置自动保存、编辑器字体、配色方案等选项。"),
                            QStringLiteral("tipLabel"));
    m_tipLabel->setWordWrap(true);
    leftLayout->addWidget(m_tipLabel);
    leftLayout->addStretch();
    // A window lower than the page scrolls it; the page never squeezes the logo under the title.
    auto *leftScroll = new QScrollArea;
    leftScroll->setObjectName(QStringLiteral("welcomeLeftScroll"));
    leftScroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the scroll area, so the long texts wrap to it. This
    // matters because the horizontal bar is switched off and could not reach anything wider.
    leftScroll->setWidgetResizable(true);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selector names the area and, two levels down, the content widget inside the viewport.
    // Both are made transparent so that the page's own background shows through.
    leftScroll->setStyleSheet(QStringLiteral("QScrollArea#welcomeLeftScroll, QScrollArea#welcomeLeftScroll > QWidget > QWidget { background: transparent; }"));
    // The area takes ownership of the content. Its layout has to be set before this call, as it is
    // above.
    leftScroll->setWidget(left);
    // Stretch 3 here against 2 for the right side: on a page 1120 wide, margins and spacing take
    // 120, and the remaining 1000 split into 600 and 400 as far as the minimum sizes allow.
    root->addWidget(leftScroll, 3);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(15);
    m_recentTitle = namedLabel(QStringLiteral("最近项目"), QStringLiteral("sectionTitle"));
    rightLayout->addWidget(m_recentTitle);
    m_recentList = new QListWidget;
    m_recentList->setObjectName(QStringLiteral("recentList"));
    m_recentList->setAlternatingRowColors(true);
    m_recentList->setSpacing(2);
    rightLayout->addWidget(m_recentList, 1);
    rightLayout->addWidget(namedLabel(QStringLiteral("双击打开项目，右键可删除记录"), QStringLiteral("hintLabel")));
    root->addWidget(right, 2);
}

void WelcomeWidget::connectSignals()
{
    connect(m_newProjectButton, &QPushButton::clicked, this, &WelcomeWidget::newProjectRequested);
    connect(m_openProjectButton, &QPushButton::clicked, this, &WelcomeWidget::openProjectRequested);
    connect(m_documentationButton, &QPushButton::clicked, this, &WelcomeWidget::openDocumentationRequested);
    connect(m_examplesButton, &QPushButton::clicked, this, &WelcomeWidget::viewExamplesRequested);
    connect(m_recentList, &QListWidget::itemClicked, this, &WelcomeWidget::onRecentProjectClicked);
    connect(m_recentList, &QListWidget::itemDoubleClicked, this, &WelcomeWidget::onRecentProjectDoubleClicked);
    // The list emits customContextMenuRequested only under this policy.
    m_recentList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_recentList, &QListWidget::customContextMenuRequested, this, &WelcomeWidget::onRecentListContextMenu);
}

// The handler must be callable, since it is invoked without a check. The menu action reads the
// member when chosen, so a handler set after the menu was built still takes effect.
void WelcomeWidget::setShellHandler(std::function<void(const DesktopShell::Request &)> handler)
{
    m_shellHandler = std::move(handler);
}

// The runner has to block until the menu is finished, because the menu is deleted as soon as it
// returns. Like the shell handler, it must not be empty.
void WelcomeWidget::setMenuRunner(std::function<void(QMenu *, const QPoint &)> runner)
{
    m_menuRunner = std::move(runner);
}

void WelcomeWidget::setRecentProjects(const QStringList &paths)
{
    // Deletes all items, so any item pointer kept from before becomes invalid; the context menu's
    // actions allow for this.
    m_recentList->clear();
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // The entry is only left out of the view; no signal tells the owner to drop the record.
        if (!info.exists())
            continue;
        // For "/p/Demo.nqproj" the lines read "Demo", the full path and the time of the last
        // change. The path is stored again on its own below, so nobody has to parse it out of the
        // text.
        auto *item = new QListWidgetItem(
            recentEntryIcon(path), QStringLiteral("%1\n%2\n最后修改: %3")
                                       .arg(info.baseName(), path,
                                            info.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
        item->setToolTip(path);
        item->setData(Qt::UserRole, path);
        m_recentList->addItem(item);
    }
    // Also reached when paths were given but none of them exists. The placeholder gets no
    // Qt::UserRole data, and that is how the other methods tell it from a real entry.
    if (m_recentList->count() == 0) {
        auto *placeholder = new QListWidgetItem(QStringLiteral("暂无最近项目\n\n点击左侧按钮创建或打开项目"));
        // Without the enabled flag the placeholder cannot be selected or activated.
        placeholder->setFlags(placeholder->flags() & ~Qt::ItemIsEnabled);
        placeholder->setForeground(DarkStyle::colour(QStringLiteral("faintText")));
        m_recentList->addItem(placeholder);
    }
}

// A single click only selects; opening waits for the double click, which also delivers a click
// first.
void WelcomeWidget::onRecentProjectClicked(QListWidgetItem *)
{
}

void WelcomeWidget::onRecentProjectDoubleClicked(QListWidgetItem *item)
{
    // A null item and the placeholder both end up as an empty path, and nothing is emitted.
    const QString path = item ? item->data(Qt::UserRole).toString() : QString();
    if (!path.isEmpty())
        emit openRecentProjectRequested(path);
}

QMenu *WelcomeWidget::createRecentListContextMenu(const QPoint &pos)
{
    // The page is the parent only as a fallback: a menu its caller does not delete would stay
    // until the page goes.
    auto *menu = new QMenu(this);
    // Null when pos lies below the last entry; the menu can then still offer to clear the list.
    QListWidgetItem *item = m_recentList->itemAt(pos);
    const QString path = item ? item->data(Qt::UserRole).toString() : QString();
    if (!path.isEmpty()) {
        // The path is captured by value, so this action and the next two work even if the item has
        // been deleted by then.
        menu->addAction(projectIcon(), QStringLiteral("打开此项目"), this,
                        [this, path] { emit openRecentProjectRequested(path); });
        menu->addSeparator();
        menu->addAction(QStringLiteral("打开文件所在位置"), this,
                        [this, path] { m_shellHandler(DesktopShell::revealInFileManager(path)); });
        menu->addAction(QStringLiteral("复制项目路径"), this, [path] { QApplication::clipboard()->setText(path); });
        menu->addSeparator();
        // Read when chosen: the list may have been refilled meanwhile.
        menu->addAction(QStringLiteral("删除此记录"), this, [this, item] {
            // The captured pointer is at first only compared with the current entries and is
            // followed only after a match. An item deleted by a refill is thus not read through
            // its old address.
            for (int i = 0; i < m_recentList->count(); ++i) {
                if (m_recentList->item(i) == item)
                    emit removeRecentProjectRequested(item->data(Qt::UserRole).toString());
            }
        });
        menu->addSeparator();
    }
    // Looks for at least one real entry and stops at the first; a list holding just the
    // placeholder gets no clear action.
    bool anyPath = false;
    for (int i = 0; i < m_recentList->count() && !anyPath; ++i)
        anyPath = !m_recentList->item(i)->data(Qt::UserRole).toString().isEmpty();
    if (anyPath)
        menu->addAction(QStringLiteral("清空所有记录"), this, &WelcomeWidget::clearAllRecentProjectsRequested);
    // Happens when the click hit no real entry and the list has none either. The menu was already
    // created, so it is deleted here rather than left to the page.
    if (menu->isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void WelcomeWidget::onRecentListContextMenu(QPoint pos)
{
    QMenu *menu = createRecentListContextMenu(pos);
    if (!menu)
        return;
    // The signal gives pos relative to the viewport, as itemAt expects it. Mapping through the
    // list itself would shift the menu by the width of the frame.
    m_menuRunner(menu, m_recentList->viewport()->mapToGlobal(pos));
    delete menu;
}
