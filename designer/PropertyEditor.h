#pragma once

#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class ComponentWidget;
class PropertyEditorWidget;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The form designer's property panel: the kind and name of one component and one editor row per
// property of its kind. Every edit goes into the component at once, through its own setter, and is
// announced with propertyChanged; the panel never calls the canvas. The owner sets the component
// and asks for refreshValues after changing it by other means; a component that goes (a canvas
// cleared for another document) empties the panel, and its place, size and name follow the canvas.
class PropertyEditor : public QWidget
{
    Q_OBJECT

public:
    explicit PropertyEditor(QWidget *parent = nullptr);

    // Shows a component, or nothing for null; the rows are rebuilt every time.
    void setComponent(ComponentWidget *component);
    ComponentWidget *component() const { return m_component; }
    // Puts the component's current values into the rows, silently: nothing is applied or announced.
    void refreshValues();

signals:
    void propertyChanged(const QString &propertyName, const QVariant &value);

public slots:
    void onPropertyValueChanged(const QString &propertyName, const QVariant &value);

private:
    void setupUi();
    void buildEditors();
    QWidget *createPropertyRow(const QString &label, PropertyEditorWidget *editor);
    // Puts the component's current values into the rows of these keys, silently.
    void refreshRows(const QStringList &keys);
    // Shows text in the name row without announcing it.
    void showNameInRow(const QString &name);
    // Another component of the component's canvas already has the name (compared case-sensitively).
    bool nameTaken(const QString &name) const;

    QVBoxLayout *m_mainLayout = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_contentWidget = nullptr;
    QVBoxLayout *m_editorsLayout = nullptr;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QPointer<ComponentWidget> m_component;
    QList<QMetaObject::Connection> m_componentConnections;
    QMap<QString, PropertyEditorWidget *> m_editors;
};
