#pragma once

#include "NQWinComponentWidget.h"
#include "NQWinPanelRows.h"

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <functional>

class NQWinDesignCanvas;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QGroupBox;
class QScrollArea;

// The property panel of the self-drawn designer. It shows the item it is bound to, one row per
// property its kind has, and turns every edit into one undo command on the canvas. Its rows, the
// defaults of their reset buttons, the order of a refresh and of the commit before a save are the
// tables of NQWinPanelRows.h; each slot below is the commit of its row.
class NQWinPropertyPanel : public QWidget
{
    Q_OBJECT

public:
    explicit NQWinPropertyPanel(NQWinDesignCanvas *canvas, QWidget *parent = nullptr);
    ~NQWinPropertyPanel() override;

    void setTarget(NQWinComponentWidget *item);
    void clearTarget();
    NQWinComponentWidget *target() const { return m_target; }
    void refreshFromTarget();
    void setBlocked(bool blocked) { m_blocked = blocked; }
    void updateRowVisibility();
    // Commits every editor a save depends on into the bound item, each change its own command.
    void syncToTarget();

    // The editor of a row by its key ("_type", "_id", "x", "fontSize", ...); null for none.
    QWidget *editorFor(const QString &key) const;
    // The label and the container of a row (the editor itself where it has no container).
    QLabel *rowLabel(const QString &key) const;
    QWidget *rowWidget(const QString &key) const;
    // The row's reset button "默认"; null where it has none.
    QPushButton *resetButton(const QString &key) const;
    QGroupBox *groupBox(NQWinPanel::Group group) const { return m_groups.value(group); }
    QLabel *hintLabel() const { return m_hintLabel; }
    QScrollArea *editorArea() const { return m_editorArea; }

    static int parseClampedInt(const QString &text, int minimum, int maximum, bool *ok);
    static QVariant defaultValueFor(int kind, const QString &key);
    static QList<QColor> presetColors();
    static QStringList preferredFontFamilies();
    static QStringList fontFamilyList();
    // The colour picker: the preset swatches and "其他颜色…"; an invalid colour when cancelled.
    static QColor chooseColor(QWidget *parent, const QColor &initial);
    // The picker's dialog, not run: a click on a swatch or an accepted "其他颜色…" stores the
    // colour in *chosen and accepts the dialog.
    static QDialog *createColorDialog(QWidget *parent, const QColor &initial, QColor *chosen);
    // Replaceable for tests and tools; null restores the default.
    using ColorChooser = std::function<QColor(QWidget *parent, const QColor &initial)>;
    static void setColorChooser(ColorChooser chooser);
    // What "其他颜色…" runs: by default a QColorDialog without alpha, not the native one.
    static void setOtherColorChooser(ColorChooser chooser);

    void pickColor(QLineEdit *edit, const QString &key);
    void resetPropertyToDefault(const QString &key);
    void resetComboToDefault(const QString &key, QComboBox *combo);
    static void applyGeometryEdits(NQWinDesignCanvas *canvas, NQWinComponentWidget *item, QLineEdit *x, QLineEdit *y,
                                   QLineEdit *width, QLineEdit *height);

private slots:
    void onGeomLineFinished();
    void onIdEditingFinished();
    void onNameEditingFinished();
    void onTextEditingFinished();
    void onColorLineFinished();
    void onCornerLineFinished();
    void onFontSizeLineFinished();
    void onAlignmentChanged(int index);
    void onVerticalAlignChanged(int index);
    void onPlaceholderEditingFinished();
    void onPasswordToggled(bool checked);
    void onBtnTextAlignChanged(int index);
    void onButtonTypeChanged(int index);
    void onIsDefaultToggled(bool checked);
    void onButtonNoteFinished();
    void onDropDownMenuFinished();
    void onButtonIconFinished();
    void onTabOrderFinished();
    void onVisibleToggled(bool checked);
    void onEnabledToggled(bool checked);
    void onTooltipFinished();
    void onCtlCheckedToggled(bool checked);
    void onChkAlignChanged(int index);
    void onThreeStateCtlToggled(bool checked);
    void onChkStateChanged(int index);
    void onRadioGroupFinished();
    void onBorderStyleChanged(int index);
    void onWordWrapToggled(bool checked);
    void onEllipsisToggled(bool checked);
    void onLabelBorderColorLineFinished();
    void onBorderWidthLineFinished();
    void onBorderRadiusLineFinished();
    void onPaddingLineFinished();
    void onFontNameChanged();
    void onFontBoldToggled(bool checked);
    void onFontItalicToggled(bool checked);
    void onMaxLengthLineFinished();
    void onReadOnlyToggled(bool checked);
    void onScrollBarsChanged(int index);
    void onCueBannerFocusedToggled(bool checked);
    void onPasswordCharFinished();
    void onCueBannerFinished();
    void onGradientPresetChanged(int index);
    void onBackColor2LineFinished();
    void onGradientDirChanged(int index);
    void onBackImageFinished();
    void onBorderSidesChanged(int index);
    void onFontUnderlineToggled(bool checked);
    void onFontStrikeoutToggled(bool checked);
    void onTextShadowToggled(bool checked);
    void onTextShadowColorLineFinished();
    void onShadowOffXLineFinished();
    void onShadowOffYLineFinished();
    void onShadowBlurLineFinished();
    void onTextStrokeToggled(bool checked);
    void onStrokeColorLineFinished();
    void onStrokeWidthLineFinished();
    void onTextGlowToggled(bool checked);
    void onGlowColorLineFinished();
    void onGlowSizeLineFinished();
    void onText3DToggled(bool checked);
    void onText3DDepthLineFinished();

private:
    struct RowWidgets
    {
        QLabel *label = nullptr;
        QWidget *editor = nullptr;
        QWidget *container = nullptr;
        QPushButton *reset = nullptr;
    };

    void buildRows(QWidget *content);
    QWidget *makeColorRow(QLineEdit *edit, const QString &key);
    QWidget *makeResetRow(QWidget *editor, const QString &key, bool withReset);
    void connectRow(int index);
    QLineEdit *lineEdit(const QString &key) const;
    QComboBox *comboBox(const QString &key) const;
    QCheckBox *checkBox(const QString &key) const;
    bool ready() const;

    // The commits: of a row's editor into an item (the bound item when null).
    void commitRow(const QString &key, NQWinComponentWidget *item = nullptr);
    void commitChoiceRow(const QString &key, int index, NQWinComponentWidget *item = nullptr);
    void commitLineEditText(const QString &key, QLineEdit *edit, const QString &current, NQWinComponentWidget *item);
    void commitLineEditInt(const QString &key, QLineEdit *edit, int current, int minimum, int maximum,
                           NQWinComponentWidget *item);
    void commitCheckBox(NQWinComponentWidget *item, const QString &key, QCheckBox *box, bool missing = false);
    void commitIdentity(const QString &key, NQWinComponentWidget *item);
    void commitMaxLength(NQWinComponentWidget *item);
    void commitTabOrder(NQWinComponentWidget *item);
    void commitFontName(NQWinComponentWidget *item);
    void resetPosition(bool horizontal);
    static bool applyGeometry(NQWinDesignCanvas *canvas, NQWinComponentWidget *item, QLineEdit *x, QLineEdit *y,
                              QLineEdit *width, QLineEdit *height, const std::function<void()> &afterFit);

    NQWinDesignCanvas *m_canvas;
    QPointer<NQWinComponentWidget> m_target;
    bool m_blocked = false;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_hintLabel = nullptr;
    QScrollArea *m_editorArea = nullptr;
    QVector<RowWidgets> m_rows;
    QVector<QGroupBox *> m_groups;
};
