/*
 * Builds the four-page settings dialog, fills it from the stored settings and writes it back.
 * Between loading and saving the widgets hold the user's choices, except the syntax colours: these
 * live in m_colors, and the colour buttons only mirror them. saveSettings stores the live options
 * of the pages together; onApply calls it and checks the result, and onOK closes only when that
 * succeeded. The file association buttons work apart from this: they act on the system at once and
 * store their own three flags.
 */
#include "SettingsDialog.h"

#include "CustomGroupBox.h"
#include "DarkStyle.h"
#include "DialogStyle.h"
#include "FileAssociations.h"
#include "SettingsKeys.h"
#include "SettingsFile.h"
#include "ShellPrompts.h"
#include "StoredColorScheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Where each colour key's label and button sit on the colour page: the group (0 syntax colours,
// 1 editor colours), the row, and the first of the two columns.
struct ColorKeyPlace
{
    // The key names the button and leads to its colour through colorMember. It must have a
    // matching entry in colorSettingKeys(): the page builder and updateColorButtons use the result
    // without testing it for null.
    const char *key;
    const char *label;
    int group;
    int row;
    int column;
};

const ColorKeyPlace colorKeyPlaces[] = {
    {"keyword", "关键字:", 0, 0, 0},      {"function", "函数:", 0, 0, 2},
    {"string", "字符串:", 0, 1, 0},       {"number", "数字:", 0, 1, 2},
    {"comment", "注释:", 0, 2, 0},        {"constant", "常量:", 0, 2, 2},
    {"component", "组件:", 0, 3, 0},      {"variable", "变量:", 0, 3, 2},
    {"operator", "运算符:", 0, 4, 0},     {"background", "背景色:", 1, 0, 0},
    {"text", "文本颜色:", 1, 0, 2},       {"currentLine", "当前行高亮:", 1, 1, 0},
    {"bracketMatch", "括号匹配:", 1, 1, 2}, {"lineNumber", "行号颜色:", 1, 2, 0},
};

// The colour member a button's object name (its key) stands for; null for any other name.
QColor SyntaxColors::*colorMember(const QString &key)
{
    // Setting names have a group before the first slash, which section() cuts off: the key
    // "keyword" matches a setting named "color_keyword" inside its group. The result is a pointer
    // to member, so the same lookup serves for reading a colour and for changing it.
    const QString settingKey = QStringLiteral("color_") + key;
    for (const ColorSettingKey &entry : colorSettingKeys()) {
        if (settingKey == entry.key->name().section(QLatin1Char('/'), 1))
            return entry.member;
    }
    return nullptr;
}

const char inertToolTip[] = "此选项暂未生效，不会被保存";

// A group box with a vertical layout, added to a page's layout.
CustomGroupBox *addGroup(QVBoxLayout *pageLayout, const QString &title, QWidget *page)
{
    auto *group = new CustomGroupBox(title, page);
    // A layout built with the group as its parent installs itself there, which is what groupLayout
    // relies on.
    new QVBoxLayout(group);
    pageLayout->addWidget(group);
    return group;
}

QVBoxLayout *groupLayout(CustomGroupBox *group)
{
    // The cast is unchecked and holds only for boxes made by addGroup. The two colour groups with
    // a grid layout must not be passed in.
    return static_cast<QVBoxLayout *>(group->layout());
}

QLabel *hintLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(style);
    return label;
}

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent) : SettingsDialogBase(parent)
{
    // The dialog is the parent, so the store goes with it.
    m_settings = new QSettings(NQ::Settings::organisation(), NQ::Settings::application(), this);
    // The probe and the folder must be set before setupUi, because building the compiler page
    // already works out the compiler status with them.
    m_fileProbe = [](const QString &path) { return QFileInfo::exists(path); };
    m_applicationFolder = QCoreApplication::applicationDirPath();
    setWindowTitle(QStringLiteral("设置 - Narvodesk 全中文可视化开发环境"));
    setMinimumSize(780, 620);
    // The rules go on before any child exists: a child polished under the main window's style
    // sheet alone kept that look when the dialog's rules came later (check boxes lost their box).
    setStyleSheet(styleSheet() + DarkStyle::dialog());
    setupUi();
    // Values can be loaded only once the widgets exist. The styling comes last, since it walks the
    // finished pages and measures their boxes.
    loadSettings();
    applyStyles();
}

QString SettingsDialog::hostDefaultCompiler()
{
    return NQ::Settings::hostDefaultCompiler();
}

QList<QCheckBox *> SettingsDialog::inertChecks() const
{
    return m_inertChecks;
}

QCheckBox *SettingsDialog::inertCheck(const QString &text, bool checked)
{
    // The box has no parent until the caller adds it to a layout, which hands it to the group.
    // Boxes made here show a fixed state: they are disabled, and neither loadSettings nor
    // saveSettings touches them.
    auto *check = new QCheckBox(text);
    check->setChecked(checked);
    check->setEnabled(false);
    check->setToolTip(QString::fromUtf8(inertToolTip));
    m_inertChecks.append(check);
    return check;
}

void SettingsDialog::setupUi()
{
    auto *layout = new QHBoxLayout(this);
    m_categoryList = new QListWidget(this);
    // The order of these names must match the order in which the pages are created below, because
    // the row number is used directly as the page index.
    m_categoryList->addItems({QStringLiteral("编辑器"), QStringLiteral("配色方案"), QStringLiteral("编译器"),
                              QStringLiteral("常规")});
    m_categoryList->setFixedWidth(120);
    m_categoryList->setStyleSheet(DarkStyle::categoryList());
    layout->addWidget(m_categoryList, 0);

    // The pages, and under them the buttons that store every page or none.
    auto *right = new QVBoxLayout;
    m_pages = new QStackedWidget(this);
    createEditorPage();
    createColorPage();
    createCompilerPage();
    createGeneralPage();
    right->addWidget(m_pages, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *okButton = new QPushButton(QStringLiteral("确定"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Pressing Enter in the dialog then counts as a click on this button.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &SettingsDialog::onOK);
    connect(cancelButton, &QPushButton::clicked, this, &SettingsDialog::onCancel);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    // Row 2, for example, shows the compiler page. Inserting a category without its page at the
    // same place would shift the later ones.
    connect(m_categoryList, &QListWidget::currentRowChanged, m_pages, &QStackedWidget::setCurrentIndex);
    m_categoryList->setCurrentRow(0);
}

void SettingsDialog::createEditorPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    CustomGroupBox *fontGroup = addGroup(layout, QStringLiteral("字体设置"), page);
    auto *fontRow = new QHBoxLayout;
    m_fontCombo = new QFontComboBox(fontGroup);
    m_fontSizeSpin = new QSpinBox(fontGroup);
    // The range also limits what is loaded: a stored size of 100 shows as 72, and the next save
    // writes 72. The value set here only stands until loadSettings replaces it.
    m_fontSizeSpin->setRange(8, 72);
    m_fontSizeSpin->setValue(12);
    fontRow->addWidget(new QLabel(QStringLiteral("字体:"), fontGroup));
    fontRow->addWidget(m_fontCombo);
    fontRow->addWidget(new QLabel(QStringLiteral("大小:"), fontGroup));
    fontRow->addWidget(m_fontSizeSpin);
    fontRow->addStretch();
    groupLayout(fontGroup)->addLayout(fontRow);

    CustomGroupBox *editGroup = addGroup(layout, QStringLiteral("编辑设置"), page);
    auto *tabRow = new QHBoxLayout;
    m_tabWidthSpin = new QSpinBox(editGroup);
    // A stored width outside 1 to 8 is pulled to the nearer end when it is loaded.
    m_tabWidthSpin->setRange(1, 8);
    m_tabWidthSpin->setValue(4);
    tabRow->addWidget(new QLabel(QStringLiteral("制表符宽度:"), editGroup));
    tabRow->addWidget(m_tabWidthSpin);
    tabRow->addStretch();
    groupLayout(editGroup)->addLayout(tabRow);
    m_useSpacesCheck = inertCheck(QStringLiteral("使用空格代替制表符"), true);
    m_autoIndentCheck = inertCheck(QStringLiteral("自动缩进"), true);
    m_autoCloseBracketsCheck = inertCheck(QStringLiteral("自动关闭括号"), true);
    m_completionCheck = inertCheck(QStringLiteral("启用代码补全"), true);
    // This box and the next one are live: they are made without inertCheck and take part in
    // loading and saving.
    m_fuzzyMatchCheck = new QCheckBox(QStringLiteral("代码补全模糊匹配（关闭则精确匹配拼音首字母）"));
    m_eventCommentsCheck = new QCheckBox(QStringLiteral("自动生成事件处理函数注释"));
    // The boxes were created without a parent; adding them to the group's layout gives them one
    // and fixes their order on the page.
    for (QCheckBox *check : {m_useSpacesCheck, m_autoIndentCheck, m_autoCloseBracketsCheck, m_completionCheck,
                             m_fuzzyMatchCheck, m_eventCommentsCheck})
        groupLayout(editGroup)->addWidget(check);

    CustomGroupBox *displayGroup = addGroup(layout, QStringLiteral("显示设置"), page);
    m_showLineNumbersCheck = inertCheck(QStringLiteral("显示行号"), true);
    m_highlightLineCheck = inertCheck(QStringLiteral("高亮当前行"), true);
    m_bracketHighlightCheck = inertCheck(QStringLiteral("括号匹配高亮"), true);
    m_showWhitespaceCheck = inertCheck(QStringLiteral("显示空白字符"), false);
    m_wordWrapCheck = inertCheck(QStringLiteral("自动换行"), false);
    for (QCheckBox *check : {m_showLineNumbersCheck, m_highlightLineCheck, m_bracketHighlightCheck,
                             m_showWhitespaceCheck, m_wordWrapCheck})
        groupLayout(displayGroup)->addWidget(check);

    layout->addStretch();
    m_pages->addWidget(page);
}

void SettingsDialog::createColorPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    CustomGroupBox *schemeGroup = addGroup(layout, QStringLiteral("预设配色方案"), page);
    // The names keep the order of builtinColorSchemes(), since onColorSchemeChanged uses the row
    // in the box as an index into that list.
    QStringList presetNames;
    for (const ColorScheme &scheme : builtinColorSchemes())
        presetNames.append(scheme.name);

    auto *schemeRow = new QHBoxLayout;
    m_schemeCombo = new QComboBox(schemeGroup);
    m_schemeCombo->addItems(presetNames);
    // The custom entry must stay the last one: onColorButtonClicked selects it by position, and
    // its index lies just past the presets, where onColorSchemeChanged leaves the colours alone.
    m_schemeCombo->addItem(customColorSchemeName());
    schemeRow->addWidget(new QLabel(QStringLiteral("当前方案:"), schemeGroup));
    schemeRow->addWidget(m_schemeCombo);
    schemeRow->addStretch();
    groupLayout(schemeGroup)->addLayout(schemeRow);
    // Connected after the items are in, because adding the first item to an empty box already
    // changes the current index.
    connect(m_schemeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SettingsDialog::onColorSchemeChanged);

    auto *defaultRow = new QHBoxLayout;
    m_defaultSchemeCombo = new QComboBox(schemeGroup);
    // The custom entry is left out here: only a preset can be the default scheme.
    m_defaultSchemeCombo->addItems(presetNames);
    m_setDefaultButton = new QPushButton(QStringLiteral("设为默认"), schemeGroup);
    m_setDefaultButton->setToolTip(QStringLiteral("将当前选择的配色方案设为默认"));
    defaultRow->addWidget(new QLabel(QStringLiteral("默认方案:"), schemeGroup));
    defaultRow->addWidget(m_defaultSchemeCombo);
    defaultRow->addWidget(m_setDefaultButton, 0, Qt::AlignVCenter);
    defaultRow->addStretch();
    groupLayout(schemeGroup)->addLayout(defaultRow);
    connect(m_setDefaultButton, &QPushButton::clicked, this, &SettingsDialog::onSetDefaultScheme);
    groupLayout(schemeGroup)
        ->addWidget(hintLabel(QStringLiteral("提示: 默认方案将在下次启动时自动应用"), DarkStyle::note(11),
                              schemeGroup));

    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    const QString groupTitles[] = {QStringLiteral("语法高亮颜色"), QStringLiteral("编辑器颜色")};
    // Indexed by the group number in colorKeyPlaces, so that number has to stay 0 or 1.
    QGridLayout *grids[2];
    for (int g = 0; g < 2; ++g) {
        auto *group = new CustomGroupBox(groupTitles[g], content);
        grids[g] = new QGridLayout(group);
        contentLayout->addWidget(group);
    }
    for (const ColorKeyPlace &place : colorKeyPlaces) {
        const QString key = QLatin1String(place.key);
        QGridLayout *grid = grids[place.group];
        // The colour shown now is a placeholder until loadSettings reads the stored ones and
        // repaints the buttons.
        QPushButton *button = createColorButton(m_colors.*colorMember(key));
        // The key doubles as the object name, which is how the click handler and
        // updateColorButtons find the colour that belongs to a button.
        button->setObjectName(key);
        connect(button, &QPushButton::clicked, this, &SettingsDialog::onColorButtonClicked);
        m_colorButtons.append(button);
        grid->addWidget(new QLabel(QString::fromUtf8(place.label)), place.row, place.column, Qt::AlignVCenter);
        // Each place takes two grid columns. "number", with row 1 and column 2, puts its label in
        // column 2 and its button in column 3, beside "string" in columns 0 and 1.
        grid->addWidget(button, place.row, place.column + 1, Qt::AlignVCenter);
        // Slightly more than the button's height of 25, so neighbouring rows do not touch.
        grid->setRowMinimumHeight(place.row, 28);
    }
    contentLayout->addStretch();
    // The content gets its layout and children before this call; QScrollArea expects the layout to
    // be in place when it takes the widget over.
    scroll->setWidget(content);
    layout->addWidget(scroll);

    auto *applyRow = new QHBoxLayout;
    applyRow->addStretch();
    auto *applyButton = new QPushButton(QStringLiteral("应用"), page);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    // The button sits on the colour page but stores the other pages' options too, since onApply
    // knows no single page.
    connect(applyButton, &QPushButton::clicked, this, &SettingsDialog::onApply);
    applyRow->addWidget(applyButton);
    layout->addLayout(applyRow);
    m_pages->addWidget(page);
}

void SettingsDialog::createCompilerPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    CustomGroupBox *statusGroup = addGroup(layout, QStringLiteral("编译器状态"), page);
    m_compilerStatusLabel = new QLabel(statusGroup);
    // Rich text is needed because the status is put together with line break tags.
    m_compilerStatusLabel->setTextFormat(Qt::RichText);
    m_compilerStatusLabel->setWordWrap(true);
    m_compilerStatusLabel->setStyleSheet(DarkStyle::sheet(QStringLiteral(
        "QLabel { padding: 10px 12px; background-color: {field}; border-radius: 6px; color: {text}; }")));
    groupLayout(statusGroup)->addWidget(m_compilerStatusLabel);
    // Fills the label during construction; setCompilerProbe and detectVisualStudio refresh it
    // later.
    updateCompilerStatus();
    layout->addSpacing(4);

    CustomGroupBox *pathGroup = addGroup(layout, QStringLiteral("MSVC 编译器路径 (可选)"), page);
    auto *help = new QLabel(pathGroup);
    help->setText(QStringLiteral(
        "如果您安装了 Visual Studio 2019/2022，可以在此指定 vcvars64.bat 所在目录。\n留空则自动检测系统安装的 Visual "
        "Studio。\n\n常见路径示例：\n• VS2022: C:/Program Files/Microsoft Visual Studio/2022/Community/VC/Auxiliary/"
        "Build\n• VS2019: C:/Program Files (x86)/Microsoft Visual Studio/2019/Community/VC/Auxiliary/Build"));
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const int lineHeight = QFontMetrics(help->font()).lineSpacing();
    // The text has six lines, counting the blank one. With a line spacing of 11 pixels that makes
    // 66, so the floor of 72 applies; with 16 it is 96. Longer lines that wrap can still make the
    // label grow.
    help->setMinimumHeight(qMax(72, 6 * lineHeight));
    help->setStyleSheet(
        DarkStyle::sheet(QStringLiteral("QLabel { color: {hint}; font-size: 12px; padding: 2px 0px; }")));
    groupLayout(pathGroup)->addWidget(help);
    groupLayout(pathGroup)->addSpacing(10);

    m_msvcPathHintLabel = new QLabel(pathGroup);
    // The label repeats what the user typed, so it must not be read as markup.
    m_msvcPathHintLabel->setTextFormat(Qt::PlainText);
    m_msvcPathHintLabel->setWordWrap(true);
    m_msvcPathHintLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_msvcPathHintLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Room for two lines, as the filled-in hint has a heading line and the path below it.
    // Reserving them keeps the row underneath from jumping while a path is typed.
    m_msvcPathHintLabel->setMinimumHeight(2 * lineHeight + 4);
    m_msvcPathHintLabel->setStyleSheet(
        DarkStyle::sheet(QStringLiteral("QLabel { color: {softText}; font-size: 12px; padding: 4px 0px; }")));
    groupLayout(pathGroup)->addWidget(m_msvcPathHintLabel);
    groupLayout(pathGroup)->addSpacing(6);

    auto *pathRow = new QHBoxLayout;
    m_msvcPathEdit = new QLineEdit(pathGroup);
    m_msvcPathEdit->setPlaceholderText(QStringLiteral("留空则自动检测"));
    // Keeps the hint in step with typing as well as with paths set by the code.
    connect(m_msvcPathEdit, &QLineEdit::textChanged, this, [this] { updateMsvcPathHint(); });
    auto *browseButton = new QPushButton(QStringLiteral("浏览..."), pathGroup);
    connect(browseButton, &QPushButton::clicked, this, &SettingsDialog::onBrowseMSVC);
    m_detectButton = new QPushButton(QStringLiteral("自动检测"), pathGroup);
    connect(m_detectButton, &QPushButton::clicked, this, &SettingsDialog::detectVisualStudio);
    pathRow->addWidget(m_msvcPathEdit);
    pathRow->addWidget(browseButton);
    pathRow->addWidget(m_detectButton);
    groupLayout(pathGroup)->addLayout(pathRow);
    layout->addSpacing(4);

    CustomGroupBox *defaultsGroup = addGroup(layout, QStringLiteral("默认设置"), page);
    auto *compilerRow = new QHBoxLayout;
    m_compilerCombo = new QComboBox(defaultsGroup);
    // These texts are also the stored values. loadSettings looks them up with exact case, so
    // renaming one would leave older settings unmatched.
    m_compilerCombo->addItems({QStringLiteral("MSVC"), QStringLiteral("MinGW")});
    compilerRow->addWidget(new QLabel(QStringLiteral("编译器:"), defaultsGroup));
    compilerRow->addWidget(m_compilerCombo);
    compilerRow->addStretch();
    groupLayout(defaultsGroup)->addLayout(compilerRow);
    layout->addSpacing(4);

    CustomGroupBox *optionsGroup = addGroup(layout, QStringLiteral("编译选项"), page);
    m_showWarningsCheck = inertCheck(QStringLiteral("显示警告信息"), true);
    m_optimizeCheck = inertCheck(QStringLiteral("启用代码优化"), false);
    m_chineseErrorCheck = new QCheckBox(QStringLiteral("使用中文错误提示"));
    // The initial state matters only until loadSettings sets the stored one.
    m_chineseErrorCheck->setChecked(true);
    m_chineseErrorCheck->setToolTip(
        QStringLiteral("启用：显示友好的中文错误提示\n禁用：显示原始C++编译器错误信息（便于反馈问题）"));
    for (QCheckBox *check : {m_showWarningsCheck, m_optimizeCheck, m_chineseErrorCheck})
        groupLayout(optionsGroup)->addWidget(check);

    layout->addStretch();
    // With the status on top the page is taller than the dialog: it scrolls rather than squeezing
    // its groups into each other.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The stack's entry is now the scroll area, not the page itself; applyStyles unwraps it to
    // reach the page's layout.
    scroll->setWidget(page);
    m_pages->addWidget(scroll);
}

void SettingsDialog::createGeneralPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    CustomGroupBox *saveGroup = addGroup(layout, QStringLiteral("保存设置"), page);
    m_autoSaveCheck = new QCheckBox(QStringLiteral("启用自动保存"));
    groupLayout(saveGroup)->addWidget(m_autoSaveCheck);
    auto *intervalRow = new QHBoxLayout;
    m_autoSaveIntervalSpin = new QSpinBox(saveGroup);
    // From half a minute to an hour. The arrows move by 30 seconds, but values in between, such as
    // 45, can be typed.
    m_autoSaveIntervalSpin->setRange(30, 3600);
    m_autoSaveIntervalSpin->setValue(300);
    m_autoSaveIntervalSpin->setSingleStep(30);
    m_autoSaveIntervalSpin->setSuffix(QStringLiteral(" 秒"));
    m_autoSaveIntervalSpin->setToolTip(
        QStringLiteral("最小30秒，最大3600秒(1小时)。建议设置60秒以上以避免影响性能。"));
    intervalRow->addWidget(new QLabel(QStringLiteral("自动保存间隔(秒):"), saveGroup));
    intervalRow->addWidget(m_autoSaveIntervalSpin);
    intervalRow->addSpacing(20);
    const std::pair<const char *, int> quickIntervals[] = {{"1分钟", 60}, {"5分钟", 300}, {"10分钟", 600}};
    for (const auto &[text, seconds] : quickIntervals) {
        auto *button = new QPushButton(QString::fromUtf8(text), saveGroup);
        button->setMinimumWidth(76);
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        const int value = seconds;
        // A quick button only moves the spin box; like any other edit, the interval is stored with
        // the next save.
        connect(button, &QPushButton::clicked, this, [this, value] { m_autoSaveIntervalSpin->setValue(value); });
        intervalRow->addWidget(button);
    }
    intervalRow->addStretch();
    groupLayout(saveGroup)->addLayout(intervalRow);
    groupLayout(saveGroup)->addWidget(
        hintLabel(QStringLiteral("💡 提示：自动保存只在有修改时触发，不会影响正常编辑。"), DarkStyle::note(11),
                  saveGroup));
    m_backupCheck = inertCheck(QStringLiteral("保存前创建备份"), false);
    groupLayout(saveGroup)->addWidget(m_backupCheck);

    CustomGroupBox *startGroup = addGroup(layout, QStringLiteral("启动设置"), page);
    m_restoreLayoutCheck = inertCheck(QStringLiteral("启动时恢复上次布局"), true);
    m_reopenFilesCheck = inertCheck(QStringLiteral("启动时重新打开上次的文件"), false);
    groupLayout(startGroup)->addWidget(m_restoreLayoutCheck);
    groupLayout(startGroup)->addWidget(m_reopenFilesCheck);

    CustomGroupBox *logGroup = addGroup(layout, QStringLiteral("报错日志"), page);
    m_logErrorsCheck = new QCheckBox(QStringLiteral("编译失败非IDE错误，技术详情写入 log\\nqerror.log（由 IDE 自动记录）"));
    m_logErrorsCheck->setChecked(true);
    m_logErrorsCheck->setToolTip(QStringLiteral(
        "Release 版本中，IDE 会把 MSVC/MinGW 的原始输出写入 程序目录\\log\\nqerror.log；\n编译失败后，输出面板会询问是否把该日志发送给管理员。"));
    groupLayout(logGroup)->addWidget(m_logErrorsCheck);

    CustomGroupBox *assocGroup = addGroup(layout, QStringLiteral("文件关联"), page);
    groupLayout(assocGroup)
        ->addWidget(hintLabel(QStringLiteral("将以下文件类型与 Narvodesk 关联，双击即可直接打开："),
                              DarkStyle::sheet(QStringLiteral("color: {hint};")), assocGroup));
    // These three stand for the types in the order source, interface, project. The association
    // code works by position, so the order has to agree there.
    m_assocSourceCheck = new QCheckBox(QStringLiteral(".nc - Narvo代码文件"));
    m_assocUiCheck = new QCheckBox(QStringLiteral(".nui - Narvo界面文件"));
    m_assocProjectCheck = new QCheckBox(QStringLiteral(".nqproj - Narvo项目文件"));
    for (QCheckBox *check : {m_assocSourceCheck, m_assocUiCheck, m_assocProjectCheck})
        groupLayout(assocGroup)->addWidget(check);
    auto *assocRow = new QHBoxLayout;
    m_applyAssocButton = new QPushButton(QStringLiteral("应用文件关联"), assocGroup);
    m_removeAssocButton = new QPushButton(QStringLiteral("取消文件关联"), assocGroup);
    // Both buttons act at once and do not wait for the dialog to be confirmed.
    connect(m_applyAssocButton, &QPushButton::clicked, this, &SettingsDialog::applyFileAssociations);
    connect(m_removeAssocButton, &QPushButton::clicked, this, &SettingsDialog::removeFileAssociations);
    assocRow->addWidget(m_applyAssocButton);
    assocRow->addSpacing(12);
    assocRow->addWidget(m_removeAssocButton);
    assocRow->addStretch();
    // Associations are written for the current user only: no administrator rights are needed.
    groupLayout(assocGroup)->addLayout(assocRow);

    layout->addStretch();
    m_pages->addWidget(page);
}

void SettingsDialog::applyStyles()
{
    m_pages->setStyleSheet(
        DarkStyle::sheet(QStringLiteral("QStackedWidget { background-color: {window}; }")));
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget *page = m_pages->widget(i);
        // The compiler page is wrapped in a scroll area. Without this step the loop would look for
        // a layout on the wrapper and leave that page unstyled.
        if (auto *scroll = qobject_cast<QScrollArea *>(page))
            page = scroll->widget();
        if (!page->layout())
            continue;
        page->layout()->setSpacing(20);
        page->layout()->setContentsMargins(20, 16, 20, 20);
        darkenGroupBoxes(page);
    }
    // Runs after the loop because the heights depend on the title fonts and style sheets set until
    // then. Starting from the dialog, it also reaches boxes inside scroll areas.
    fitGroupBoxesToContents(this);
}

void SettingsDialog::loadSettings()
{
    namespace S = NQ::Settings;
    QSettings &store = *m_settings;
    // Each live option is read here and written in saveSettings; a new one needs a line in both,
    // or it is forgotten when the dialog closes.
    m_fontCombo->setCurrentFont(QFont(S::read(store, S::fontFamily).toString()));
    m_fontSizeSpin->setValue(S::read(store, S::fontSize).toInt());
    m_tabWidthSpin->setValue(S::read(store, S::tabWidth).toInt());
    m_fuzzyMatchCheck->setChecked(S::read(store, S::fuzzyMatch).toBool());
    m_eventCommentsCheck->setChecked(S::read(store, S::generateEventComments).toBool());

    m_chineseErrorCheck->setChecked(S::read(store, S::chineseError).toBool());
    const int compiler = m_compilerCombo->findText(S::read(store, S::defaultCompiler).toString(),
                                                   Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A stored name the box does not offer leaves the current choice standing instead of emptying
    // the box.
    if (compiler >= 0)
        m_compilerCombo->setCurrentIndex(compiler);
    m_msvcPathEdit->setText(S::read(store, S::msvcPath).toString());
    // Called explicitly, since setting an empty text on an empty field emits no textChanged and
    // the hint would stay blank.
    updateMsvcPathHint();

    m_autoSaveCheck->setChecked(S::read(store, S::autoSaveEnabled).toBool());
    m_autoSaveIntervalSpin->setValue(S::read(store, S::autoSaveInterval).toInt());
    m_logErrorsCheck->setChecked(S::read(store, S::logErrorsToFile).toBool());
    // Shows the stored flags; the system itself is not asked whether the associations still exist.
    m_assocSourceCheck->setChecked(S::read(store, S::assocNc).toBool());
    m_assocUiCheck->setChecked(S::read(store, S::assocNui).toBool());
    m_assocProjectCheck->setChecked(S::read(store, S::assocNqproj).toBool());

    const QString defaultScheme = S::read(store, S::defaultColorScheme).toString();
    const int defaultIndex = m_defaultSchemeCombo->findText(defaultScheme, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (defaultIndex >= 0)
        m_defaultSchemeCombo->setCurrentIndex(defaultIndex);
    const QString scheme = storedColorSchemeName(store);
    // An unknown name gives -1 from findText, which becomes 0, the first scheme. Changing the
    // index can run onColorSchemeChanged, which overwrites m_colors with a preset.
    m_schemeCombo->setCurrentIndex(qMax(0, m_schemeCombo->findText(scheme, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    // For that reason the stored colours are read only after the scheme is selected; in the
    // reverse order a preset could replace the user's own colours.
    m_colors = storedSyntaxColors(store);
    updateColorButtons();
}

void SettingsDialog::saveSettings()
{
    namespace S = NQ::Settings;
    QSettings &store = *m_settings;
    S::write(store, S::fontFamily, m_fontCombo->currentFont().family());
    S::write(store, S::fontSize, m_fontSizeSpin->value());
    S::write(store, S::tabWidth, m_tabWidthSpin->value());
    S::write(store, S::fuzzyMatch, m_fuzzyMatchCheck->isChecked());
    S::write(store, S::generateEventComments, m_eventCommentsCheck->isChecked());
    // The scheme is stored by its name, not its index, so reordering the presets does not change
    // what a stored setting means.
    S::write(store, S::colorScheme, m_schemeCombo->currentText());
    S::write(store, S::defaultColorScheme, m_defaultSchemeCombo->currentText());
    for (const ColorSettingKey &key : colorSettingKeys())
        S::write(store, *key.key, (m_colors.*key.member).name());

    S::write(store, S::chineseError, m_chineseErrorCheck->isChecked());
    S::write(store, S::defaultCompiler, m_compilerCombo->currentText());
    S::write(store, S::msvcPath, m_msvcPathEdit->text());

    S::write(store, S::autoSaveEnabled, m_autoSaveCheck->isChecked());
    S::write(store, S::autoSaveInterval, m_autoSaveIntervalSpin->value());
    S::write(store, S::logErrorsToFile, m_logErrorsCheck->isChecked());
    // These lines store the state of the boxes only; registering the types with the system is the
    // work of applyFileAssociations.
    S::write(store, S::assocNc, m_assocSourceCheck->isChecked());
    S::write(store, S::assocNui, m_assocUiCheck->isChecked());
    S::write(store, S::assocNqproj, m_assocProjectCheck->isChecked());
}

bool SettingsDialog::onApply()
{
    saveSettings();
    // Written now and checked: a full disk must not empty the file and go unsaid.
    QString error;
    const bool saved = NQ::syncSettingsFile(*m_settings, &error);
    if (!saved)
        ShellPrompts::current().critical(this, QStringLiteral("错误"), QStringLiteral("无法保存设置: %1").arg(error));
    // Both signals go out whether or not the file could be written. The result is returned
    // separately, so onOK can keep the dialog open.
    emit settingsChanged();
    emit colorsChanged(m_colors);
    return saved;
}

void SettingsDialog::onOK()
{
    // The dialog stays open with the user's choices while they could not be saved.
    if (onApply())
        accept();
}

void SettingsDialog::onCancel()
{
    // Nothing is rolled back here: what was applied earlier, or stored by the association buttons,
    // stays.
    reject();
}

void SettingsDialog::onFontChanged()
{
    emit fontChanged(m_fontCombo->currentFont());
}

void SettingsDialog::onThemeChanged(QString theme)
{
    emit themeChanged(theme);
}

void SettingsDialog::onColorSchemeChanged(int index)
{
    const QList<ColorScheme> presets = builtinColorSchemes();
    // The custom entry's index equals the number of presets, so choosing it ends here and keeps
    // the current colours as a starting point. An index of -1, from a box without a selection, is
    // turned away as well.
    if (index < 0 || index >= presets.size())
        return;
    // The whole set is replaced, and with it any single colour changed before. Nothing is stored
    // until the next save.
    m_colors = presets.at(index).colors;
    updateColorButtons();
}

void SettingsDialog::onColorButtonClicked()
{
    // One slot serves all the colour buttons, so the sender's object name tells which colour is
    // meant. It does nothing when called directly without a sender.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    QColor SyntaxColors::*member = colorMember(button->objectName());
    if (!member)
        return;
    const QColor color = ShellPrompts::current().chooseColor(this, m_colors.*member, QStringLiteral("选择颜色"));
    // An invalid colour means that the choice was cancelled.
    if (!color.isValid())
        return;
    m_colors.*member = color;
    // The background is held in two members, which have to change together.
    if (member == &SyntaxColors::backgroundColor)
        m_colors.spareBackgroundColor = color;
    button->setStyleSheet(DarkStyle::swatch(color));
    // The colours no longer match a preset, so the box moves to its last entry, the custom one.
    // Its signals are blocked because this is not a choice of scheme for onColorSchemeChanged to
    // act on.
    const QSignalBlocker blocker(m_schemeCombo);
    m_schemeCombo->setCurrentIndex(m_schemeCombo->count() - 1);
}

void SettingsDialog::onSetDefaultScheme()
{
    const QString current = m_schemeCombo->currentText();
    // The default box holds no custom entry, so there is nothing to select for it.
    if (current == customColorSchemeName())
        return;
    const int index = m_defaultSchemeCombo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Only the box changes here; the default is written with the next save.
    if (index >= 0)
        m_defaultSchemeCombo->setCurrentIndex(index);
}

void SettingsDialog::onBrowseMSVC()
{
    const QString folder = ShellPrompts::current().chooseFolder(this, QStringLiteral("选择MSVC路径"));
    // An empty folder means the user backed out, and the path already entered stays.
    if (folder.isEmpty())
        return;
    m_msvcPathEdit->setText(folder);
    updateMsvcPathHint();
}

void SettingsDialog::updateMsvcPathHint()
{
    // Tolerates a call while the page is only partly built.
    if (!m_msvcPathHintLabel || !m_msvcPathEdit)
        return;
    // A path of blanks alone counts as not filled in.
    const QString path = m_msvcPathEdit->text().trimmed();
    m_msvcPathHintLabel->setText(
        path.isEmpty() ? QStringLiteral("当前路径：未填写。编译时将按「编译器状态」自动选用内置 toolchain 或本机 Visual Studio。")
                       : QStringLiteral("当前路径（将用于查找 vcvars64.bat）：\n%1").arg(path));
}

void SettingsDialog::updateColorButtons()
{
    // Needed after m_colors changes as a whole, on loading or on choosing a preset. A single
    // edited colour is repainted by its own click handler.
    for (QPushButton *button : m_colorButtons)
        button->setStyleSheet(DarkStyle::swatch(m_colors.*colorMember(button->objectName())));
}

QPushButton *SettingsDialog::createColorButton(const QColor &color)
{
    // Has no parent yet; the caller's grid gives it one.
    auto *button = new QPushButton;
    button->setFixedSize(80, 25);
    button->setStyleSheet(DarkStyle::swatch(color));
    return button;
}

void SettingsDialog::setCompilerProbe(CompilerStatus::FileProbe exists, const QString &applicationFolder)
{
    // The replacement also serves detectVisualStudio, so the status and the detection look at the
    // same files. The status is worked out again at once, because the one on show came from the
    // former probe.
    m_fileProbe = std::move(exists);
    m_applicationFolder = applicationFolder;
    updateCompilerStatus();
}

void SettingsDialog::updateCompilerStatus()
{
    if (!m_compilerStatusLabel)
        return;
    QString status = CompilerStatus::msvcStatus(m_applicationFolder, m_fileProbe);
#ifndef Q_OS_WIN
    // Here a build runs the MinGW-w64 cross tools: say which ones F5 will run.
    status += QStringLiteral("<br><br>") + CompilerStatus::minGWStatus(CompilerStatus::hostMinGWTools());
#endif
    m_compilerStatusLabel->setText(status);
}

void SettingsDialog::detectVisualStudio()
{
    const QString folder = CompilerStatus::detectVisualStudio(m_fileProbe);
    if (!folder.isEmpty()) {
        // The folder found is only put into the field; it becomes a setting when the dialog is
        // saved.
        m_msvcPathEdit->setText(folder);
        updateMsvcPathHint();
        ShellPrompts::current().information(this, QStringLiteral("检测成功"), QStringLiteral("已找到 Visual Studio:\n%1").arg(folder));
    } else {
        ShellPrompts::current().warning(this, QStringLiteral("未找到"),
                                        QStringLiteral("未检测到系统安装的 Visual Studio 2019/2022。\n\n请确保已安装 Visual Studio "
                                                       "并包含 C++ 桌面开发 组件。"));
    }
    // Refreshed after either outcome, since a compiler may have been installed while the dialog
    // was open.
    updateCompilerStatus();
}

void SettingsDialog::storeAssociations(bool source, bool ui, bool project)
{
    NQ::Settings::write(*m_settings, NQ::Settings::assocNc, source);
    NQ::Settings::write(*m_settings, NQ::Settings::assocNui, ui);
    NQ::Settings::write(*m_settings, NQ::Settings::assocNqproj, project);
    // Written out straight away: the system's associations have already changed by now, and
    // closing the dialog with cancel must not leave the flags telling something else.
    m_settings->sync();
}

void SettingsDialog::applyFileAssociations()
{
    const QList<QCheckBox *> checks = associationChecks();
    QList<bool> checked;
    // One entry for each type, ticked or not, so that an index means the same type in all the
    // lists below.
    for (QCheckBox *check : checks)
        checked.append(check->isChecked());
    if (!checked.contains(true)) {
        ShellPrompts::current().warning(this, QStringLiteral("提示"), QStringLiteral("请至少选择一种文件类型进行关联。"));
        return;
    }
    // In the same order as the checks and FileAssociations::fileTypes(). With the first and third
    // box ticked, checked is {true, false, true} and the question names .nc and .nqproj.
    const char *const confirmationLines[] = {"• .nc 代码文件\n", "• .nui 界面文件\n", "• .nqproj 项目文件\n"};
    QString question = QStringLiteral("将要关联以下文件类型：\n\n");
    QStringList icons;
    const QString exePath = QCoreApplication::applicationFilePath();
    for (int i = 0; i < checked.size(); ++i) {
        if (checked.at(i))
            question += QString::fromUtf8(confirmationLines[i]);
        // Unticked types get an entry too; skipping them would shift the later icons to the wrong
        // type.
        icons.append(FileAssociations::findAssociationIcon(QFileInfo(exePath).absolutePath(),
                                                           QLatin1String(FileAssociations::fileTypes().at(i).iconFile)));
    }
    question += QStringLiteral("\n关联后双击文件即可直接打开。\n\n是否继续？");
    // The last argument is false here, while the update offer passes true; nothing is changed in
    // the system unless the user agrees.
    if (!ShellPrompts::current().ask(this, QStringLiteral("文件关联"), question, false))
        return;
    const FileAssociations::Result result = FileAssociations::registerTypes(exePath, checked, icons);
    if (!result.ok) {
        ShellPrompts::current().warning(this, QStringLiteral("失败"),
                                        QStringLiteral("无法应用文件关联。\n\n%1").arg(result.error));
        return;
    }
    // Reached only after a successful registration, so a failure leaves the stored flags as they
    // were.
    storeAssociations(checked.at(0), checked.at(1), checked.at(2));
#ifdef Q_OS_WIN
    const QString done = QStringLiteral(
        "文件关联已成功应用！\n\n若 .nc 或 .nui 仍未关联，请：\n右键该类型文件 → 打开方式 → 选择 Narvodesk → 勾选「始终使用此应用打开」\n\n"
        "若图标未更新：任务管理器 → 重启「Windows 资源管理器」");
#else
    const QString done = QStringLiteral("文件关联已成功应用！\n\n若文件管理器仍未关联，请：\n右键该类型文件 → 打开方式 → 选择 Narvodesk");
#endif
    ShellPrompts::current().information(this, QStringLiteral("成功"), done);
}

void SettingsDialog::removeFileAssociations()
{
    if (!ShellPrompts::current().ask(this, QStringLiteral("取消文件关联"),
                                     QStringLiteral("将要取消所有 Narvodesk 的文件关联。\n\n是否继续？"), false))
        return;
    const FileAssociations::Result result = FileAssociations::unregisterTypes();
    // After a failure both the flags and the boxes keep their state, so the user can try again.
    if (!result.ok) {
        ShellPrompts::current().warning(this, QStringLiteral("失败"),
                                        QStringLiteral("无法取消文件关联。\n\n%1").arg(result.error));
        return;
    }
    storeAssociations(false, false, false);
    // The boxes have to follow the flags: the next save writes their state, and ticks left over
    // would store the removed associations as present again.
    for (QCheckBox *check : associationChecks())
        check->setChecked(false);
#ifdef Q_OS_WIN
    const QString done = QStringLiteral(
        "文件关联已取消！\n\n注意：HKEY_CLASSES_ROOT 下的残留需要\n以管理员身份运行 tools/cleanup_registry.reg 清理。");
#else
    const QString done = QStringLiteral("文件关联已取消！");
#endif
    ShellPrompts::current().information(this, QStringLiteral("成功"), done);
}
