/*
 * Shows a project's Unicode switch and program texts in a form and hands the edited values back on
 * request. The constructor copies the project, fills the fields from the stored settings or else
 * from the project, and remembers each settings key with its line edit. The buttons only end the
 * dialog. It is up to the caller to fetch the changed copy with editedProject and to save the
 * texts with storeProgramInformation.
 */
#include "ProjectSettingsDialog.h"

#include "CustomGroupBox.h"
#include "DarkStyle.h"
#include "SettingsKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

ProjectSettingsDialog::ProjectSettingsDialog(const NQ::ProjectInfo &project, const QString &platformText,
                                             QWidget *parent)
    : QDialog(parent), m_project(project)
{
    setWindowTitle(QStringLiteral("项目设置 - ") + project.name);
    QIcon icon = parent ? parent->windowIcon() : QIcon();
    if (icon.isNull())
        icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/icons/nq_ide.png"));
    setWindowIcon(icon);
    setMinimumSize(500, 400);
    setStyleSheet(DarkStyle::plainDialog());

    auto *layout = new QVBoxLayout(this);
    CustomGroupBox *buildBox = CustomGroupBox::dark(QStringLiteral("编译设置"));
    auto *buildForm = new QFormLayout(buildBox);
    buildForm->addRow(QStringLiteral("目标平台:"),
                      new QLabel(QStringLiteral("当前: %1（请在工具栏「平台」下拉框修改）")
                                     .arg(platformText.isEmpty() ? QStringLiteral("x64 (64位)") : platformText)));
    m_unicodeCheck = new QCheckBox(QStringLiteral("使用 Unicode 字符集"));
    m_unicodeCheck->setChecked(project.unicode);
    buildForm->addRow(m_unicodeCheck);
    layout->addWidget(buildBox);

    CustomGroupBox *infoBox = CustomGroupBox::dark(QStringLiteral("程序信息（写入可执行文件）"));
    auto *infoForm = new QFormLayout(infoBox);
    QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
    // The group depends on the project's name, and storeProgramInformation must open the same one;
    // projects of equal name share their texts.
    store.beginGroup(NQ::Settings::programInformationGroup(project.name));
    const struct
    {
        QString key;
        const char *label;
        QString fallback;
    } rows[] = {
        {NQ::Settings::programVersion(),
         "版本:", project.version.isEmpty() ? QStringLiteral("1.0.0") : project.version},
        {NQ::Settings::productName(), "产品名称:", project.name},
        {NQ::Settings::fileDescription(), "文件说明:", project.description},
        {NQ::Settings::companyName(), "公司名称:", project.author},
        {NQ::Settings::copyright(), "版权信息:", QStringLiteral("Copyright © 2025")},
    };
    for (const auto &row : rows) {
        const QString &key = row.key;
        // A stored text wins over the project's own value: with 1.5 stored and 2.0 in the project,
        // the field shows 1.5.
        auto *edit = new QLineEdit(store.value(key, row.fallback).toString());
        infoForm->addRow(QString::fromUtf8(row.label), edit);
        // Non-owning pointers: the form's parent widget owns the edits, which live as long as the
        // dialog.
        m_fields.append({key, edit});
    }
    layout->addWidget(infoBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Gives null for a key that has no row in the constructor's table.
QLineEdit *ProjectSettingsDialog::field(const QString &key) const
{
    for (const auto &entry : m_fields) {
        if (entry.first == key)
            return entry.second;
    }
    return nullptr;
}

NQ::ProjectInfo ProjectSettingsDialog::editedProject() const
{
    NQ::ProjectInfo project = m_project;
    // Used without a null check, which relies on the constructor always adding the version row.
    // Description and author keep their old values in the copy; their edited texts go only to the
    // settings.
    project.version = field(NQ::Settings::programVersion())->text();
    project.unicode = m_unicodeCheck->isChecked();
    return project;
}

void ProjectSettingsDialog::storeProgramInformation() const
{
    QSettings store(NQ::Settings::organisation(), NQ::Settings::application());
    store.beginGroup(NQ::Settings::programInformationGroup(m_project.name));
    // Empty texts are written too, and the version is among them, so it is kept both here and in
    // the edited project.
    for (const auto &entry : m_fields)
        store.setValue(entry.first, entry.second->text());
}
