/*
 * Builds a form of property editors from the row table and carries values both ways between its
 * widgets and one bound canvas item. The constructor creates and connects the rows, setTarget()
 * binds an item, and refreshFromTarget() fills the editors from it. For an edit, commitRow() picks
 * a handler by the row's rule, and the handler pushes an undo command if the value differs from
 * the item's. The shared flag m_blocked marks changes the panel makes itself, so that filling an
 * editor is not taken for an edit. syncToTarget() commits the editors before a save with that flag
 * set.
 */
#include "NQWinPropertyPanel.h"

#include "DarkStyle.h"
#include "NQWinCommands.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"
#include "SaveTrace.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolTip>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

using namespace NQWinPanel;

namespace {

// Also the mark by which buildRows() finds a row's reset button among the container's buttons, so
// a reset button with another text would not be recorded for its row.
const char *const kResetText = "默认";
// Pixels above and below a row: the labels of two neighbouring rows are thus 3 + 3 = 6 apart.
const int kRowMargin = 3;

// Shared by all panels. While it is empty, chooseColor() opens its own dialog.
NQWinPropertyPanel::ColorChooser &colorChooser()
{
    static NQWinPropertyPanel::ColorChooser chooser;
    return chooser;
}

// An invalid colour stands for a cancelled dialog, so callers test isValid() and need no separate
// result.
QColor runColorDialog(QWidget *parent, const QColor &initial)
{
    QColorDialog dialog(parent);
    // pickColor() stores a colour as #RRGGBB, which has no place for alpha.
    dialog.setOption(QColorDialog::ShowAlphaChannel, false);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.setCurrentColor(initial);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

// Never empty: it starts as runColorDialog(), and setOtherColorChooser() puts that back when given
// an empty function, so createColorDialog() can call it without a test.
NQWinPropertyPanel::ColorChooser &otherColorChooser()
{
    static NQWinPropertyPanel::ColorChooser chooser = runColorDialog;
    return chooser;
}

} // namespace

NQWinPropertyPanel::NQWinPropertyPanel(NQWinDesignCanvas *canvas, QWidget *parent) : QWidget(parent), m_canvas(canvas)
{
    registerNqwinFontSubstitutes();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_hintLabel = new QLabel(QStringLiteral("在画布上选择一个组件以编辑属性"), this);
    m_hintLabel->setWordWrap(true);
    m_hintLabel->setStyleSheet(DarkStyle::note(0));
    layout->addWidget(m_hintLabel);

    m_editorArea = new QScrollArea(this);
    m_editorArea->setWidgetResizable(true);
    m_editorArea->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    buildRows(content);
    m_editorArea->setWidget(content);
    layout->addWidget(m_editorArea, 1);
    // Without a target the hint stands alone; setTarget() and clearTarget() swap the two.
    m_editorArea->hide();

    // Connected once the rows are complete: a combo emits currentIndexChanged while its first
    // entry is added, and that must not reach a slot.
    for (int i = 0; i < rowCount(); ++i)
        connectRow(i);
    if (m_canvas && m_canvas->undoStack()) {
        // Undo, redo and a push all move the stack's index, so the editors follow changes made
        // outside the panel too. Pushes made under m_blocked are left out, since a refresh in
        // their midst would overwrite editors still to be read.
        connect(m_canvas->undoStack(), &QUndoStack::indexChanged, this, [this] {
            if (!m_blocked && m_target)
                refreshFromTarget();
        });
    }
}

NQWinPropertyPanel::~NQWinPropertyPanel() = default;

// Walks the table once. A change of group adds the finished box to the main form and opens the
// next one, so the rows of a group must be adjacent: a group met again later would get a second
// box, and m_groups would keep just that one. The row widgets are created without a parent and get
// theirs when a layout or form takes them in.
void NQWinPropertyPanel::buildRows(QWidget *content)
{
    const auto formOf = [](QWidget *owner) {
        auto *form = new QFormLayout(owner);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A hidden row still takes the form's spacing: the rows keep their distance in their own
        // margins instead, so the rows a kind hides leave no gaps.
        form->setVerticalSpacing(0);
        return form;
    };
    QFormLayout *mainForm = formOf(content);
    QFormLayout *form = mainForm;
    m_rows.resize(rowCount());
    // The Main entry stays null, as those rows sit directly in the main form.
    m_groups.fill(nullptr, GroupCount);
    Group current = Main;
    const QStringList fonts = fontFamilyList();

    for (int i = 0; i < rowCount(); ++i) {
        const Row &r = row(i);
        const QString key = QString::fromUtf8(r.key);
        if (r.group != current) {
            if (current != Main)
                mainForm->addRow(m_groups[current]);
            current = r.group;
            form = mainForm;
            if (current != Main) {
                m_groups[current] = new QGroupBox(QString::fromUtf8(group(current).title), content);
                form = formOf(m_groups[current]);
            }
        }
        RowWidgets &widgets = m_rows[i];
        switch (r.editor) {
        case Editor::Value:
            // The panel keeps one pointer for this label, so the table has room for one Value row;
            // with a second, refreshes would reach just the later label.
            m_typeLabel = new QLabel(QStringLiteral("—"));
            widgets.editor = m_typeLabel;
            break;
        case Editor::Line: {
            auto *edit = new QLineEdit;
            if (r.placeholder)
                edit->setPlaceholderText(QString::fromUtf8(r.placeholder));
            if (key == QLatin1String("passwordChar"))
                edit->setMaxLength(4);
            widgets.editor = edit;
            break;
        }
        case Editor::Combo: {
            auto *combo = new QComboBox;
            // An entry's text is also its data: refreshes find the entry with findData(), and
            // commits read the value back with itemData().
            for (const QString &option : QString::fromUtf8(r.options).split(QLatin1Char('|')))
                combo->addItem(option, option);
            widgets.editor = combo;
            break;
        }
        case Editor::Check:
            widgets.editor = new QCheckBox;
            break;
        case Editor::Font: {
            auto *combo = new QComboBox;
            // Editable, so that the combo can show and commit a family that is not in its list.
            combo->setEditable(true);
            combo->setMaxVisibleItems(40);
            combo->addItems(fonts);
            widgets.editor = combo;
            break;
        }
        }

        switch (r.box) {
        case Box::None:
            break;
        case Box::Colour:
            // The cast relies on the table: a Colour box must go with a Line editor.
            widgets.container = makeColorRow(static_cast<QLineEdit *>(widgets.editor), key);
            break;
        case Box::Reset:
        case Box::Plain:
            widgets.container = makeResetRow(widgets.editor, key, r.box == Box::Reset);
            break;
        case Box::Inline: {
            widgets.container = new QWidget;
            auto *line = new QHBoxLayout(widgets.container);
            line->setContentsMargins(0, 0, 0, 0);
            const bool check = r.editor == Editor::Check;
            // A check box keeps its own width, with the button beside it and the stretch after
            // both; another editor takes the spare width itself.
            line->addWidget(widgets.editor, check ? 0 : 1);
            auto *reset = new QPushButton(QString::fromUtf8(kResetText));
            if (r.resetTip)
                reset->setToolTip(QString::fromUtf8(r.resetTip));
            line->addWidget(reset);
            if (check)
                line->addStretch();
            // A combo's default must be matched to one of its entries, which resetComboToDefault()
            // does; for other editors the default is written as it is.
            QComboBox *combo = r.editor == Editor::Combo ? static_cast<QComboBox *>(widgets.editor) : nullptr;
            connect(reset, &QPushButton::clicked, this, [this, key, combo] {
                if (combo)
                    resetComboToDefault(key, combo);
                else
                    resetPropertyToDefault(key);
            });
            break;
        }
        case Box::Position: {
            // X and Y are reset by a geometry command and not by a property command, so the shared
            // builder gets no key and makes no button; the one added here calls resetPosition().
            widgets.container = makeResetRow(widgets.editor, QString(), false);
            auto *reset = new QPushButton(QString::fromUtf8(kResetText));
            reset->setToolTip(QString::fromUtf8(r.resetTip));
            widgets.container->layout()->addWidget(reset);
            const bool horizontal = key == QLatin1String("x");
            connect(reset, &QPushButton::clicked, this, [this, horizontal] { resetPosition(horizontal); });
            break;
        }
        }
        QWidget *field = widgets.container ? widgets.container : widgets.editor;
        if (widgets.container) {
            // Replaces the zero margins set by the row builders: the sides stay at 0, and the row
            // distance is added above and below.
            widgets.container->layout()->setContentsMargins(0, kRowMargin, 0, kRowMargin);
        } else if (widgets.editor != m_typeLabel) {
            field->setContentsMargins(0, kRowMargin, 0, kRowMargin);
        }
        if (widgets.container) {
            // A colour row has two buttons, and the text tells the reset button from the picker.
            for (QPushButton *button : widgets.container->findChildren<QPushButton *>()) {
                if (button->text() == QString::fromUtf8(kResetText))
                    widgets.reset = button;
            }
        }
        widgets.label = new QLabel(QString::fromUtf8(r.label));
        widgets.label->setContentsMargins(0, kRowMargin, 0, kRowMargin);
        // A bare check box is lower than its label: as high, its box stands level with the text.
        if (field == widgets.editor && r.editor == Editor::Check)
            field->setMinimumHeight(widgets.label->sizeHint().height());
        form->addRow(widgets.label, field);
    }
    // The loop adds a box when it meets the next group, so a box still open at the end of the
    // table is added here.
    if (current != Main)
        mainForm->addRow(m_groups[current]);
}

// The edit becomes a child of the container when the layout takes it. The handlers hold copies of
// the key, because the string it refers to lives for one pass of the loop in buildRows().
QWidget *NQWinPropertyPanel::makeColorRow(QLineEdit *edit, const QString &key)
{
    auto *container = new QWidget;
    auto *line = new QHBoxLayout(container);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(edit, 1);
    auto *picker = new QPushButton(QStringLiteral("…"));
    picker->setFixedWidth(30);
    picker->setToolTip(QStringLiteral("选择颜色（含预设）"));
    connect(picker, &QPushButton::clicked, this, [this, edit, key] { pickColor(edit, key); });
    line->addWidget(picker);
    auto *reset = new QPushButton(QString::fromUtf8(kResetText));
    reset->setToolTip(QStringLiteral("恢复默认值"));
    connect(reset, &QPushButton::clicked, this, [this, key] { resetPropertyToDefault(key); });
    line->addWidget(reset);
    return container;
}

// Without the reset button the key is not used, and the container just holds the editor, ready for
// further widgets.
QWidget *NQWinPropertyPanel::makeResetRow(QWidget *editor, const QString &key, bool withReset)
{
    auto *container = new QWidget;
    auto *line = new QHBoxLayout(container);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(editor, 1);
    if (withReset) {
        auto *reset = new QPushButton(QString::fromUtf8(kResetText));
        reset->setToolTip(QStringLiteral("恢复默认值"));
        connect(reset, &QPushButton::clicked, this, [this, key] { resetPropertyToDefault(key); });
        line->addWidget(reset);
    }
    return container;
}

// Connects by name at run time, so the slot in the table must be declared to Qt as a slot with
// that signature. A name that does not match passes the compiler; it yields an invalid method,
// connect() fails, and the warning names the row.
void NQWinPropertyPanel::connectRow(int index)
{
    const Row &r = row(index);
    QWidget *editor = m_rows.at(index).editor;
    if (!r.slot || !editor)
        return;
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot(QMetaObject::normalizedSignature(r.slot).constData()));
    const auto connectSignal = [&](QObject *sender, const char *signature) {
        const QMetaMethod signal = sender->metaObject()->method(sender->metaObject()->indexOfSignal(signature));
        if (!connect(sender, signal, this, slot))
            qWarning("NQWinPropertyPanel: row %s has no slot %s", r.key, r.slot);
    };
    // Line edits report on Enter or loss of focus, not on each key. toggled() and
    // currentIndexChanged() fire for changes made in code as well, which is why refreshes need
    // m_blocked.
    switch (r.editor) {
    case Editor::Line:
        connectSignal(editor, "editingFinished()");
        break;
    case Editor::Check:
        connectSignal(editor, "toggled(bool)");
        break;
    case Editor::Combo:
        connectSignal(editor, "currentIndexChanged(int)");
        break;
    // activated() reports a pick by the user and not a change made in code. A typed family arrives
    // through the combo's inner line edit instead.
    case Editor::Font:
        connectSignal(editor, "activated(int)");
        if (QLineEdit *edit = static_cast<QComboBox *>(editor)->lineEdit())
            connectSignal(edit, "editingFinished()");
        break;
    case Editor::Value:
        break;
    }
}

QWidget *NQWinPropertyPanel::editorFor(const QString &key) const
{
    const int index = rowIndex(key);
    return index < 0 ? nullptr : m_rows.at(index).editor;
}

QLabel *NQWinPropertyPanel::rowLabel(const QString &key) const
{
    const int index = rowIndex(key);
    return index < 0 ? nullptr : m_rows.at(index).label;
}

// The container comes first, as it is the widget that sits in the form and is shown or hidden.
QWidget *NQWinPropertyPanel::rowWidget(const QString &key) const
{
    const int index = rowIndex(key);
    if (index < 0)
        return nullptr;
    return m_rows.at(index).container ? m_rows.at(index).container : m_rows.at(index).editor;
}

QPushButton *NQWinPropertyPanel::resetButton(const QString &key) const
{
    const int index = rowIndex(key);
    return index < 0 ? nullptr : m_rows.at(index).reset;
}

// Null for an unknown key and also for an editor of another type, since qobject_cast passes null
// through. The commit handlers test for it.
QLineEdit *NQWinPropertyPanel::lineEdit(const QString &key) const
{
    return qobject_cast<QLineEdit *>(editorFor(key));
}

QComboBox *NQWinPropertyPanel::comboBox(const QString &key) const
{
    return qobject_cast<QComboBox *>(editorFor(key));
}

QCheckBox *NQWinPropertyPanel::checkBox(const QString &key) const
{
    return qobject_cast<QCheckBox *>(editorFor(key));
}

// The gate for edits by the user. A save cannot pass it, because it runs with m_blocked set; it
// hands commitRow() the item instead.
bool NQWinPropertyPanel::ready() const
{
    return !m_blocked && m_target && m_canvas;
}

// ---- Binding and refresh

void NQWinPropertyPanel::setTarget(NQWinComponentWidget *item)
{
    // Cut before rebinding: otherwise the old item's changes would go on refreshing the panel, and
    // binding the same item again would connect it twice.
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = item;
    if (!item) {
        clearTarget();
        return;
    }
    // Catches changes made on the item directly, which do not move the undo stack's index.
    connect(item, &NQWinComponentWidget::propertyChanged, this, [this] {
        if (!m_blocked)
            refreshFromTarget();
    });
    m_hintLabel->hide();
    m_editorArea->show();
    // Visibility depends on the kind alone, so it is worked out on binding and not on each
    // refresh.
    updateRowVisibility();
    refreshFromTarget();
}

// setTarget(nullptr) also ends here, with m_target already null and its signals cut. The editors
// keep their old text while hidden.
void NQWinPropertyPanel::clearTarget()
{
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = nullptr;
    m_hintLabel->show();
    if (m_editorArea)
        m_editorArea->hide();
}

void NQWinPropertyPanel::updateRowVisibility()
{
    if (!m_target)
        return;
    const int kind = m_target->kind();
    for (int i = 0; i < rowCount(); ++i) {
        const Row &r = row(i);
        const RowWidgets &widgets = m_rows.at(i);
        QWidget *field = widgets.container ? widgets.container : widgets.editor;
        if (r.box == Box::Position) {
            // The window keeps its place: its X and Y are neither shown nor read.
            field->setVisible(kind != NQWin::Window);
            widgets.editor->setEnabled(kind != NQWin::Window);
            continue;
        }
        if (r.flags & NeverSwitched)
            continue;
        // For example, NotWindow is 0x7E and lacks bit 0: kind 0 hides the row, and kinds 1 to 6
        // show it.
        const bool shown = matchesKind(r.shownFor, kind);
        widgets.label->setVisible(shown);
        field->setVisible(shown);
    }
    // Starts after Main, whose entry is null. Each later group needs at least one row in the
    // table, because buildRows() creates its box on meeting its first row.
    for (int g = ButtonGroup; g < GroupCount; ++g)
        m_groups.at(g)->setVisible(matchesKind(group(Group(g)).shownFor, kind));
}

// Runs the steps that apply to the item's kind with m_blocked set, because setChecked() and
// setCurrentIndex() emit the signals the slots listen to. The flag is cleared at the end whatever
// it was before, so a caller that set it must not count on it after this call.
void NQWinPropertyPanel::refreshFromTarget()
{
    if (!m_target || !m_canvas)
        return;
    NQWinComponentWidget *item = m_target;
    const int kind = item->kind();
    m_blocked = true;
    for (int i = 0; i < refreshStepCount(); ++i) {
        const RefreshStep &step = refreshStep(i);
        if (!matchesKind(step.kinds, kind))
            continue;
        const QString key = QString::fromUtf8(step.key);
        const QVariant value = item->componentProperty(key);
        QWidget *editor = editorFor(key);
        // At most one of the three casts succeeds, so a step's way of reading must suit its row's
        // editor: Integer needs a line edit, Bool a check box, Choice a combo.
        auto *edit = qobject_cast<QLineEdit *>(editor);
        auto *combo = qobject_cast<QComboBox *>(editor);
        auto *box = qobject_cast<QCheckBox *>(editor);
        QString substitute = step.substitute ? QString::fromUtf8(step.substitute) : QString();
        // A step has room for one substitute, while this key's differs by kind, so it is asked for
        // separately.
        if (key == QLatin1String("verticalAlign"))
            substitute = choiceSubstitute(row(rowIndex(key)), kind);
        switch (step.read) {
        case Read::Type:
            m_typeLabel->setText(NQWinComponentWidget::typeDisplayName(kind));
            break;
        case Read::Id:
            edit->setText(item->id());
            break;
        case Read::Name:
            edit->setText(item->originalName());
            break;
        // One step fills both fields, so they are looked up by name and not through the step's
        // key. Positions are shown as whole numbers: 12.6 appears as 13.
        case Read::Position:
            lineEdit(QStringLiteral("x"))->setText(QString::number(qRound(item->pos().x())));
            lineEdit(QStringLiteral("y"))->setText(QString::number(qRound(item->pos().y())));
            break;
        case Read::Size:
            lineEdit(QStringLiteral("width"))->setText(QString::number(qRound(item->size().width())));
            lineEdit(QStringLiteral("height"))->setText(QString::number(qRound(item->size().height())));
            break;
        case Read::Text:
            edit->setText(value.toString());
            break;
        case Read::Integer:
            edit->setText(QString::number(value.toInt()));
            break;
        // Zero or less shows as a blank field. parseClampedInt() reads a blank back as 0, so a
        // stored 0 survives the round trip.
        case Read::Positive:
            edit->setText(value.toInt() > 0 ? QString::number(value.toInt()) : QString());
            break;
        // Here 0 is a value of its own and shows as "0". A missing or negative one shows as blank,
        // which commitTabOrder() reads back as -1.
        case Read::TabOrder:
            edit->setText(value.isValid() && value.toInt() >= 0 ? QString::number(value.toInt()) : QString());
            break;
        case Read::PasswordChar:
            edit->setText(value.toString().isEmpty() ? QStringLiteral("*") : value.toString());
            break;
        case Read::Bool:
            box->setChecked(value.toBool());
            break;
        case Read::BoolMissingTrue:
            box->setChecked(value.isValid() ? value.toBool() : true);
            break;
        // A missing value shows as ticked for a text area and as clear for other kinds, in step
        // with what commitRow() assumes for a row flagged MissingTrueForTextArea.
        case Read::WordWrap:
            box->setChecked(value.isValid() ? value.toBool() : kind == NQWin::TextArea);
            break;
        case Read::Choice:
        case Read::ScrollBars: {
            // Scroll bar values are trimmed before the lookup; other choices must match an entry
            // exactly.
            QString text = step.read == Read::ScrollBars ? value.toString().trimmed() : value.toString();
            if (text.isEmpty() && !substitute.isEmpty())
                text = substitute;
            int index = combo->findData(text);
            if (index < 0 && step.read == Read::ScrollBars)
                index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // A value that is not among the entries gives -1, and the combo then shows its first
            // entry.
            combo->setCurrentIndex(qMax(index, 0));
            break;
        }
        case Read::Font: {
            const QString text = value.toString();
            // A listed family is selected. For another one, index -1 clears the selection, and the
            // name goes into the edit field as it stands.
            const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            combo->setCurrentIndex(index);
            if (index < 0)
                combo->setEditText(text);
            break;
        }
        }
    }
    m_blocked = false;
}

// ---- Commits

int NQWinPropertyPanel::parseClampedInt(const QString &text, int minimum, int maximum, bool *ok)
{
    // There are three outcomes: a blank is a valid 0 that skips the limits, a number is clamped,
    // and other text gives 0 with ok false. With limits 10 and 100, "500" gives 100, "3" gives 10,
    // "" gives 0 and "12px" fails. A number too large for an int fails too and is not clamped.
    const QString trimmed = text.trimmed();
    bool parsed = true;
    int value = 0;
    if (!trimmed.isEmpty()) {
        value = trimmed.toInt(&parsed, 10);
        if (parsed)
            value = qBound(minimum, value, maximum);
        else
            value = 0;
    }
    if (ok)
        *ok = parsed;
    return value;
}

// The item tells the two uses apart: an edit passes none, must pass ready() and works on the bound
// item, while syncToTarget() passes the item and so gets through although m_blocked is set.
void NQWinPropertyPanel::commitRow(const QString &key, NQWinComponentWidget *item)
{
    const bool forSync = item != nullptr;
    if (!forSync) {
        if (!ready())
            return;
        item = m_target;
    }
    const int index = rowIndex(key);
    if (!m_canvas || index < 0)
        return;
    const Row &r = row(index);
    // This mask is separate from shownFor, so the kinds a row commits for can differ from those it
    // is shown for.
    if (!matchesKind(r.commitKinds, item->kind()))
        return;
    // For a missing property this is invalid: Text then compares with an empty string and Integer
    // with 0, so a blank field commits nothing.
    const QVariant current = item->componentProperty(key);
    switch (r.rule) {
    case Rule::Text:
        commitLineEditText(key, lineEdit(key), current.toString(), item);
        break;
    case Rule::Integer:
        commitLineEditInt(key, lineEdit(key), current.toInt(), r.minimum, r.maximum, item);
        break;
    case Rule::Check: {
        // With MissingTrue and nothing stored, an edit that unticks the box is a change from true
        // to false, while a ticked box equals the assumed state and pushes nothing.
        const bool missing = (r.flags & MissingTrue) || ((r.flags & MissingTrueForTextArea) && item->kind() == NQWin::TextArea);
        // A save reads every missing box as false; its boxes are the ones that default to false.
        commitCheckBox(item, key, checkBox(key), forSync ? false : missing);
        break;
    }
    case Rule::Choice:
        if (QComboBox *combo = comboBox(key))
            commitChoiceRow(key, combo->currentIndex(), item);
        break;
    case Rule::Identity:
        commitIdentity(key, item);
        break;
    case Rule::MaxLength:
        commitMaxLength(item);
        break;
    case Rule::TabOrder:
        commitTabOrder(item);
        break;
    case Rule::FontName:
        commitFontName(item);
        break;
    // Position and size share one command, so they are committed together by onGeomLineFinished()
    // and by the "geometry" step of a save.
    case Rule::Geometry:
    case Rule::None:
        break;
    }
}

void NQWinPropertyPanel::commitChoiceRow(const QString &key, int index, NQWinComponentWidget *item)
{
    if (!item) {
        if (!ready())
            return;
        item = m_target;
    }
    const int rowAt = rowIndex(key);
    QComboBox *combo = comboBox(key);
    if (!m_canvas || rowAt < 0 || !combo || index < 0)
        return;
    const Row &r = row(rowAt);
    if (!matchesKind(r.commitKinds, item->kind()))
        return;
    const QString chosen = combo->itemData(index).toString();
    QString current = item->componentProperty(key).toString();
    // An empty property is compared as its substitute, so a combo standing on that entry pushes
    // nothing. If another entry is chosen, the substitute also goes into the command as the old
    // value.
    if (current.isEmpty())
        current = choiceSubstitute(r, item->kind());
    if (chosen == current)
        return;
    m_canvas->pushPropertyCommand(item, key, current, chosen);
    if (r.flags & Repaint)
        item->update();
}

void NQWinPropertyPanel::commitLineEditText(const QString &key, QLineEdit *edit, const QString &current,
                                            NQWinComponentWidget *item)
{
    if (!item)
        item = m_target;
    if (!item || !m_canvas || !edit)
        return;
    // Not trimmed: leading and trailing spaces are part of the value, unlike in numbers and ids.
    const QString text = edit->text();
    if (text != current)
        m_canvas->pushPropertyCommand(item, key, current, text);
}

void NQWinPropertyPanel::commitLineEditInt(const QString &key, QLineEdit *edit, int current, int minimum, int maximum,
                                           NQWinComponentWidget *item)
{
    if (!item)
        item = m_target;
    const int index = rowIndex(key);
    if (!item || !m_canvas || !edit)
        return;
    // Without this test a blank field would be parsed as 0 and committed as such.
    if (index >= 0 && (row(index).flags & BlankIgnored) && edit->text().trimmed().isEmpty())
        return;
    bool ok = false;
    const int value = parseClampedInt(edit->text(), minimum, maximum, &ok);
    // Compared after clamping: with a maximum of 100 and 100 stored, typing "500" pushes nothing.
    if (ok && value != current)
        m_canvas->pushPropertyCommand(item, key, current, value);
}

// `missing` is the state assumed for an unset property. It also serves as the old value in the
// command, which thus gets a bool and not an invalid value.
void NQWinPropertyPanel::commitCheckBox(NQWinComponentWidget *item, const QString &key, QCheckBox *box, bool missing)
{
    if (!item)
        item = m_target;
    if (!item || !m_canvas || !box)
        return;
    const QVariant value = item->componentProperty(key);
    const bool current = value.isValid() ? value.toBool() : missing;
    if (current != box->isChecked())
        m_canvas->pushPropertyCommand(item, key, current, box->isChecked());
}

// Does not fall back to m_target as other handlers do, since commitRow() has settled the item by
// then. A name is taken as typed, blank or repeated; an id is trimmed, and a blank one is ignored.
void NQWinPropertyPanel::commitIdentity(const QString &key, NQWinComponentWidget *item)
{
    QLineEdit *edit = lineEdit(key);
    if (!item || !m_canvas || !edit)
        return;
    if (key == QLatin1String("_name")) {
        if (edit->text() != item->originalName())
            m_canvas->pushPropertyCommand(item, key, item->originalName(), edit->text());
        return;
    }
    const QString id = edit->text().trimmed();
    if (id.isEmpty() || id == item->id())
        return;
    // Code and handlers reach a control by its id: a second control of the same id would be
    // unreachable, so the id is refused and the field returns to the item's own.
    for (NQWinComponentWidget *other : m_canvas->components()) {
        if (other != item && other->id() == id) {
            const QString reason = QStringLiteral("ID“%1”已被其他组件使用，未修改。").arg(id);
            // The earlier state is put back, not plain false: a save arrives with the flag set and
            // needs it for its remaining steps.
            const bool wasBlocked = m_blocked;
            m_blocked = true;
            edit->setText(item->id());
            m_blocked = wasBlocked;
            edit->setToolTip(reason);
            // A field that is not visible gets no popup; the reason then stays in its tool tip.
            if (edit->isVisible())
                QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), reason, edit);
            return;
        }
    }
    // Removes the reason left by an id refused earlier.
    edit->setToolTip(QString());
    m_canvas->pushPropertyCommand(item, key, item->id(), id);
}

void NQWinPropertyPanel::commitMaxLength(NQWinComponentWidget *item)
{
    if (!item)
        item = m_target;
    QLineEdit *edit = lineEdit(QStringLiteral("maxLength"));
    if (!item || !m_canvas || !edit || (item->kind() != NQWin::TextBox && item->kind() != NQWin::TextArea))
        return;
    bool ok = false;
    // A blank field means 0 here, and 40000 is cut to 32767.
    const int value = parseClampedInt(edit->text(), 0, 32767, &ok);
    const int current = item->componentProperty(QStringLiteral("maxLength")).toInt();
    if (ok && value != current)
        m_canvas->pushPropertyCommand(item, QStringLiteral("maxLength"), current, value);
}

void NQWinPropertyPanel::commitTabOrder(NQWinComponentWidget *item)
{
    if (!item)
        item = m_target;
    QLineEdit *edit = lineEdit(QStringLiteral("tabOrder"));
    if (!item || !m_canvas || !edit || item->kind() != NQWin::Button)
        return;
    // -1 stands for no order. A missing property and a blank field both read as -1, so a field
    // left blank pushes nothing, and clearing a "3" pushes the change from 3 to -1.
    const QVariant stored = item->componentProperty(QStringLiteral("tabOrder"));
    const int current = stored.isValid() ? stored.toInt() : -1;
    const QString text = edit->text().trimmed();
    int value = -1;
    if (!text.isEmpty()) {
        bool ok = false;
        value = text.toInt(&ok, 10);
        if (!ok)
            return;
        // Typed numbers stay within 0 to 10000, so "-5" becomes 0, and -1 can be reached just by
        // clearing the field.
        value = qBound(0, value, 10000);
    }
    if (value != current)
        m_canvas->pushPropertyCommand(item, QStringLiteral("tabOrder"), current, value);
}

void NQWinPropertyPanel::commitFontName(NQWinComponentWidget *item)
{
    if (!item)
        item = m_target;
    QComboBox *combo = comboBox(QStringLiteral("fontName"));
    if (!item || !m_canvas || !combo)
        return;
    // The text is read and not the index, which covers picked and typed families alike. A second
    // signal for the same choice finds no difference and pushes nothing.
    const QString chosen = combo->currentText().trimmed();
    const QString current = item->componentProperty(QStringLiteral("fontName")).toString();
    if (chosen != current)
        m_canvas->pushPropertyCommand(item, QStringLiteral("fontName"), current, chosen);
}

// Reads the fields it needs before touching the item, so one bad entry leaves the item as it was
// and returns false. The item is then moved, resized and clamped, and its geometry is read back,
// so the command records the fitted result and not the typed numbers.
bool NQWinPropertyPanel::applyGeometry(NQWinDesignCanvas *canvas, NQWinComponentWidget *item, QLineEdit *x,
                                       QLineEdit *y, QLineEdit *width, QLineEdit *height,
                                       const std::function<void()> &afterFit)
{
    if (!canvas || !item || !canvas->undoStack() || !width || !height)
        return false;
    const QPointF oldPos = item->pos();
    const QSizeF oldSize = item->size();
    // A blank or missing field fails here, unlike in parseClampedInt(). The value is bounded even
    // after a failure, so the returned flag decides whether it may be used. As a width, "5" gives
    // 10.
    const auto read = [](QLineEdit *edit, int minimum, int maximum, int *value) {
        bool ok = false;
        *value = edit ? edit->text().trimmed().toInt(&ok, 10) : 0;
        *value = qBound(minimum, *value, maximum);
        return ok;
    };
    int w = 0;
    int h = 0;
    if (!read(width, 10, 100000, &w) || !read(height, 10, 100000, &h))
        return false;
    // For a window x and y are not read, so blank or null position fields do not stop its
    // resizing.
    const bool window = item->kind() == NQWin::Window;
    if (!window) {
        int left = 0;
        int top = 0;
        if (!read(x, -100000, 100000, &left) || !read(y, -100000, 100000, &top))
            return false;
        item->setPos(left, top);
    }
    item->resize(w, h);
    // The size is held twice, as the item's geometry and as properties; resetPropertyToDefault()
    // works from the properties.
    item->setComponentProperty(QStringLiteral("width"), w);
    item->setComponentProperty(QStringLiteral("height"), h);
    item->clampToScene();
    // Called after the fit and before the push, so the fields already show the fitted values when
    // the undo stack signals.
    if (afterFit)
        afterFit();
    const QPointF newPos = item->pos();
    const QSizeF newSize = item->size();
    // push() runs the command's redo at once, on an item that already has the new geometry. The
    // comparison keeps an unchanged geometry out of the undo history.
    if (newPos != oldPos || newSize != oldSize)
        canvas->undoStack()->push(new NQWinGeometryCommand(canvas, item, oldPos, oldSize, newPos, newSize));
    canvas->setModified(true);
    return true;
}

// Passes no callback: syncToTarget() rewrites the four fields itself when its steps are done.
void NQWinPropertyPanel::applyGeometryEdits(NQWinDesignCanvas *canvas, NQWinComponentWidget *item, QLineEdit *x,
                                            QLineEdit *y, QLineEdit *width, QLineEdit *height)
{
    applyGeometry(canvas, item, x, y, width, height, nullptr);
}

void NQWinPropertyPanel::onGeomLineFinished()
{
    if (!ready() || !m_canvas->undoStack())
        return;
    NQWinComponentWidget *item = m_target;
    QLineEdit *x = lineEdit(QStringLiteral("x"));
    QLineEdit *y = lineEdit(QStringLiteral("y"));
    QLineEdit *width = lineEdit(QStringLiteral("width"));
    QLineEdit *height = lineEdit(QStringLiteral("height"));
    // The lambda holds the locals by reference, which works because applyGeometry() calls it
    // before returning.
    applyGeometry(m_canvas, item, x, y, width, height, [&] {
        m_blocked = true;
        x->setText(QString::number(qRound(item->pos().x())));
        y->setText(QString::number(qRound(item->pos().y())));
        width->setText(QString::number(qRound(item->size().width())));
        height->setText(QString::number(qRound(item->size().height())));
        m_blocked = false;
    });
}

// One slot serves three colour rows, and sender() tells which field has finished. Outside a signal
// sender() is null, and nothing is committed.
void NQWinPropertyPanel::onColorLineFinished()
{
    for (const char *key : {"backColor", "foreColor", "titleBarColor"}) {
        if (sender() && sender() == editorFor(QString::fromLatin1(key)))
            commitRow(QString::fromLatin1(key));
    }
}

void NQWinPropertyPanel::syncToTarget()
{
    NQ::writeSaveTrace("nqwin_panel: sync enter");
    if (!m_canvas) {
        NQ::writeSaveTrace("nqwin_panel: sync skip (no canvas)");
        return;
    }
    // Only the bound item: an unbound panel's editors hold nothing the user typed for the
    // selection, only an older refresh, possibly of another item.
    NQWinComponentWidget *item = m_target;
    if (!item) {
        NQ::writeSaveTrace("nqwin_panel: sync skip (no target)");
        return;
    }
    // Set for the whole run: each push moves the undo index, and a refresh at that point would
    // overwrite the edits of later steps before they are read.
    m_blocked = true;
    QLineEdit *x = lineEdit(QStringLiteral("x"));
    QLineEdit *y = lineEdit(QStringLiteral("y"));
    QLineEdit *width = lineEdit(QStringLiteral("width"));
    QLineEdit *height = lineEdit(QStringLiteral("height"));
    for (int i = 0; i < syncStepCount(); ++i) {
        const SyncStep &step = syncStep(i);
        if (!matchesKind(step.kinds, item->kind()))
            continue;
        const QString key = QString::fromUtf8(step.key);
        if (key == QLatin1String("geometry"))
            applyGeometryEdits(m_canvas, item, x, y, width, height);
        else
            commitRow(key, item);
    }
    // Entries may have been clamped or refused, so the fields are set to the geometry the item
    // ended up with.
    x->setText(QString::number(qRound(item->pos().x())));
    y->setText(QString::number(qRound(item->pos().y())));
    width->setText(QString::number(qRound(item->size().width())));
    height->setText(QString::number(qRound(item->size().height())));
    m_blocked = false;
    NQ::writeSaveTrace("nqwin_panel: after setBlocked(false), skip refreshFromTarget before save");
}

// ---- Defaults and resets

QVariant NQWinPropertyPanel::defaultValueFor(int kind, const QString &key)
{
    return defaultValue(kind, key);
}

void NQWinPropertyPanel::resetPropertyToDefault(const QString &key)
{
    if (!m_target || !m_canvas)
        return;
    NQWinComponentWidget *item = m_target;
    // Invalid when the kind has no default for the key; the reset then does nothing.
    const QVariant value = defaultValueFor(item->kind(), key);
    const QVariant current = item->componentProperty(key);
    if (!value.isValid() || current == value)
        return;
    // Holds back the refresh that the push would trigger, so that the editors are filled once,
    // after a changed size has been applied.
    m_blocked = true;
    m_canvas->pushPropertyCommand(item, key, current, value);
    if (key == QLatin1String("width") || key == QLatin1String("height")) {
        // Both sides are read from the properties after the push and applied to the item, with 10
        // as the least: a stored 0 gives a side of 10.
        const int w = item->componentProperty(QStringLiteral("width")).toInt();
        const int h = item->componentProperty(QStringLiteral("height")).toInt();
        item->resize(w <= 10 ? 10 : w, h <= 10 ? 10 : h);
        item->clampToScene();
    }
    refreshFromTarget();
    m_blocked = false;
}

void NQWinPropertyPanel::resetComboToDefault(const QString &key, QComboBox *combo)
{
    if (!m_target || !m_canvas || !combo)
        return;
    NQWinComponentWidget *item = m_target;
    const QVariant value = defaultValueFor(item->kind(), key);
    if (!value.isValid())
        return;
    // The default is looked up as data and then as shown text. One that matches no entry changes
    // nothing.
    int index = combo->findData(value.toString(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = combo->findText(value.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    const QString chosen = combo->itemData(index).toString();
    QString current = item->componentProperty(key).toString();
    // An empty vertical alignment counts as 居中 on a label and as 上 on other kinds, so resetting it
    // to that entry pushes nothing. For other keys an empty value stays empty in the comparison.
    if (current.isEmpty() && key == QLatin1String("verticalAlign"))
        current = item->kind() == NQWin::Label ? QStringLiteral("居中") : QStringLiteral("上");
    if (chosen == current)
        return;
    m_blocked = true;
    m_canvas->pushPropertyCommand(item, key, current, chosen);
    refreshFromTarget();
    m_blocked = false;
}

void NQWinPropertyPanel::resetPosition(bool horizontal)
{
    if (!m_target || !m_canvas || !m_canvas->undoStack() || m_target->kind() == NQWin::Window)
        return;
    NQWinComponentWidget *item = m_target;
    const QPointF position = item->pos();
    // Rounded as the field shows it: a position of 0.4 appears as 0 and counts as already reset.
    if (qRound(horizontal ? position.x() : position.y()) == 0)
        return;
    const QPointF moved = horizontal ? QPointF(0, position.y()) : QPointF(position.x(), 0);
    // The other coordinate keeps its exact value. Unlike in applyGeometry(), the item is not moved
    // here directly; that is left to the command, whose redo runs inside push().
    m_canvas->undoStack()->push(new NQWinGeometryCommand(m_canvas, item, position, item->size(), moved, item->size()));
    m_blocked = true;
    lineEdit(horizontal ? QStringLiteral("x") : QStringLiteral("y"))->setText(QStringLiteral("0"));
    m_blocked = false;
    m_canvas->setModified(true);
}

// ---- Colours and fonts

QList<QColor> NQWinPropertyPanel::presetColors()
{
    // Filled on the first call and reused after that. The order here is the order of the swatches
    // in the dialog.
    static const QList<QColor> colours = [] {
        QList<QColor> list;
        for (const char *name : {"#000000", "#FFFFFF", "#202020", "#404040", "#808080", "#CCCCCC", "#2D2D30",
                                 "#007ACC", "#1E90FF", "#4169E1", "#32CD32", "#228B22", "#FF4500", "#FFA500",
                                 "#9370DB", "#FF69B4", "#FFD700", "#8B4513", "#DC143C", "#00CED1"})
            list.append(QColor(QLatin1String(name)));
        return list;
    }();
    return colours;
}

void NQWinPropertyPanel::setColorChooser(ColorChooser chooser)
{
    colorChooser() = std::move(chooser);
}

void NQWinPropertyPanel::setOtherColorChooser(ColorChooser chooser)
{
    otherColorChooser() = chooser ? std::move(chooser) : ColorChooser(runColorDialog);
}

// Builds the dialog without running it; the caller deletes it. The handlers write through
// `chosen`, which must therefore outlive the dialog. They do so right before accept(), so a
// cancelled dialog leaves it untouched.
QDialog *NQWinPropertyPanel::createColorDialog(QWidget *parent, const QColor &initial, QColor *chosen)
{
    auto *dialog = new QDialog(parent);
    dialog->setWindowTitle(QStringLiteral("选择颜色"));
    auto *layout = new QVBoxLayout(dialog);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *swatches = new QWidget;
    auto *grid = new QGridLayout(swatches);
    grid->setSpacing(6);
    const QList<QColor> presets = presetColors();
    for (int i = 0; i < presets.size(); ++i) {
        const QColor colour = presets.at(i);
        auto *swatch = new QPushButton;
        swatch->setFixedSize(28, 22);
        swatch->setStyleSheet(DarkStyle::swatch(colour));
        QObject::connect(swatch, &QPushButton::clicked, dialog, [dialog, chosen, colour] {
            *chosen = colour;
            dialog->accept();
        });
        // Eight swatches to a row: index 10 lands in row 1, column 2, and the last of the 20
        // presets, index 19, in row 2, column 3.
        grid->addWidget(swatch, i / 8, i % 8);
    }
    scroll->setWidget(swatches);
    layout->addWidget(scroll);
    auto *other = new QPushButton(QStringLiteral("其他颜色…"), dialog);
    const QColor start = initial.isValid() ? initial : QColor(Qt::white);
    QObject::connect(other, &QPushButton::clicked, dialog, [dialog, chosen, start] {
        const QColor colour = otherColorChooser()(dialog, start);
        // Cancelling the second dialog leaves this one open, so a preset can still be picked.
        if (!colour.isValid())
            return;
        *chosen = colour;
        dialog->accept();
    });
    layout->addWidget(other);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

QColor NQWinPropertyPanel::chooseColor(QWidget *parent, const QColor &initial)
{
    // A function from setColorChooser() replaces the whole dialog, presets included.
    if (colorChooser())
        return colorChooser()(parent, initial);
    QColor chosen;
    // Deleted on return although it may have a parent; otherwise a dialog would stay with the
    // parent window for each use. `chosen` is declared first, so it outlives the dialog.
    QScopedPointer<QDialog> dialog(createColorDialog(parent, initial, &chosen));
    if (dialog->exec() == QDialog::Accepted && chosen.isValid())
        return chosen;
    return QColor();
}

void NQWinPropertyPanel::pickColor(QLineEdit *edit, const QString &key)
{
    if (!m_target || !m_canvas || !edit)
        return;
    NQWinComponentWidget *item = m_target;
    // Starts from the text in the field, which may not be committed yet. Text that QColor cannot
    // read, a blank included, starts the dialog at white.
    QColor initial(edit->text().trimmed());
    if (!initial.isValid())
        initial = Qt::white;
    const QColor chosen = chooseColor(window(), initial);
    if (!chosen.isValid() || !item)
        return;
    const QString name = chosen.name(QColor::HexRgb);
    const QString current = item->componentProperty(key).toString();
    // name() writes lower-case hex, so a stored "#007ACC" equals a picked "#007acc" and no command
    // is pushed.
    if (name.compare(current, Qt::CaseInsensitive) == 0)
        return;
    m_canvas->pushPropertyCommand(item, key, current, name);
    m_blocked = true;
    edit->setText(name);
    m_blocked = false;
}

// These head the font list in this order, installed or not. Some appear under both their English
// and their Chinese name, since a system may report either.
QStringList NQWinPropertyPanel::preferredFontFamilies()
{
    return {QStringLiteral("Microsoft YaHei UI"), QStringLiteral("微软雅黑"), QStringLiteral("Segoe UI"),
            QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun"), QStringLiteral("新宋体"),
            QStringLiteral("KaiTi"), QStringLiteral("楷体"), QStringLiteral("FangSong"), QStringLiteral("仿宋"),
            QStringLiteral("Consolas"), QStringLiteral("Courier New")};
}

QStringList NQWinPropertyPanel::fontFamilyList()
{
    const QStringList preferred = preferredFontFamilies();
    QStringList result;
    result.reserve(preferred.size() + 800);
    // Shared by both loops, so an installed family that is already at the head, such as Consolas,
    // is not listed again.
    QSet<QString> taken;
    for (const QString &name : preferred) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty() || taken.contains(trimmed))
            continue;
        taken.insert(trimmed);
        result.append(trimmed);
    }
    QStringList system;
    for (const QString &family : QFontDatabase().families()) {
        // A leading dot marks private system fonts on macOS; they are left out.
        if (family.isEmpty() || family.startsWith(QLatin1Char('.')) || taken.contains(family))
            continue;
        taken.insert(family);
        system.append(family);
    }
    // Just the installed families are sorted, by the user's locale; the preferred ones keep their
    // own order in front.
    std::sort(system.begin(), system.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    return result + system;
}
