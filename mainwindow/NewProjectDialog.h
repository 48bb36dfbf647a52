#pragma once

#include "ProjectInfo.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks what kind of project to make (a window program, an empty or console project, or a single
// ".nq" file), with which window type, under which name, where and for which platform, and hands
// back the filled record. It creates nothing on disk; the only thing it stores is the default
// location, when asked to.
class NewProjectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewProjectDialog(QWidget *parent = nullptr);
    ~NewProjectDialog() override;

    NQ::ProjectInfo projectInfo() const { return m_projectInfo; }
    bool isSingleFile() const { return m_singleFile; }
    // A console program: no window, its 主函数 prints to the console.
    bool isConsole() const { return m_console; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void onTemplateButtonClicked(QAbstractButton *button);
    void onBrowseLocation();
    void onNameChanged(QString name);
    void onLocationChanged(QString location);
    void onCreateClicked();
    void onCancelClicked();

private:
    void setupUi();
    QPushButton *createKindButton(const QString &title, const QString &iconPath, const QString &toolTip);
    void updateLocationPreview();
    void validate();
    void onWindowTypeChanged(int index);

    QWidget *m_kindPanel = nullptr;
    QButtonGroup *m_kindGroup = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_locationEdit = nullptr;
    QLabel *m_previewLabel = nullptr;
    QComboBox *m_platformCombo = nullptr;
    QCheckBox *m_setDefaultCheck = nullptr;
    QWidget *m_windowTypeRow = nullptr;
    QComboBox *m_windowTypeCombo = nullptr;
    QPushButton *m_browseButton = nullptr;
    QPushButton *m_createButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    NQ::ProjectInfo m_projectInfo;
    bool m_singleFile = false;
    bool m_console = false;
};
