#include "PropertyEditor.h"

#include "ComponentWidget.h"
#include "DarkStyle.h"
#include "DesignCanvas.h"
#include "DesignerDialogs.h"
#include "PropertyDescriptor.h"
#include "PropertyEditorWidget.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const char kNameKey[] = "name";

void addLabelledRow(QVBoxLayout *parent, const QString &caption, QLabel *value)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addWidget(value, 1);
    parent->addLayout(row);
}

} // namespace

PropertyEditor::PropertyEditor(QWidget *parent) : QWidget(parent)
{
    setupUi();
}

void PropertyEditor::setupUi()
{
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(4, 4, 4, 4);
    m_mainLayout->setSpacing(4);

    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("组件"), header);
    title->setStyleSheet(DarkStyle::sheet(QStringLiteral("font-weight: bold; color: {accent};")));
    headerLayout->addWidget(title);
    m_typeLabel = new QLabel(QStringLiteral("None"), header);
    m_nameLabel = new QLabel(QStringLiteral("None"), header);
    addLabelledRow(headerLayout, QStringLiteral("类型:"), m_typeLabel);
    addLabelledRow(headerLayout, QStringLiteral("名称:"), m_nameLabel);
    m_mainLayout->addWidget(header, 0);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setWidgetResizable(true);
    m_contentWidget = new QWidget;
    m_editorsLayout = new QVBoxLayout(m_contentWidget);
    m_editorsLayout->setContentsMargins(4, 4, 4, 4);
    m_editorsLayout->setSpacing(2);
    m_scrollArea->setWidget(m_contentWidget);
    m_mainLayout->addWidget(m_scrollArea, 1);
}

void PropertyEditor::setComponent(ComponentWidget *component)
{
    // Late deletion: the call may come from an editor's own signal. Silenced first: a row that
    // still has the focus reports its unfinished text when the focus leaves it, which must not
    // land on the next component.
    for (PropertyEditorWidget *editor : qAsConst(m_editors)) {
        editor->blockSignals(true);
        editor->deleteLater();
    }
    m_editors.clear();
    // Hidden at once: until the event loop deletes them they would paint under the new rows.
    while (QLayoutItem *item = m_editorsLayout->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }

    for (const QMetaObject::Connection &connection : qAsConst(m_componentConnections))
        disconnect(connection);
    m_componentConnections.clear();
    m_component = component;
    if (!m_component) {
        m_typeLabel->setText(QStringLiteral("无"));
        m_nameLabel->setText(QStringLiteral("无"));
        return;
    }
    m_typeLabel->setText(m_component->typeDisplayName());
    m_nameLabel->setText(m_component->name());
    buildEditors();
    m_componentConnections = {
        connect(component, &QObject::destroyed, this, [this] { setComponent(nullptr); }),
        // A drag, a resize handle, the arrow keys or an undo move it without the panel.
        connect(component, &QGraphicsWidget::geometryChanged, this, [this] {
            refreshRows({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"), QStringLiteral("height")});
        }),
        // A rename from the panel, the component list or an undo.
        connect(component, &ComponentWidget::propertyChanged, this, [this] {
            if (m_component && m_nameLabel->text() != m_component->name()) {
                m_nameLabel->setText(m_component->name());
                showNameInRow(m_component->name());
            }
        }),
    };
}

void PropertyEditor::buildEditors()
{
    if (!m_component)
        return;
    const QList<PropertyDescriptor> schema = propertySchemaForType(m_component->componentType());
    for (const PropertyDescriptor &descriptor : schema) {
        PropertyEditorWidget *editor = createPropertyEditor(descriptor);
        const QVariant current = m_component->componentProperty(descriptor.name);
        if (current.isValid()) {
            editor->setValue(current);
        } else if (descriptor.type == PropertyType::Enum && !descriptor.options.isEmpty()) {
            // Shown, not stored: looking at a component must not change its window file or what
            // the build reads. Only an edit stores a value.
            editor->setValue(descriptor.options.first());
        }
        if (descriptor.readOnly)
            editor->setReadOnly(true);
        // A name is the component's id, which the program's code uses: it is applied when editing
        // finishes, not at every keystroke through names nobody meant.
        if (descriptor.name == QLatin1String(kNameKey)) {
            if (auto *text = qobject_cast<StringPropertyEditor *>(editor))
                text->setReportOnEditingFinished(true);
        }
        connect(editor, &PropertyEditorWidget::valueChanged, this, &PropertyEditor::onPropertyValueChanged);
        m_editorsLayout->addWidget(createPropertyRow(descriptor.label, editor));
        m_editors.insert(descriptor.name, editor);
    }
    m_editorsLayout->addStretch();
}

QWidget *PropertyEditor::createPropertyRow(const QString &label, PropertyEditorWidget *editor)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto *caption = new QLabel(label + QLatin1Char(':'), row);
    caption->setFixedWidth(90);
    layout->addWidget(caption, 0);
    layout->addWidget(editor, 1);
    const QString tooltip = editor->descriptor().tooltip;
    if (!tooltip.isEmpty()) {
        caption->setToolTip(tooltip);
        editor->setToolTip(tooltip);
        row->setToolTip(tooltip);
    }
    return row;
}

void PropertyEditor::onPropertyValueChanged(const QString &propertyName, const QVariant &value)
{
    if (!m_component)
        return;
    QVariant applied = value;
    if (propertyName == QLatin1String(kNameKey)) {
        const QString candidate = value.toString().trimmed();
        if (candidate.isEmpty()) {
            DesignerDialogs::instance().warning(this, QStringLiteral("名称错误"), QStringLiteral("组件名称不能为空！"));
            showNameInRow(m_component->componentProperty(QString::fromLatin1(kNameKey)).toString());
            return;
        }
        if (nameTaken(candidate)) {
            DesignerDialogs::instance().warning(this, QStringLiteral("名称冲突"),
                                                QStringLiteral("组件名称 \"%1\" 已存在，请使用其他名称！").arg(candidate));
            showNameInRow(m_component->componentProperty(QString::fromLatin1(kNameKey)).toString());
            return;
        }
        // The blanks around a name would become part of the id the code names.
        applied = candidate;
    }
    if (!m_component->scene())
        return;
    m_component->setComponentProperty(propertyName, applied);
    emit propertyChanged(propertyName, applied);
}

void PropertyEditor::refreshValues()
{
    refreshRows(m_editors.keys());
    if (m_component)
        m_nameLabel->setText(m_component->name());
}

void PropertyEditor::refreshRows(const QStringList &keys)
{
    if (!m_component)
        return;
    for (const QString &key : keys) {
        PropertyEditorWidget *editor = m_editors.value(key);
        const QVariant current = m_component->componentProperty(key);
        // A row that already shows the value is left alone: the user may be typing in it.
        if (!editor || !current.isValid() || editor->value() == current)
            continue;
        // Filling a row is no edit: announcing it would write display values (such as a whole
        // number for a fractional position) back into the component.
        const QSignalBlocker blocker(editor);
        editor->setValue(current);
    }
}

void PropertyEditor::showNameInRow(const QString &name)
{
    PropertyEditorWidget *editor = m_editors.value(QString::fromLatin1(kNameKey));
    if (!editor)
        return;
    const QSignalBlocker blocker(editor);
    editor->setValue(name);
}

bool PropertyEditor::nameTaken(const QString &name) const
{
    QGraphicsScene *scene = m_component->scene();
    if (!scene)
        return false;
    const QList<QGraphicsView *> views = scene->views();
    for (QGraphicsView *view : views) {
        auto *canvas = qobject_cast<DesignCanvas *>(view);
        if (!canvas)
            continue;
        const QList<ComponentWidget *> components = canvas->components();
        for (ComponentWidget *other : components) {
            if (other && other != m_component && other->name() == name)
                return true;
        }
        return false;
    }
    return false;
}
