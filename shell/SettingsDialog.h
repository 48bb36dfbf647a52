#pragma once

#include "CompilerStatus.h"
#include "SettingsDialogBase.h"
#include "SyntaxColors.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSettings;
class QSpinBox;
class QStackedWidget;

// The environment's preferences: a category list and four pages (editor, colour scheme,
// compiler, general) over the store "Narvodesk"/"ZE ZIZ". Read once when built; "确定" and "应用"
// store every page and announce it through settingsChanged and colorsChanged, "取消" stores
// nothing. The main window makes it once and keeps it.
class SettingsDialog : public SettingsDialogBase
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget *parent);

    SyntaxColors colors() const override { return m_colors; }

    // The compiler a first start chooses: MSVC where its driver can run (Windows), else MinGW.
    static QString hostDefaultCompiler();

    QListWidget *categoryList() const { return m_categoryList; }
    QStackedWidget *pages() const { return m_pages; }
    QFontComboBox *fontCombo() const { return m_fontCombo; }
    QSpinBox *fontSizeSpin() const { return m_fontSizeSpin; }
    QSpinBox *tabWidthSpin() const { return m_tabWidthSpin; }
    QCheckBox *fuzzyMatchCheck() const { return m_fuzzyMatchCheck; }
    QCheckBox *eventCommentsCheck() const { return m_eventCommentsCheck; }
    QComboBox *schemeCombo() const { return m_schemeCombo; }
    QComboBox *defaultSchemeCombo() const { return m_defaultSchemeCombo; }
    QComboBox *compilerCombo() const { return m_compilerCombo; }
    QLineEdit *msvcPathEdit() const { return m_msvcPathEdit; }
    QLabel *msvcPathHintLabel() const { return m_msvcPathHintLabel; }
    QLabel *compilerStatusLabel() const { return m_compilerStatusLabel; }
    QPushButton *detectButton() const { return m_detectButton; }
    QPushButton *applyAssociationButton() const { return m_applyAssocButton; }
    QPushButton *removeAssociationButton() const { return m_removeAssocButton; }
    // Where the compiler page looks: the existence test for files and the application folder
    // (tests give their own); the status is worked out again at once.
    void setCompilerProbe(CompilerStatus::FileProbe exists, const QString &applicationFolder);
    QCheckBox *chineseErrorCheck() const { return m_chineseErrorCheck; }
    QCheckBox *autoSaveCheck() const { return m_autoSaveCheck; }
    QSpinBox *autoSaveIntervalSpin() const { return m_autoSaveIntervalSpin; }
    QCheckBox *logErrorsCheck() const { return m_logErrorsCheck; }
    QList<QCheckBox *> associationChecks() const { return {m_assocSourceCheck, m_assocUiCheck, m_assocProjectCheck}; }
    // The check boxes that no setting stands behind.
    QList<QCheckBox *> inertChecks() const;

signals:
    void themeChanged(QString themeName);
    void fontChanged(QFont font);

public slots:
    // False when the settings file could not be written (a box said why).
    bool onApply();
    void onOK();
    void onCancel();
    void onFontChanged();
    void onThemeChanged(QString theme);
    void onColorSchemeChanged(int index);
    void onColorButtonClicked();
    void onSetDefaultScheme();
    void onBrowseMSVC();
    void applyFileAssociations();
    void removeFileAssociations();

private:
    void setupUi();
    void createEditorPage();
    void createColorPage();
    void createCompilerPage();
    void createGeneralPage();
    void applyStyles();
    void updateColorButtons();
    void updateMsvcPathHint();
    void updateCompilerStatus();
    void detectVisualStudio();
    void storeAssociations(bool source, bool ui, bool project);
    void loadSettings();
    void saveSettings();
    static QPushButton *createColorButton(const QColor &color);
    // A check box that no setting stands behind yet: shown with its fixed state, disabled.
    QCheckBox *inertCheck(const QString &text, bool checked);

    QSettings *m_settings = nullptr;
    QListWidget *m_categoryList = nullptr;
    QStackedWidget *m_pages = nullptr;
    SyntaxColors m_colors;
    QFontComboBox *m_fontCombo = nullptr;
    QSpinBox *m_fontSizeSpin = nullptr;
    QSpinBox *m_tabWidthSpin = nullptr;
    QCheckBox *m_useSpacesCheck = nullptr;
    QCheckBox *m_autoIndentCheck = nullptr;
    QCheckBox *m_showLineNumbersCheck = nullptr;
    QCheckBox *m_highlightLineCheck = nullptr;
    QCheckBox *m_bracketHighlightCheck = nullptr;
    QCheckBox *m_autoCloseBracketsCheck = nullptr;
    QCheckBox *m_completionCheck = nullptr;
    QCheckBox *m_fuzzyMatchCheck = nullptr;
    QCheckBox *m_showWhitespaceCheck = nullptr;
    QCheckBox *m_wordWrapCheck = nullptr;
    QCheckBox *m_eventCommentsCheck = nullptr;
    QComboBox *m_schemeCombo = nullptr;
    QComboBox *m_defaultSchemeCombo = nullptr;
    QPushButton *m_setDefaultButton = nullptr;
    QList<QPushButton *> m_colorButtons;
    QLineEdit *m_msvcPathEdit = nullptr;
    QComboBox *m_compilerCombo = nullptr;
    QCheckBox *m_showWarningsCheck = nullptr;
    QCheckBox *m_optimizeCheck = nullptr;
    QCheckBox *m_chineseErrorCheck = nullptr;
    QLabel *m_msvcPathHintLabel = nullptr;
    QLabel *m_compilerStatusLabel = nullptr;
    QPushButton *m_detectButton = nullptr;
    QPushButton *m_applyAssocButton = nullptr;
    QPushButton *m_removeAssocButton = nullptr;
    CompilerStatus::FileProbe m_fileProbe;
    QString m_applicationFolder;
    QCheckBox *m_autoSaveCheck = nullptr;
    QSpinBox *m_autoSaveIntervalSpin = nullptr;
    QCheckBox *m_backupCheck = nullptr;
    QCheckBox *m_restoreLayoutCheck = nullptr;
    QCheckBox *m_reopenFilesCheck = nullptr;
    QCheckBox *m_logErrorsCheck = nullptr;
    QCheckBox *m_assocSourceCheck = nullptr;
    QCheckBox *m_assocUiCheck = nullptr;
    QCheckBox *m_assocProjectCheck = nullptr;
    QList<QCheckBox *> m_inertChecks;
};
