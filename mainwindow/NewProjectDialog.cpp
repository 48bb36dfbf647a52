/*
 * Collects the kind, window type, name, location and platform of a new project and gathers the
 * answers in m_projectInfo. setupUi builds the widgets and connects them; from then on each edit
 * of the name or location refreshes the preview and decides whether the create button is enabled.
 * Clicking a kind tile sets the flags that determine whether the project gets a folder of its own.
 * Creating, by button or by Return in a text field, runs through onCreateClicked, which fills
 * m_projectInfo before accepting, so the result is to be read after acceptance.
 */
#include "NewProjectDialog.h"

#include "DarkStyle.h"
#include "SettingsKeys.h"
#include "WindowKind.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// One row for each tile. The id becomes the button's id in the group and is what
// onTemplateButtonClicked compares, so ids must be unique. Id 0 has to exist, because setupUi
// checks that button without a null test. Row and column are the tile's cell in the grid.
const struct
{
    int id;
    const char *title;
    const char *toolTip;
    const char *icon;
    int row;
    int column;
} projectKinds[] = {
    {0, "图形界面应用", "创建带有窗口界面的应用程序", ":/icons/project_gui.svg", 0, 0},
    {1, "空项目", "创建一个空的项目框架", ":/icons/project_empty.svg", 0, 1},
    {2, "控制台应用", "创建命令行控制台程序", ":/icons/project_console.svg", 1, 0},
    {3, "单文件 (.nq)", "创建单个脚本文件", ":/icons/project_single.svg", 1, 1},
};
// These two must match the ids in the table above; changing a number there alone would give the
// wrong kind its special treatment.
const int consoleKind = 2;
const int singleFileKind = 3;

// Returning the object directly depends on the guaranteed elision of C++17, since a QSettings can
// be neither copied nor moved.
QSettings store()
{
    return QSettings(NQ::Settings::organisation(), NQ::Settings::application());
}

} // namespace

NewProjectDialog::NewProjectDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("新建项目"));
    setMinimumSize(480, 420);
    setMaximumSize(560, 500);
    setupUi();
}

NewProjectDialog::~NewProjectDialog() = default;

void NewProjectDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(16, 16, 16, 16);

    auto *kindLabel = new QLabel(QStringLiteral("选择项目类型:"));
    kindLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13px;"));
    layout->addWidget(kindLabel);

    m_kindPanel = new QWidget;
    m_kindPanel->setMinimumHeight(180);
    auto *grid = new QGridLayout(m_kindPanel);
    grid->setSpacing(12);
    grid->setContentsMargins(8, 8, 8, 8);
    m_kindGroup = new QButtonGroup(this);
    m_kindGroup->setExclusive(true);
    for (const auto &kind : projectKinds) {
        QPushButton *button = createKindButton(QString::fromUtf8(kind.title), QString::fromUtf8(kind.icon),
                                               QString::fromUtf8(kind.toolTip));
        grid->addWidget(button, kind.row, kind.column);
        m_kindGroup->addButton(button, kind.id);
    }
    // Checking a button in code does not emit buttonClicked, so onTemplateButtonClicked does not
    // run here. The window type row is visible from the start, as it should be for kind 0.
    m_kindGroup->button(0)->setChecked(true);
    layout->addWidget(m_kindPanel);

    m_windowTypeRow = new QWidget;
    auto *typeLayout = new QHBoxLayout(m_windowTypeRow);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->addWidget(new QLabel(QStringLiteral("界面类型:")));
    m_windowTypeCombo = new QComboBox;
    for (const NQ::WindowKindTraits *type : NQ::windowKinds()) {
        // A window kind with an empty title is not offered. Only the first character is looked at,
        // so the title itself must not be null.
        if (!*type->title)
            continue;
        // The title is what the user sees; the text kept as item data is what onCreateClicked
        // stores as the project's uiBackend.
        m_windowTypeCombo->addItem(QString::fromUtf8(type->title), QString::fromUtf8(type->text));
        if (type->toolTip)
            m_windowTypeCombo->setItemData(m_windowTypeCombo->count() - 1, QString::fromUtf8(type->toolTip),
                                           Qt::ToolTipRole);
    }
    m_windowTypeCombo->setCurrentIndex(0);
    typeLayout->addWidget(m_windowTypeCombo);
    typeLayout->addStretch();
    layout->addWidget(m_windowTypeRow);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("项目名称:")));
    m_nameEdit = new QLineEdit(QStringLiteral("MyProject"));
    nameRow->addWidget(m_nameEdit);
    layout->addLayout(nameRow);

    auto *locationRow = new QHBoxLayout;
    locationRow->addWidget(new QLabel(QStringLiteral("位置:")));
    m_locationEdit = new QLineEdit(NQ::Settings::read(store(), NQ::Settings::projectDefaultPath).toString());
    locationRow->addWidget(m_locationEdit);
    m_browseButton = new QPushButton(QStringLiteral("浏览..."));
    locationRow->addWidget(m_browseButton);
    layout->addLayout(locationRow);

    // Takes effect only in onCreateClicked; cancelling leaves the stored default as it was.
    m_setDefaultCheck = new QCheckBox(QStringLiteral("设为默认路径"));
    layout->addWidget(m_setDefaultCheck);

    m_previewLabel = new QLabel;
    m_previewLabel->setStyleSheet(DarkStyle::note(11));
    layout->addWidget(m_previewLabel);

    auto *platformRow = new QHBoxLayout;
    platformRow->addWidget(new QLabel(QStringLiteral("平台:")));
    m_platformCombo = new QComboBox;
    m_platformCombo->addItems({QStringLiteral("x64"), QStringLiteral("x86")});
    m_platformCombo->setCurrentIndex(0);
    platformRow->addWidget(m_platformCombo);
    platformRow->addStretch();
    layout->addLayout(platformRow);
    layout->addStretch();

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_createButton = new QPushButton(QStringLiteral("创建"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"));
    for (QPushButton *button : {m_createButton, m_cancelButton}) {
        button->setMinimumWidth(80);
        // Return is handled by keyPressEvent alone, so that it accepts once.
        button->setAutoDefault(false);
        buttonRow->addWidget(button);
    }
    layout->addLayout(buttonRow);

    connect(m_browseButton, &QPushButton::clicked, this, &NewProjectDialog::onBrowseLocation);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &NewProjectDialog::onNameChanged);
    connect(m_locationEdit, &QLineEdit::textChanged, this, &NewProjectDialog::onLocationChanged);
    connect(m_createButton, &QPushButton::clicked, this, &NewProjectDialog::onCreateClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &NewProjectDialog::onCancelClicked);
    connect(m_kindGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &NewProjectDialog::onTemplateButtonClicked);
    connect(m_windowTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NewProjectDialog::onWindowTypeChanged);

    // The slots have not run for the initial texts, so the preview and the create button are
    // brought up to date once by hand.
    updateLocationPreview();
    validate();
}

// The tile has no text or icon of its own: two labels in a layout inside the button put the
// picture above the words. The layout makes the button their parent, so they are deleted with it.
QPushButton *NewProjectDialog::createKindButton(const QString &title, const QString &iconPath, const QString &toolTip)
{
    auto *button = new QPushButton;
    button->setCheckable(true);
    button->setMinimumSize(180, 80);
    button->setMaximumSize(220, 90);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    auto *inner = new QVBoxLayout(button);
    inner->setAlignment(Qt::AlignCenter);
    inner->setSpacing(6);
    inner->setContentsMargins(8, 8, 8, 8);
    auto *iconLabel = new QLabel;
    iconLabel->setPixmap(QIcon(iconPath).pixmap(48, 48));
    auto *titleLabel = new QLabel(title);
    titleLabel->setStyleSheet(QStringLiteral("font-size: 14px;"));
    for (QLabel *label : {iconLabel, titleLabel}) {
        label->setAlignment(Qt::AlignCenter);
        // Lets clicks on the picture or the title through to the button beneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(label);
    }
    button->setStyleSheet(DarkStyle::choiceTile());
    return button;
}

void NewProjectDialog::onTemplateButtonClicked(QAbstractButton *button)
{
    if (!button)
        return;
    const int id = m_kindGroup->id(button);
    m_singleFile = id == singleFileKind;
    m_console = id == consoleKind;
    // Only the graphical kind has a window type. Hiding the row also keeps its value out of the
    // project, as onCreateClicked checks whether the row is shown.
    m_windowTypeRow->setVisible(id == 0);
    // The kind changes the path: a single file gets no folder of its own.
    updateLocationPreview();
}

void NewProjectDialog::onWindowTypeChanged(int index)
{
    // The combo box reports -1 when nothing is selected, and there is no item data to look up
    // then.
    if (index < 0)
        return;
    if (NQ::windowKindTraits(m_windowTypeCombo->itemData(index).toString()).needsX64 && m_platformCombo->currentText() != QLatin1String("x64"))
        m_platformCombo->setCurrentText(QStringLiteral("x64"));
}

// With location D:/work and name Demo this shows D:/work/Demo, and for a single file just D:/work.
// onCreateClicked builds projectDir by the same rule, so the two have to change together.
void NewProjectDialog::updateLocationPreview()
{
    QString path = m_locationEdit->text();
    if (!m_singleFile)
        path += QLatin1Char('/') + m_nameEdit->text();
    m_previewLabel->setText(QStringLiteral("项目将创建于：%1").arg(path));
}

// Only emptiness is tested, and both fields have to be filled.
void NewProjectDialog::validate()
{
    m_createButton->setEnabled(!m_nameEdit->text().isEmpty() && !m_locationEdit->text().isEmpty());
}

void NewProjectDialog::onBrowseLocation()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("选择位置"), m_locationEdit->text(),
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled folder dialog returns an empty text, which must not wipe the location. Setting a
    // new one emits textChanged, so the preview and the button follow by themselves.
    if (!folder.isEmpty())
        m_locationEdit->setText(folder);
}

void NewProjectDialog::onNameChanged(QString)
{
    updateLocationPreview();
    validate();
}

void NewProjectDialog::onLocationChanged(QString)
{
    updateLocationPreview();
    validate();
}

void NewProjectDialog::onCreateClicked()
{
    const QString name = m_nameEdit->text();
    m_projectInfo.name = name;
    m_projectInfo.projectDir = m_locationEdit->text();
    if (!m_singleFile)
        m_projectInfo.projectDir += QLatin1Char('/') + name;
    m_projectInfo.targetPlatform = m_platformCombo->currentText();
    // isVisibleTo: the row counts as shown while the dialog itself is not on screen yet.
    if (m_windowTypeRow->isVisibleTo(this))
        m_projectInfo.uiBackend = m_windowTypeCombo->currentData().toString();
    // Runs after the name, folder, platform and window type are in place, so that it works on the
    // user's answers.
    NQ::applyNewProjectSettings(&m_projectInfo);
    if (m_setDefaultCheck->isChecked()) {
        QSettings settings = store();
        // Stores the location as typed, without the project's name: D:/work, not D:/work/Demo.
        // Otherwise the next project would be offered a place inside this one.
        NQ::Settings::write(settings, NQ::Settings::projectDefaultPath, m_locationEdit->text());
    }
    accept();
}

void NewProjectDialog::onCancelClicked()
{
    reject();
}

void NewProjectDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (m_nameEdit->hasFocus() || m_locationEdit->hasFocus())) {
        if (m_createButton->isEnabled())
            onCreateClicked();
        // Return ends here even when creating is not possible yet. Passed on, it could make
        // QDialog press whichever button is its default.
        return;
    }
    QDialog::keyPressEvent(event);
}
