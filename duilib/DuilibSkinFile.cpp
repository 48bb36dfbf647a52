// Reading and writing of the skin file: the XML tree becomes element items with the load-time
// rewrites the designer relies on (caption buttons, client height, window size, locking), and
// goes back out as indented XML with the attributes in name order.

#include "DuilibComponentWidget.h"
#include "DuilibDesignCanvas.h"

#include <QFile>
#include <QGraphicsScene>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QtDebug>

namespace {

QMap<QString, QString> attributesOf(const QXmlStreamReader &reader)
{
    QMap<QString, QString> attributes;
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        attributes.insert(attribute.name().toString(), attribute.value().toString());
    return attributes;
}

// The width and height of a "size" value of exactly two positive numbers; an invalid size else.
QSize parseSize(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char(','));
    if (value.isEmpty() || parts.size() != 2)
        return QSize();
    const int width = parts[0].trimmed().toInt();
    const int height = parts[1].trimmed().toInt();
    return width > 0 && height > 0 ? QSize(width, height) : QSize();
}

DuilibComponentWidget *newElement(const QXmlStreamReader &reader, DuilibComponentWidget *parent)
{
    const QString tag = reader.name().toString();
    int type = DuilibComponentWidget::typeFromTag(tag);
    auto *element =
        new DuilibComponentWidget(type == DuilibComponentWidget::NoType ? DuilibComponentWidget::GenericControlType : type, parent);
    if (type == DuilibComponentWidget::NoType)
        element->setReadTag(tag);
    element->setAttributes(attributesOf(reader));
    return element;
}

// A tree that never reached the scene: its elements are not items of one another yet.
void deleteDetachedTree(DuilibComponentWidget *element)
{
    const QList<DuilibComponentWidget *> children = element->childElements();
    for (DuilibComponentWidget *child : children)
        deleteDetachedTree(child);
    delete element;
}

QString escapeValue(QString value)
{
    value.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    value.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    value.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return value;
}

void warnParseError(const QXmlStreamReader &reader)
{
    qWarning().noquote() << "DuilibDesignCanvas: XML parse error:" << reader.errorString() << "line"
                         << reader.lineNumber() << "col" << reader.columnNumber();
}

} // namespace

bool DuilibDesignCanvas::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning().noquote() << "DuilibDesignCanvas: Failed to open" << path;
        return false;
    }
    QByteArray bytes = file.readAll();
    file.close();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    static const QRegularExpression spaceAfterBracket(QStringLiteral("<\\s+"));
    static const QRegularExpression roundCorner(QStringLiteral("\\s*roundcorner=\"[^\"]*\""));
    text.replace(spaceAfterBracket, QStringLiteral("<"));
    text.replace(roundCorner, QString());
    if (!parseXml(text))
        return false;
    m_currentFile = path;
    m_modified = false;
    return true;
}

bool DuilibDesignCanvas::parseXml(const QString &text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    if (!reader.isStartElement()) {
        qWarning().noquote() << "DuilibDesignCanvas: XML parse error: no root element found";
        return false;
    }
    if (reader.hasError()) {
        warnParseError(reader);
        return false;
    }

    // The new tree is built apart and replaces the document only when the whole file was read,
    // so a file broken inside its root leaves the open document, unsaved edits included, alone.
    DuilibComponentWidget *root = nullptr;
    if (reader.name().compare(QLatin1String("Window"), Qt::CaseInsensitive) == 0) {
        root = new DuilibComponentWidget(0, nullptr);
        root->setAttributes(attributesOf(reader));
        const QSize size = parseSize(root->attribute(QStringLiteral("size")));
        if (size.isValid())
            root->resize(size);
        readChildren(reader, root);
    } else {
        root = new DuilibComponentWidget(0, nullptr);
        root->resize(m_windowWidth, m_windowHeight);
        DuilibComponentWidget *element = newElement(reader, root);
        root->childElements().append(element);
        readChildren(reader, element);
    }
    if (reader.hasError()) {
        warnParseError(reader);
        deleteDetachedTree(root);
        return false;
    }
    discardDocument();
    installDocument(root);
    return true;
}

void DuilibDesignCanvas::readChildren(QXmlStreamReader &reader, DuilibComponentWidget *parent)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            return;
        if (!reader.isStartElement())
            continue;
        DuilibComponentWidget *element = newElement(reader, parent);
        if (element->elementType() != 0) {
            if (element->attrWidth() > 0)
                element->resize(element->attrWidth(), element->size().height());
            if (element->attrHeight() > 0)
                element->resize(element->size().width(), element->attrHeight());
        } else {
            const QSize size = parseSize(element->attribute(QStringLiteral("size")));
            if (size.isValid())
                element->resize(size);
        }
        if (!parent->childElements().contains(element))
            parent->childElements().append(element);
        readChildren(reader, element);
    }
}

void DuilibDesignCanvas::discardDocument()
{
    m_selection.clear();
    m_elements.clear();
    m_rootElement = nullptr;
    m_scene->clear();
}

void DuilibDesignCanvas::installDocument(DuilibComponentWidget *root)
{
    m_rootElement = root;
    root->setPos(0, 0);
    m_scene->addItem(root);
    m_elements.append(root);
    fixTitleBarButtons(root);

    const QList<DuilibComponentWidget *> &top = root->childElements();
    if (!top.isEmpty() && top.first()->elementType() == 1 && top.first()->childElements().size() > 1) {
        DuilibComponentWidget *client = top.first()->childElements().at(1);
        // The DuiLib runtime gives a layout of height -1 what its parent has left: the client
        // area below the title bar fills the window.
        if (client->elementType() == 1 && client->attribute(QStringLiteral("height")).isEmpty())
            client->setAttribute(QStringLiteral("height"), QStringLiteral("-1"));
    }

    const QSize size = parseSize(root->attribute(QStringLiteral("size")));
    if (size.isValid()) {
        setWindowSize(size.width(), size.height());
        root->resize(size);
    }
    connect(root, &DuilibComponentWidget::componentSelected, this, [this, root]() { selectElement(root, false); });
    connect(root, &DuilibComponentWidget::componentResized, this, &DuilibDesignCanvas::syncRootSize);
    lockDescendants(root);
    adoptChildren(root);
    layoutTree(root);
}

void DuilibDesignCanvas::fixTitleBarButtons(DuilibComponentWidget *element)
{
    static const struct
    {
        const char *name;
        QChar glyph;
    } captionButtons[] = {{"minbtn", QChar(0x2500)}, {"maxbtn", QChar(0x25A1)}, {"restorebtn", QChar(0x2750)},
                          {"closebtn", QChar(0x2715)}};
    const QString name = element->elementName();
    for (const auto &button : captionButtons) {
        if (name == QLatin1String(button.name)) {
            element->setAttribute(QStringLiteral("width"), QStringLiteral("52"));
            element->setAttribute(QStringLiteral("height"), QStringLiteral("38"));
            element->setAttribute(QStringLiteral("text"), QString(button.glyph));
        }
    }
    if (element->elementType() == 2) {
        for (DuilibComponentWidget *child : element->childElements()) {
            if (child->elementName() == QLatin1String("minbtn")) {
                element->setAttribute(QStringLiteral("height"), QStringLiteral("38"));
                break;
            }
        }
    }
    for (DuilibComponentWidget *child : element->childElements())
        fixTitleBarButtons(child);
}

void DuilibDesignCanvas::lockDescendants(DuilibComponentWidget *element)
{
    for (DuilibComponentWidget *child : element->childElements()) {
        child->setLocked(true);
        child->update();
        lockDescendants(child);
    }
}

void DuilibDesignCanvas::adoptChildren(DuilibComponentWidget *element)
{
    for (DuilibComponentWidget *child : element->childElements()) {
        child->setParentItem(element);
        m_elements.append(child);
        connectElement(child);
        adoptChildren(child);
    }
}

bool DuilibDesignCanvas::saveToFile(const QString &path)
{
    const QString target = path.isEmpty() ? m_currentFile : path;
    if (target.isEmpty() || !m_rootElement)
        return false;
    QString text;
    {
        QTextStream out(&text);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
        writeElement(out, m_rootElement, 0);
    }
    // Written beside the old file and put in its place only when complete: a full disk or a
    // lost drive leaves the skin as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qWarning().noquote() << "DuilibDesignCanvas: Failed to save to" << target;
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    // commit() does not see a failed flush of the write buffer: flush first and check it.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        qWarning().noquote() << "DuilibDesignCanvas: Failed to save to" << target << file.errorString();
        return false;
    }
    m_currentFile = target;
    m_modified = false;
    return true;
}

void DuilibDesignCanvas::writeElement(QTextStream &out, DuilibComponentWidget *element, int depth)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    const QString tag = element->tagName();
    out << indent << '<' << tag;
    const QMap<QString, QString> &attributes = element->attributes();
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
        out << ' ' << it.key() << "=\"" << escapeValue(it.value()) << '"';
    if (element->childElements().isEmpty() && !element->isContainer()) {
        out << " />\n";
        return;
    }
    out << ">\n";
    for (DuilibComponentWidget *child : element->childElements())
        writeElement(out, child, depth + 1);
    out << indent << "</" << tag << ">\n";
}
