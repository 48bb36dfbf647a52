/*
 * Builds the input widget behind each property row: createPropertyEditor picks a subclass from the
 * descriptor's type code, and the subclass wraps one or more Qt controls and turns their changes
 * into report() calls carrying a typed value. Constructors fill their controls before connecting
 * them, so creating an editor reports nothing. setValue drives the same controls and, in most
 * editors, sets off the same change signals as typing does. Code that only refreshes a row must
 * therefore block the editor's signals, as PropertyEditor::refreshRows does; the inner controls
 * still signal, so the editor's own state stays in step.
 */
#include "PropertyEditorWidget.h"

#include "DarkStyle.h"
#include "DesignerDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSize>

namespace {

// Shared by the int editor and both fields of the size and point editors, and negated for a
// point's lower bound. The float editor has its own 99999.0, which has to be changed separately.
const int kDefaultIntMaximum = 99999;
// Two dialog filters separated by ";;". The bytes hold non-ASCII text, so FilePropertyEditor
// decodes them with fromUtf8.
const char kFileFilter[] = "图标文件 (*.ico *.png *.jpg *.bmp);;所有文件 (*.*)";

// Every editor lays its widgets out in one row on itself, without margins; spacing < 0 keeps the
// style's default.
QHBoxLayout *rowLayout(QWidget *editor, int spacing = -1)
{
    auto *layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

// Buttons appear from left to right in the order of the calls. A button without a tooltip of its
// own shows the tip that createPropertyRow sets on the editor, if there is one.
QPushButton *addButton(QWidget *editor, QHBoxLayout *layout, const QString &text, int width, const QString &tooltip)
{
    auto *button = new QPushButton(text, editor);
    button->setFixedWidth(width);
    if (!tooltip.isEmpty())
        button->setToolTip(tooltip);
    layout->addWidget(button);
    return button;
}

// Six significant digits, not six decimals: 1234.5678 becomes "1234.57" and 0.00001 becomes
// "1e-05".
QString floatText(double value)
{
    return QString::number(value, 'g', 6);
}

// Only an invalid variant counts as "no bound". A bound of 0 or below is valid and is used as
// given.
int boundOr(const QVariant &bound, int fallback)
{
    return bound.isValid() ? bound.toInt() : fallback;
}

// The two fields of a size or point editor: "宽:" [field] "高:" [field].
void addPairField(QWidget *editor, QHBoxLayout *layout, const QString &label, QLineEdit *field, int minimum)
{
    layout->addWidget(new QLabel(label, editor));
    // The validator restricts typing only; setText bypasses it, so setValue can show a number
    // outside the range.
    field->setValidator(new QIntValidator(minimum, kDefaultIntMaximum, editor));
    layout->addWidget(field);
}

} // namespace

PropertyEditorWidget::PropertyEditorWidget(const PropertyDescriptor &descriptor, QWidget *parent)
    : QWidget(parent), m_descriptor(descriptor)
{
}

// No parent is passed, so the caller owns the editor until it goes into a layout on a widget, as
// createPropertyRow does.
PropertyEditorWidget *createPropertyEditor(const PropertyDescriptor &descriptor)
{
    switch (descriptor.type) {
    case PropertyType::Int:
        return new IntPropertyEditor(descriptor);
    case PropertyType::Float:
        return new FloatPropertyEditor(descriptor);
    case PropertyType::Bool:
        return new BoolPropertyEditor(descriptor);
    case PropertyType::Color:
        return new ColorPropertyEditor(descriptor);
    case PropertyType::Font:
        return new FontPropertyEditor(descriptor);
    case PropertyType::FontName:
        return new FontNamePropertyEditor(descriptor);
    case PropertyType::FontSize:
        return new FontSizePropertyEditor(descriptor);
    case PropertyType::Enum:
        return new EnumPropertyEditor(descriptor);
    case PropertyType::Size:
        return new SizePropertyEditor(descriptor);
    case PropertyType::Point:
        return new PointPropertyEditor(descriptor);
    case PropertyType::File:
        return new FilePropertyEditor(descriptor);
    // String has no case of its own and shares this branch with the unassigned codes, so a caller
    // gets an editor for every code.
    default:
        return new StringPropertyEditor(descriptor);
    }
}

// --- String

StringPropertyEditor::StringPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_lineEdit(new QLineEdit(descriptor.value.toString(), this))
{
    rowLayout(this)->addWidget(m_lineEdit);
    // The baseline for onEditingFinished: entering and leaving an untouched field must not count
    // as an edit.
    m_reportedText = m_lineEdit->text();
    connect(m_lineEdit, &QLineEdit::textChanged, this, &StringPropertyEditor::onTextChanged);
    connect(m_lineEdit, &QLineEdit::editingFinished, this, &StringPropertyEditor::onEditingFinished);
}

QVariant StringPropertyEditor::value() const
{
    return m_lineEdit->text();
}

void StringPropertyEditor::setValue(const QVariant &value)
{
    m_lineEdit->setText(value.toString());
    // Text set by code becomes the new baseline. If "b" is refused and showNameInRow puts "a"
    // back, leaving the field reports nothing, while typing "b" again is reported and checked
    // again.
    m_reportedText = m_lineEdit->text();
}

void StringPropertyEditor::setReadOnly(bool readOnly)
{
    m_lineEdit->setReadOnly(readOnly);
}

// Switches from a report per keystroke to one per finished edit. The current text becomes the
// baseline, so whatever was filled in or reported before the switch is not reported again.
void StringPropertyEditor::setReportOnEditingFinished(bool on)
{
    m_reportOnEditingFinished = on;
    m_reportedText = m_lineEdit->text();
}

// Leaves m_reportedText alone, because it is read only in the other mode and
// setReportOnEditingFinished takes a fresh baseline when that mode is turned on.
void StringPropertyEditor::onTextChanged(const QString &text)
{
    if (!m_reportOnEditingFinished)
        report(text);
}

// Both Return and losing the focus finish an edit, so pressing Return and then clicking elsewhere
// can lead here twice with the same text; the comparison lets only the first through.
void StringPropertyEditor::onEditingFinished()
{
    const QString text = m_lineEdit->text();
    if (!m_reportOnEditingFinished || text == m_reportedText)
        return;
    // Noted before reporting: a receiver that opens a dialog takes the focus away, and the second
    // editingFinished that causes must not report the same text again.
    m_reportedText = text;
    report(text);
}

// --- Int

IntPropertyEditor::IntPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_lineEdit(new QLineEdit(QString::number(descriptor.value.toInt()), this))
{
    // Each bound falls back separately: a descriptor with minimum -50 and no maximum accepts -50
    // to 99999.
    m_lineEdit->setValidator(
        new QIntValidator(boundOr(descriptor.minimum, 0), boundOr(descriptor.maximum, kDefaultIntMaximum), this));
    rowLayout(this)->addWidget(m_lineEdit);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &IntPropertyEditor::onTextChanged);
}

// Text that is not a number yet, such as an empty field or a lone minus sign, reads as 0.
QVariant IntPropertyEditor::value() const
{
    return m_lineEdit->text().toInt();
}

// Keeps whole numbers only: a position of 12.4 is shown as 12, and textChanged then reports that
// 12 unless the caller has blocked this editor's signals.
void IntPropertyEditor::setValue(const QVariant &value)
{
    m_lineEdit->setText(QString::number(value.toInt()));
}

void IntPropertyEditor::setReadOnly(bool readOnly)
{
    m_lineEdit->setReadOnly(readOnly);
}

// Runs on every change, half-typed numbers included: deleting "42" one digit at a time reports 4
// and then 0.
void IntPropertyEditor::onTextChanged(const QString &text)
{
    report(text.toInt());
}

// --- Float

FloatPropertyEditor::FloatPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_lineEdit(new QLineEdit(floatText(descriptor.value.toDouble()), this))
{
    const double minimum = descriptor.minimum.isValid() ? descriptor.minimum.toDouble() : 0.0;
    const double maximum = descriptor.maximum.isValid() ? descriptor.maximum.toDouble() : 99999.0;
    // The 6 limits the digits after the decimal point while typing, unlike the 6 in floatText,
    // which counts significant digits.
    m_lineEdit->setValidator(new QDoubleValidator(minimum, maximum, 6, this));
    rowLayout(this)->addWidget(m_lineEdit);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &FloatPropertyEditor::onTextChanged);
}

QVariant FloatPropertyEditor::value() const
{
    return m_lineEdit->text().toDouble();
}

// Display rounds the value: after setValue(1234.5678), value() returns 1234.57. The row then keeps
// differing from the component, so refreshRows fills it again on each refresh, and only its signal
// blocker keeps the rounded number from being written back.
void FloatPropertyEditor::setValue(const QVariant &value)
{
    m_lineEdit->setText(floatText(value.toDouble()));
}

void FloatPropertyEditor::setReadOnly(bool readOnly)
{
    m_lineEdit->setReadOnly(readOnly);
}

// An empty field is reported as 0.0.
void FloatPropertyEditor::onTextChanged(const QString &text)
{
    report(text.toDouble());
}

// --- Bool

BoolPropertyEditor::BoolPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_checkBox(new QCheckBox(this))
{
    m_checkBox->setChecked(descriptor.value.toBool());
    rowLayout(this)->addWidget(m_checkBox);
    connect(m_checkBox, &QCheckBox::stateChanged, this, &BoolPropertyEditor::onStateChanged);
}

QVariant BoolPropertyEditor::value() const
{
    return m_checkBox->isChecked();
}

void BoolPropertyEditor::setValue(const QVariant &value)
{
    m_checkBox->setChecked(value.toBool());
}

// A check box has no read-only mode, so it is disabled instead; the combo box editors do the same.
void BoolPropertyEditor::setReadOnly(bool readOnly)
{
    m_checkBox->setEnabled(!readOnly);
}

void BoolPropertyEditor::onStateChanged(int state)
{
    report(state == Qt::Checked);
}

// --- Enum

EnumPropertyEditor::EnumPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_comboBox(new QComboBox(this))
{
    // Adding items to an empty combo box selects the first one. This happens before the connection
    // below, so that automatic choice is not reported as an edit. Without options nothing is
    // selected and value() is an empty string.
    m_comboBox->addItems(descriptor.options);
    rowLayout(this)->addWidget(m_comboBox);
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EnumPropertyEditor::onCurrentIndexChanged);
}

// The value is the option's text, not its index, so reordering a descriptor's options does not
// change which one a stored value selects.
QVariant EnumPropertyEditor::value() const
{
    return m_comboBox->currentText();
}

// The match is exact and case-sensitive. A value that is not among the options leaves the
// selection as it was and reports nothing.
void EnumPropertyEditor::setValue(const QVariant &value)
{
    const int index = m_comboBox->findText(value.toString());
    if (index >= 0)
        m_comboBox->setCurrentIndex(index);
}

void EnumPropertyEditor::setReadOnly(bool readOnly)
{
    m_comboBox->setEnabled(!readOnly);
}

void EnumPropertyEditor::onCurrentIndexChanged(int index)
{
    Q_UNUSED(index);
    report(m_comboBox->currentText());
}

// --- Color

ColorPropertyEditor::ColorPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_lineEdit(new QLineEdit(this)), m_color(Qt::white)
{
    QHBoxLayout *layout = rowLayout(this, 2);
    layout->addWidget(m_lineEdit);
    m_swatchButton = addButton(this, layout, QString(), 24, QStringLiteral("选择颜色"));
    m_clearButton = addButton(this, layout, QStringLiteral("×"), 20, QStringLiteral("清除颜色"));
    updateSwatch();
    connect(m_lineEdit, &QLineEdit::textChanged, this, &ColorPropertyEditor::onTextChanged);
    connect(m_swatchButton, &QPushButton::clicked, this, &ColorPropertyEditor::onButtonClicked);
    connect(m_clearButton, &QPushButton::clicked, this, &ColorPropertyEditor::onClearClicked);
}

QVariant ColorPropertyEditor::value() const
{
    return m_color;
}

// m_color is set before the text because setText runs onTextChanged. For an invalid colour the
// text becomes empty, which onTextChanged ignores, so m_color stays invalid.
void ColorPropertyEditor::setValue(const QVariant &value)
{
    m_color = value.value<QColor>();
    m_lineEdit->setText(m_color.isValid() ? m_color.name() : QString());
    // Still needed after setText: onTextChanged does not repaint the button when the text is
    // empty, and does not run at all when the text is unchanged.
    updateSwatch();
}

void ColorPropertyEditor::setReadOnly(bool readOnly)
{
    m_lineEdit->setReadOnly(readOnly);
    m_swatchButton->setEnabled(!readOnly);
    m_clearButton->setEnabled(!readOnly);
}

void ColorPropertyEditor::onButtonClicked()
{
    const QColor start = m_color.isValid() ? m_color : QColor(Qt::white);
    const QColor chosen = DesignerDialogs::instance().getColor(start, this, QStringLiteral("选择颜色"));
    // A cancelled dialog yields an invalid colour, and the current one is kept.
    if (!chosen.isValid())
        return;
    m_color = chosen;
    m_lineEdit->setText(chosen.name());
    updateSwatch();
    // If the text changed, onTextChanged has already reported this colour, so receivers must
    // accept the same value twice. This call covers a pick that leaves the text as it was.
    report(m_color);
}

// Reports whenever the text so far is a colour. Typing "#ff0000" passes through "#ff0", which is
// reported as yellow; "#ff00" and "#ff000" do not parse and change nothing, and the full text then
// reports red. Emptying the field by hand keeps the last colour; onClearClicked is what removes
// it.
void ColorPropertyEditor::onTextChanged(const QString &text)
{
    const QColor parsed(text);
    if (!parsed.isValid())
        return;
    m_color = parsed;
    updateSwatch();
    report(m_color);
}

void ColorPropertyEditor::onClearClicked()
{
    m_color = QColor();
    m_lineEdit->clear();
    updateSwatch();
    // The emptied text is not a colour, so onTextChanged returns without reporting; without this
    // call the clearing would go unnoticed.
    report(m_color);
}

// With no valid colour the button takes the theme's brightText colour, so it looks the same as
// when that very colour is chosen. Must run after m_swatchButton has been created.
void ColorPropertyEditor::updateSwatch()
{
    m_swatchButton->setStyleSheet(QStringLiteral("background-color: %1;")
                                      .arg(m_color.isValid()
                                               ? m_color.name()
                                               : DarkStyle::colour(QStringLiteral("brightText")).name()));
}

// --- Font

FontPropertyEditor::FontPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_summaryLabel(new QLabel(this)), m_font(QApplication::font())
{
    QHBoxLayout *layout = rowLayout(this);
    layout->addWidget(m_summaryLabel, 1);
    m_button = addButton(this, layout, QStringLiteral("..."), 24, QString());
    updateSummary();
    connect(m_button, &QPushButton::clicked, this, &FontPropertyEditor::onButtonClicked);
}

QVariant FontPropertyEditor::value() const
{
    return m_font;
}

// Reports nothing by itself, unlike the text-based editors: a label has no edit signal, and only
// an accepted dialog leads to report().
void FontPropertyEditor::setValue(const QVariant &value)
{
    m_font = value.value<QFont>();
    updateSummary();
}

void FontPropertyEditor::setReadOnly(bool readOnly)
{
    m_button->setEnabled(!readOnly);
}

void FontPropertyEditor::onButtonClicked()
{
    bool accepted = false;
    const QFont chosen = DesignerDialogs::instance().getFont(&accepted, m_font, this, QStringLiteral("选择字体"),
                                                             QFontDialog::FontDialogOptions());
    // The accepted flag decides, not the returned font, so cancelling keeps m_font and reports
    // nothing.
    if (!accepted)
        return;
    m_font = chosen;
    updateSummary();
    report(m_font);
}

void FontPropertyEditor::updateSummary()
{
    m_summaryLabel->setText(QStringLiteral("%1, %2pt").arg(m_font.family()).arg(m_font.pointSize()));
}

// --- FontName

FontNamePropertyEditor::FontNamePropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_lineEdit(new QLineEdit(this))
{
    m_family = descriptor.value.toString();
    // This fallback applies only at construction; setValue takes an empty family as it is.
    if (m_family.isEmpty())
        m_family = QStringLiteral("宋体");
    m_lineEdit->setText(m_family);
    QHBoxLayout *layout = rowLayout(this, 2);
    layout->addWidget(m_lineEdit, 1);
    m_button = addButton(this, layout, QStringLiteral("..."), 24, QStringLiteral("选择字体"));
    connect(m_lineEdit, &QLineEdit::textChanged, this, &FontNamePropertyEditor::onTextChanged);
    connect(m_button, &QPushButton::clicked, this, &FontNamePropertyEditor::onButtonClicked);
}

QVariant FontNamePropertyEditor::value() const
{
    return m_family;
}

void FontNamePropertyEditor::setValue(const QVariant &value)
{
    m_family = value.toString();
    m_lineEdit->setText(m_family);
}

void FontNamePropertyEditor::setReadOnly(bool readOnly)
{
    m_lineEdit->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
}

// Only the family of the chosen font is kept; a size or style picked in the dialog is dropped. A
// new family is reported by onTextChanged and again at the end, while picking the same family is
// reported only at the end.
void FontNamePropertyEditor::onButtonClicked()
{
    bool accepted = false;
    const QFont chosen = DesignerDialogs::instance().getFont(&accepted, QFont(m_family), this,
                                                             QStringLiteral("选择字体"),
                                                             QFontDialog::DontUseNativeDialog);
    if (!accepted)
        return;
    m_family = chosen.family();
    m_lineEdit->setText(m_family);
    report(m_family);
}

// Typed text is taken as it stands, with no check that such a font is installed, so partly typed
// names are reported too.
void FontNamePropertyEditor::onTextChanged(const QString &text)
{
    m_family = text;
    report(m_family);
}

// --- FontSize

FontSizePropertyEditor::FontSizePropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_comboBox(new QComboBox(this))
{
    // Must come first: the combo box has no line edit to hold the validator until it is editable,
    // and only an editable one lets setCurrentText show a size outside the list, such as 13.
    m_comboBox->setEditable(true);
    m_comboBox->addItems({QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                          QStringLiteral("10"), QStringLiteral("10.5"), QStringLiteral("11"), QStringLiteral("12"),
                          QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
                          QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"),
                          QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")});
    m_comboBox->setValidator(new QIntValidator(1, 999, this));
    const int size = descriptor.value.toInt();
    // toInt gives 0 for a missing or non-numeric default, and 0 is no usable size, so the row
    // starts at 9.
    m_comboBox->setCurrentText(size == 0 ? QStringLiteral("9") : QString::number(size));
    rowLayout(this)->addWidget(m_comboBox);
    connect(m_comboBox, &QComboBox::currentTextChanged, this, &FontSizePropertyEditor::onValueChanged);
}

QVariant FontSizePropertyEditor::value() const
{
    return m_comboBox->currentText().toInt();
}

void FontSizePropertyEditor::setValue(const QVariant &value)
{
    m_comboBox->setCurrentText(QString::number(value.toInt()));
}

void FontSizePropertyEditor::setReadOnly(bool readOnly)
{
    m_comboBox->setEnabled(!readOnly);
}

// Text that is not a positive whole number is not reported. Clearing the field and typing "12"
// reports 1 and then 12, but nothing for the empty moment between, although value() reads 0 then.
void FontSizePropertyEditor::onValueChanged(const QString &text)
{
    bool isNumber = false;
    const int size = text.toInt(&isNumber);
    if (isNumber && size > 0)
        report(size);
}

// --- Size

SizePropertyEditor::SizePropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_widthEdit(new QLineEdit(this)), m_heightEdit(new QLineEdit(this))
{
    QHBoxLayout *layout = rowLayout(this);
    // The lower bound of 0 keeps a minus sign from being typed in either field.
    addPairField(this, layout, QStringLiteral("宽:"), m_widthEdit, 0);
    addPairField(this, layout, QStringLiteral("高:"), m_heightEdit, 0);
    connect(m_widthEdit, &QLineEdit::textChanged, this, &SizePropertyEditor::onWidthChanged);
    connect(m_heightEdit, &QLineEdit::textChanged, this, &SizePropertyEditor::onHeightChanged);
}

QVariant SizePropertyEditor::value() const
{
    return QSize(m_widthEdit->text().toInt(), m_heightEdit->text().toInt());
}

// The fields change one after the other, and each change reports the whole pair: going from 80x30
// to 100x40 reports 100x30 first and then 100x40, unless the signals are blocked.
void SizePropertyEditor::setValue(const QVariant &value)
{
    const QSize size = value.toSize();
    m_widthEdit->setText(QString::number(size.width()));
    m_heightEdit->setText(QString::number(size.height()));
}

void SizePropertyEditor::setReadOnly(bool readOnly)
{
    m_widthEdit->setReadOnly(readOnly);
    m_heightEdit->setReadOnly(readOnly);
}

// The property is a single value, so a change of one field is reported together with the other
// field's current number; an empty field counts as 0.
void SizePropertyEditor::onWidthChanged(const QString &text)
{
    Q_UNUSED(text);
    report(value());
}

void SizePropertyEditor::onHeightChanged(const QString &text)
{
    Q_UNUSED(text);
    report(value());
}

// --- Point

PointPropertyEditor::PointPropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_xEdit(new QLineEdit(this)), m_yEdit(new QLineEdit(this))
{
    QHBoxLayout *layout = rowLayout(this);
    // Coordinates may be negative, so the range is symmetric: -99999 to 99999.
    addPairField(this, layout, QStringLiteral("X:"), m_xEdit, -kDefaultIntMaximum);
    addPairField(this, layout, QStringLiteral("Y:"), m_yEdit, -kDefaultIntMaximum);
    connect(m_xEdit, &QLineEdit::textChanged, this, &PointPropertyEditor::onXChanged);
    connect(m_yEdit, &QLineEdit::textChanged, this, &PointPropertyEditor::onYChanged);
}

QVariant PointPropertyEditor::value() const
{
    return QPoint(m_xEdit->text().toInt(), m_yEdit->text().toInt());
}

// As with a size, x is set before y, so a change of both passes through a point made of the new x
// and the old y.
void PointPropertyEditor::setValue(const QVariant &value)
{
    const QPoint point = value.toPoint();
    m_xEdit->setText(QString::number(point.x()));
    m_yEdit->setText(QString::number(point.y()));
}

void PointPropertyEditor::setReadOnly(bool readOnly)
{
    m_xEdit->setReadOnly(readOnly);
    m_yEdit->setReadOnly(readOnly);
}

// Reports the whole point. On the way to "-5" the lone minus sign reads as 0, so x is reported as
// 0 and then as -5.
void PointPropertyEditor::onXChanged(const QString &text)
{
    Q_UNUSED(text);
    report(value());
}

void PointPropertyEditor::onYChanged(const QString &text)
{
    Q_UNUSED(text);
    report(value());
}

// --- File

FilePropertyEditor::FilePropertyEditor(const PropertyDescriptor &descriptor, QWidget *parent)
    : PropertyEditorWidget(descriptor, parent), m_lineEdit(new QLineEdit(descriptor.value.toString(), this)),
      m_filter(QString::fromUtf8(kFileFilter))
{
    QHBoxLayout *layout = rowLayout(this, 2);
    layout->addWidget(m_lineEdit, 1);
    m_browseButton = addButton(this, layout, QStringLiteral("..."), 24, QStringLiteral("浏览选择文件"));
    m_clearButton = addButton(this, layout, QStringLiteral("×"), 20, QStringLiteral("清除"));
    connect(m_lineEdit, &QLineEdit::textChanged, this, &FilePropertyEditor::onTextChanged);
    connect(m_browseButton, &QPushButton::clicked, this, &FilePropertyEditor::onBrowseClicked);
    connect(m_clearButton, &QPushButton::clicked, this, &FilePropertyEditor::onClearClicked);
}

QVariant FilePropertyEditor::value() const
{
    return m_lineEdit->text();
}

void FilePropertyEditor::setValue(const QVariant &value)
{
    m_lineEdit->setText(value.toString());
}

void FilePropertyEditor::setReadOnly(bool readOnly)
{
    m_lineEdit->setReadOnly(readOnly);
    m_browseButton->setEnabled(!readOnly);
    m_clearButton->setEnabled(!readOnly);
}

void FilePropertyEditor::onTextChanged(const QString &text)
{
    report(text);
}

// An empty result means the dialog was cancelled and keeps the current path. A chosen path is
// reported through onTextChanged, so picking the same file again reports nothing.
void FilePropertyEditor::onBrowseClicked()
{
    const QString chosen =
        DesignerDialogs::instance().getOpenFileName(this, QStringLiteral("选择文件"), m_lineEdit->text(), m_filter);
    if (!chosen.isEmpty())
        m_lineEdit->setText(chosen);
}

void FilePropertyEditor::onClearClicked()
{
    {
        // Blocks the line edit, not this editor: onTextChanged stays silent and the call below
        // makes the single report, which is sent even when the field was already empty.
        const QSignalBlocker blocker(m_lineEdit);
        m_lineEdit->clear();
    }
    report(QString());
}
