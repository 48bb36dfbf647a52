#pragma once

#include "ProjectInfo.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The settings of one project: the target platform (shown only; the tool bar chooses it), the
// Unicode switch, and the five texts of program information that builds write into the
// executable's version information. The texts live in the settings group "ProjectSettings/" +
// the project's name; nothing is written until the dialog is accepted.
class ProjectSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // platformText: what the tool bar's platform selector shows, empty when there is none.
    ProjectSettingsDialog(const NQ::ProjectInfo &project, const QString &platformText, QWidget *parent = nullptr);

    // The project with the dialog's version and Unicode switch.
    NQ::ProjectInfo editedProject() const;
    // Writes the five texts, as they stand, into the project's settings group.
    void storeProgramInformation() const;

    QLineEdit *field(const QString &key) const;
    QCheckBox *unicodeCheck() const { return m_unicodeCheck; }

private:
    NQ::ProjectInfo m_project;
    QCheckBox *m_unicodeCheck = nullptr;
    QList<QPair<QString, QLineEdit *>> m_fields;
};
