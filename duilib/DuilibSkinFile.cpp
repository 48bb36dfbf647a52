// Reading and writing of the skin file: the XML tree becomes element items with what the designer
// shows beside the file (caption buttons, client height, window size, locking), and goes back out
// as indented XML that keeps every tag, attribute and comment the file held, in their order.

#include "DuilibComponentWidget.h"
#include "DuilibDesignCanvas.h"
#include "ProjectFiles.h"
#include "WholeFile.h"

#include <QGraphicsScene>
#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QtDebug>

namespace {

// The attributes of the start tag, and their names in the order they stand.
QMap<QString, QString> attributesOf(const QXmlStreamReader &reader, QStringList *order)
{
    QMap<QString, QString> attributes;
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        const QString name = attribute.name().toString();
        attributes.insert(name, attribute.value().toString());
        if (!order->contains(name))
            order->append(name);
    }
    return attributes;
}

void takeAttributes(const QXmlStreamReader &reader, DuilibComponentWidget *element)
{
    QStringList order;
    const QMap<QString, QString> attributes = attributesOf(reader, &order);
    element->setAttributes(attributes, order);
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
    takeAttributes(reader, element);
    return element;
}

// A tree that never reached the scene: its elements are not items of one another yet. Taken apart
// from the leaves up without recursion, whatever its depth.
void deleteDetachedTree(DuilibComponentWidget *root)
{
    QList<DuilibComponentWidget *> order{root};
    for (int i = 0; i < order.size(); ++i)
        order += order.at(i)->childElements();
    for (int i = order.size() - 1; i >= 0; --i)
        delete order.at(i);
}

QString escapeValue(QString value)
{
    value.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    value.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    value.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return value;
}

void writeComments(QTextStream &out, const QString &indent, const QStringList &comments)
{
    for (const QString &comment : comments)
        out << indent << "<!--" << comment << "-->\n";
}

} // namespace

void DuilibDesignCanvas::failParse(const QXmlStreamReader &reader)
{
    qWarning().noquote() << "DuilibDesignCanvas: XML parse error:" << reader.errorString() << "line"
                         << reader.lineNumber() << "col" << reader.columnNumber();
    m_loadError = QStringLiteral("第 %1 行：XML 格式错误：%2").arg(reader.lineNumber()).arg(reader.errorString());
}

bool DuilibDesignCanvas::loadFromFile(const QString &path)
{
    m_loadError.clear();
    QString text;
    QString error;
    // The build's reader: a FIFO, a device or a huge file is refused, not waited on, and bytes
    // that are no UTF-8 are reported rather than replaced.
    if (!NQ::readWindowText(path, &text, &error)) {
        qWarning().noquote() << "DuilibDesignCanvas: Failed to open" << path;
        m_loadError = error;
        m_unreadGuard.refused(path, error);
        return false;
    }
    static const QRegularExpression spaceAfterBracket(QStringLiteral("<\\s+"));
    text.replace(spaceAfterBracket, QStringLiteral("<"));
    if (!parseXml(text)) {
        m_unreadGuard.refused(path, m_loadError);
        return false;
    }
    m_unreadGuard.loaded();
    m_currentFile = path;
    m_modified = false;
    return true;
}

bool DuilibDesignCanvas::parseXml(const QString &text)
{
    m_loadError.clear();
    QXmlStreamReader reader(text);
    QStringList comments;
    while (!reader.atEnd() && !reader.isStartElement()) {
        reader.readNext();
        if (reader.isComment())
            comments.append(reader.text().toString());
    }
    if (!reader.isStartElement()) {
        qWarning().noquote() << "DuilibDesignCanvas: XML parse error: no root element found";
        m_loadError = QStringLiteral("文件中没有 XML 元素");
        return false;
    }
    if (reader.hasError()) {
        failParse(reader);
        return false;
    }

    // The new tree is built apart and replaces the document only when the whole file was read,
    // so a file broken inside its root leaves the open document, unsaved edits included, alone.
    DuilibComponentWidget *root = new DuilibComponentWidget(0, nullptr);
    const bool windowRoot = reader.name().compare(QLatin1String("Window"), Qt::CaseInsensitive) == 0;
    if (windowRoot) {
        takeAttributes(reader, root);
        root->commentsBefore() = comments;
        const QSize size = parseSize(root->attribute(QStringLiteral("size")));
        if (size.isValid())
            root->resize(size);
        readChildren(reader, root);
    } else {
        root->resize(m_windowWidth, m_windowHeight);
        DuilibComponentWidget *element = newElement(reader, root);
        element->commentsBefore() = comments;
        root->childElements().append(element);
        readChildren(reader, element);
    }
    QStringList tail;
    while (!reader.hasError() && !reader.atEnd()) {
        reader.readNext();
        if (reader.isComment())
            tail.append(reader.text().toString());
    }
    if (reader.hasError()) {
        failParse(reader);
        deleteDetachedTree(root);
        return false;
    }
    discardDocument();
    m_addedRoot = !windowRoot;
    m_tailComments = tail;
    installDocument(root);
    return true;
}

void DuilibDesignCanvas::readChildren(QXmlStreamReader &reader, DuilibComponentWidget *parent)
{
    // Without recursion, and no deeper than MaxDepth: a skin nested a hundred thousand deep must
    // neither exhaust the stack here nor give the scene a tree it handles level by level.
    int parentLevel = 1;
    for (DuilibComponentWidget *above = parent->parentElement(); above; above = above->parentElement())
        ++parentLevel;
    QList<DuilibComponentWidget *> open{parent};
    QStringList comments;
    while (!reader.atEnd() && !open.isEmpty()) {
        reader.readNext();
        if (reader.isComment()) {
            comments.append(reader.text().toString());
            continue;
        }
        if (reader.isEndElement()) {
            open.last()->commentsAtEnd() += comments;
            comments.clear();
            open.removeLast();
            continue;
        }
        if (!reader.isStartElement())
            continue;
        if (parentLevel + open.size() > MaxDepth) {
            reader.raiseError(QStringLiteral("元素嵌套超过 %1 层，设计器不打开这样的皮肤").arg(MaxDepth));
            return;
        }
        DuilibComponentWidget *element = newElement(reader, open.last());
        element->commentsBefore() = comments;
        comments.clear();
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
        open.last()->childElements().append(element);
        open.append(element);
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
        // The DuiLib runtime gives a layout without a height what its parent has left: the client
        // area below the title bar fills the window, and the designer shows it so.
        if (client->elementType() == 1 && client->attribute(QStringLiteral("height")).isEmpty())
            client->setShownAttribute(QStringLiteral("height"), QStringLiteral("-1"));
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
            element->setShownAttribute(QStringLiteral("width"), QStringLiteral("52"));
            element->setShownAttribute(QStringLiteral("height"), QStringLiteral("38"));
            element->setShownAttribute(QStringLiteral("text"), QString(button.glyph));
        }
    }
    if (element->elementType() == 2) {
        for (DuilibComponentWidget *child : element->childElements()) {
            if (child->elementName() == QLatin1String("minbtn")) {
                element->setShownAttribute(QStringLiteral("height"), QStringLiteral("38"));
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
    if (!m_unreadGuard.maySave(target)) {
        qWarning().noquote() << "DuilibDesignCanvas: not saved over the unread file" << target;
        return false;
    }
    if (!NQ::isReplaceableFile(target)) {
        qWarning().noquote() << "DuilibDesignCanvas: not saved through a link or over no regular file" << target;
        return false;
    }
    QString text;
    {
        QTextStream out(&text);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
        // A file whose root was a layout is written as it was, without the window the designer
        // put around it, as long as that window holds nothing of its own.
        const QList<DuilibComponentWidget *> &top = m_rootElement->childElements();
        if (m_addedRoot && m_rootElement->attributes().isEmpty() && top.size() == 1)
            writeElement(out, top.first(), 0);
        else
            writeElement(out, m_rootElement, 0);
        writeComments(out, QString(), m_tailComments);
    }
    // Written beside the old file and put in its place only when complete: a full disk or a
    // lost drive leaves the skin as it was.
    QString writeError;
    if (!NQ::writeWholeFile(target, text.toUtf8(), &writeError, QIODevice::Text)) {
        qWarning().noquote() << "DuilibDesignCanvas: Failed to save to" << target << writeError;
        emit saveFailed(target, writeError);
        return false;
    }
    m_currentFile = target;
    m_modified = false;
    return true;
}

void DuilibDesignCanvas::writeElement(QTextStream &out, DuilibComponentWidget *element, int depth)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    writeComments(out, indent, element->commentsBefore());
    const QString tag = element->tagName();
    out << indent << '<' << tag;
    const QMap<QString, QString> &attributes = element->attributes();
    for (const QString &name : element->attributeNames())
        out << ' ' << name << "=\"" << escapeValue(attributes.value(name)) << '"';
    if (element->childElements().isEmpty() && element->commentsAtEnd().isEmpty() && !element->isContainer()) {
        out << " />\n";
        return;
    }
    out << ">\n";
    for (DuilibComponentWidget *child : element->childElements())
        writeElement(out, child, depth + 1);
    writeComments(out, QString((depth + 1) * 2, QLatin1Char(' ')), element->commentsAtEnd());
    out << indent << "</" << tag << ">\n";
}

void DuilibDesignCanvas::clearDocument()
{
    discardDocument();
    m_currentFile.clear();
    m_modified = false;
}
