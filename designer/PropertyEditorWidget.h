/*
 * Gives a property row its input widget behind one common interface, so the panel can fill and
 * read rows without knowing which kind it holds. createPropertyEditor picks a subclass from the
 * descriptor's type; from then on values go in through setValue and come out through value() or
 * the valueChanged signal. The subclasses wrap one or more Qt inputs, take their changes in
 * private slots, and send the new value on with report(). State is split in two: the descriptor in
 * the base, the inputs and cached values in the subclass.
 */
#pragma once

#include "PropertyDescriptor.h"

#include <QColor>
#include <QFont>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The editor of one property row: shows a value, lets the user change it and reports every change
// with valueChanged(descriptor name, new value). It never touches the component; the panel puts
// values in and applies what comes out. Every kind but Font also reports a value that setValue
// changed; block the editor's signals to fill it silently.
class PropertyEditorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PropertyEditorWidget(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    // The reference points into this editor, so it is valid only while the editor lives.
    const PropertyDescriptor &descriptor() const { return m_descriptor; }

    // The base stores no value, so a new kind has to implement this and the two setters below;
    // until then its class stays abstract.
    virtual QVariant value() const = 0;
    virtual void setValue(const QVariant &value) = 0;
    virtual void setReadOnly(bool readOnly) = 0;

signals:
    // Carries the property name along with the value, so one slot can serve many rows without
    // asking which editor sent it.
    void valueChanged(const QString &propertyName, const QVariant &value);

protected:
    void report(const QVariant &value) { emit valueChanged(m_descriptor.name, value); }

    // Held by value, so the editor does not depend on the lifetime of the descriptor passed to the
    // constructor.
    PropertyDescriptor m_descriptor;
};

// The editor kind the descriptor's type asks for, without parent; never null.
PropertyEditorWidget *createPropertyEditor(const PropertyDescriptor &descriptor);

class StringPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit StringPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

    // Reports the text only when editing finishes (Enter or focus leaving) and the text differs
    // from what was last reported or set, instead of at every change.
    void setReportOnEditingFinished(bool on);

private slots:
    void onTextChanged(const QString &text);
    // Enter and a later loss of focus can both end the same edit; the comparison with
    // m_reportedText keeps the second from reporting again. After typing abc and Enter, leaving
    // the field with abc still in it reports nothing.
    void onEditingFinished();

private:
    QLineEdit *m_lineEdit;
    bool m_reportOnEditingFinished = false;
    // The text onEditingFinished compares with. It has to follow setValue as well as the reports,
    // or a value filled in by the panel would count as the user's edit once focus leaves.
    QString m_reportedText;
};

// The number is edited as text, so the field can pass through states that are no number yet, such
// as an empty field or a lone minus sign.
class IntPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit IntPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

private slots:
    void onTextChanged(const QString &text);

private:
    QLineEdit *m_lineEdit;
};

class FloatPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit FloatPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

private slots:
    void onTextChanged(const QString &text);

private:
    QLineEdit *m_lineEdit;
};

class BoolPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit BoolPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

private slots:
    // The state is a Qt::CheckState, so a checked box arrives as 2, not 1; code here must not
    // compare it with 1.
    void onStateChanged(int state);

private:
    QCheckBox *m_checkBox;
};

class EnumPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit EnumPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

private slots:
    // QComboBox sends -1 when no entry is current, for instance after its list was cleared, so the
    // index is not necessarily a position in the list.
    void onCurrentIndexChanged(int index);

private:
    QComboBox *m_comboBox;
};

class ColorPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit ColorPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

private slots:
    void onButtonClicked();
    void onTextChanged(const QString &text);
    void onClearClicked();

private:
    void updateSwatch();

    QLineEdit *m_lineEdit;
    QPushButton *m_swatchButton;
    QPushButton *m_clearButton;
    // A default-constructed QColor is invalid, which is different from black, so "no colour" can
    // be told apart from a chosen one.
    QColor m_color;
};

class FontPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit FontPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

private slots:
    void onButtonClicked();

private:
    void updateSummary();

    QLabel *m_summaryLabel;
    QPushButton *m_button;
    // Starts as the application's default font, which is what a default-constructed QFont holds.
    QFont m_font;
};

class FontNamePropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit FontNamePropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

private slots:
    void onButtonClicked();
    void onTextChanged(const QString &text);

private:
    QLineEdit *m_lineEdit;
    QPushButton *m_button;
    QString m_family;
};

class FontSizePropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit FontSizePropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

private slots:
    void onValueChanged(const QString &text);

private:
    QComboBox *m_comboBox;
};

// Two fields make up one property value. Each slot receives the text of one field only, so the
// whole size needs the other field as well: a width changed to 120 beside a height of 30 is the
// value 120 by 30.
class SizePropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit SizePropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

private slots:
    void onWidthChanged(const QString &text);
    void onHeightChanged(const QString &text);

private:
    QLineEdit *m_widthEdit;
    QLineEdit *m_heightEdit;
};

class PointPropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit PointPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

private slots:
    void onXChanged(const QString &text);
    void onYChanged(const QString &text);

private:
    QLineEdit *m_xEdit;
    QLineEdit *m_yEdit;
};

// There is no separate member for the path: a typed, browsed or cleared path has its one place in
// m_lineEdit.
class FilePropertyEditor : public PropertyEditorWidget
{
    Q_OBJECT

public:
    explicit FilePropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setReadOnly(bool readOnly) override;

private slots:
    void onTextChanged(const QString &text);
    void onBrowseClicked();
    void onClearClicked();

private:
    QLineEdit *m_lineEdit;
    QPushButton *m_browseButton;
    QPushButton *m_clearButton;
    QString m_filter;
};
