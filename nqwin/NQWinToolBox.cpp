/*
 * Offers the designer's control kinds in a searchable tree, from which they can be clicked,
 * double-clicked or dragged. A static table fills the tree, and m_itemKinds maps each entry's item
 * pointer to its kind. Clicks, double clicks and drags resolve their item through kindOf, which
 * also turns away category headings and empty space. A drag carries the kind as decimal text under
 * the component MIME type. The tree must exist before it is filled, and the pointer maps must be
 * reset whenever it is cleared.
 */
#include "NQWinToolBox.h"

#include "DarkStyle.h"
#include "NQWinComponentWidget.h"
#include "NQWinDesignCanvas.h"

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const char *const kCategory = "基础组件";

struct ToolBoxEntry
{
    NQWinControlType kind;
    const char *text;
    const char *tooltip;
};

// The order here is the order in the tree. A new kind also needs a case in makeComponentIcon, or
// its entry gets a fully transparent icon.
const ToolBoxEntry kEntries[] = {
    {NQWin::Button, "按钮", "自绘按钮，带渐变和悬停效果"},
    {NQWin::Label, "标签", "自绘文本标签"},
    {NQWin::TextBox, "文本框", "自绘单行文本输入框"},
    {NQWin::CheckBox, "复选框", "复选框，支持三态与左右布局"},
    {NQWin::RadioButton, "单选框", "单选按钮，可与组名配合"},
    {NQWin::TextArea, "多行文本框", "多行编辑区（ES_MULTILINE）"},
};

// Holds the one runner shared by all trees, created on first use. It is returned by reference so
// that setDragRunner can replace it in place.
NQWinDraggableTree::DragRunner &dragRunner()
{
    static NQWinDraggableTree::DragRunner runner = [](QDrag *drag) { return drag->exec(Qt::CopyAction); };
    return runner;
}

QPen squarePen(const QColor &colour, qreal width = 1)
{
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

// The toolbox is kept apart from the Qt parent because mouseMoveEvent asks it for the kind of an
// item; with a null toolbox no drag is started there.
NQWinDraggableTree::NQWinDraggableTree(NQWinToolBox *toolBox, QWidget *parent)
    : QTreeWidget(parent), m_toolBox(toolBox)
{
}

// An empty runner restores the default, so the stored function is never empty when a drag calls
// it.
void NQWinDraggableTree::setDragRunner(DragRunner runner)
{
    dragRunner() = runner ? std::move(runner) : [](QDrag *drag) { return drag->exec(Qt::CopyAction); };
}

void NQWinDraggableTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPos = event->pos();
    QTreeWidget::mousePressEvent(event);
}

// A drag starts once the left button is held and the pointer has moved far enough, counted as |dx|
// + |dy|. With a start distance of 10, a move of (6, 3) gives 9 and stays with the base class,
// while (6, 4) gives 10 and starts the drag.
void NQWinDraggableTree::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)
        || (event->pos() - m_dragStartPos).manhattanLength() < QApplication::startDragDistance()) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    NQWinControlType kind;
    // The item is looked up where the button went down, not where the pointer is now, so a fast
    // move onto a neighbour still drags the pressed entry. Headings and empty space end here.
    if (!m_toolBox || !m_toolBox->kindOf(itemAt(m_dragStartPos), &kind))
        return;
    auto *drag = new QDrag(this);
    // The drag takes ownership of the MIME data.
    drag->setMimeData(NQWinToolBox::makeDragData(kind));
    QPixmap image(80, 30);
    image.fill(DarkStyle::colour("dragPicture"));
    {
        // The inner scope ends the painter before the pixmap is handed to the drag; a pixmap
        // should not be copied while it is being painted on.
        QPainter painter(&image);
        painter.setPen(Qt::white);
        QFont font(QStringLiteral("Microsoft YaHei UI"));
        font.setPointSize(9);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, NQWinComponentWidget::typeDisplayName(kind));
    }
    drag->setPixmap(image);
    // Half of 80 by 30, so the picture is centred on the pointer.
    drag->setHotSpot(QPoint(40, 15));
    dragRunner()(drag);
    // Deletion waits for the event loop, so a replacement runner may use the drag until it returns
    // but must neither delete it nor keep the pointer.
    drag->deleteLater();
}

NQWinToolBox::NQWinToolBox()
{
    registerNqwinFontSubstitutes();
    // Registering the name lets the kind travel through queued signals and be stored in a
    // QVariant.
    qRegisterMetaType<NQWinControlType>("NQWinControlType");
    setupUi();
    populateComponents();
}

NQWinToolBox::~NQWinToolBox() = default;

// The kind is written as its number in decimal digits, so a kind of value 3 travels as "3".
// Renumbering the enum therefore changes the payload. The caller owns the returned object until it
// passes it on.
QMimeData *NQWinToolBox::makeDragData(NQWinControlType kind)
{
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kNqwinComponentMimeType), QByteArray::number(int(kind)));
    return data;
}

// Returns false for null and for headings, which are never entered in the map, and then leaves
// *kind untouched. Callers pass an uninitialised variable, so they must test the result before
// reading it.
bool NQWinToolBox::kindOf(QTreeWidgetItem *item, NQWinControlType *kind) const
{
    const auto it = m_itemKinds.constFind(item);
    if (!item || it == m_itemKinds.constEnd())
        return false;
    *kind = it.value();
    return true;
}

void NQWinToolBox::setupUi()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setPlaceholderText(QStringLiteral("搜索自绘组件..."));
    m_searchEdit->setClearButtonEnabled(true);
    m_searchEdit->setStyleSheet(DarkStyle::sheet(
        QStringLiteral("QLineEdit { background: {designerField}; border: 1px solid {designerBorder}; "
                       "border-radius: 3px; padding: 4px 8px; color: {designerFieldText}; }"
                       "QLineEdit:focus { border-color: {designerAccent}; }")));
    m_layout->addWidget(m_searchEdit);

    m_tree = new NQWinDraggableTree(this, this);
    m_tree->setDragEnabled(true);
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(20, 20));
    m_tree->setIndentation(16);
    m_tree->setAnimated(true);
    m_tree->setStyleSheet(DarkStyle::sheet(
        QStringLiteral("QTreeWidget { background: {editorBackground}; border: none; color: {lightText}; }"
                       "QTreeWidget::item { padding: 4px 2px; }"
                       "QTreeWidget::item:hover { background: {treeHover}; }"
                       "QTreeWidget::item:selected { background: {treeSelection}; color: {white}; }"
                       "QTreeWidget::branch { background: {editorBackground}; }")));
    m_layout->addWidget(m_tree);

    connect(m_searchEdit, &QLineEdit::textChanged, this, &NQWinToolBox::onSearchChanged);
    connect(m_tree, &QTreeWidget::itemClicked, this, &NQWinToolBox::onItemClicked);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &NQWinToolBox::onItemDoubleClicked);
}

// Clearing the tree deletes its items, so both maps, which hold pointers to them, are emptied too
// before new items are added. Expanding comes last because it affects only items that already
// exist.
void NQWinToolBox::populateComponents()
{
    m_tree->clear();
    m_categoryItems.clear();
    m_itemKinds.clear();
    for (const ToolBoxEntry &entry : kEntries)
        addComponentEntry(QString::fromUtf8(kCategory), entry.kind, QString::fromUtf8(entry.text),
                          QString::fromUtf8(entry.tooltip));
    m_tree->expandAll();
}

void NQWinToolBox::addComponentEntry(const QString &category, NQWinControlType kind, const QString &text,
                                     const QString &tooltip)
{
    // A missing category yields null, so the heading is created with its first entry and found
    // again by the later ones: six entries, one heading.
    QTreeWidgetItem *categoryItem = m_categoryItems.value(category);
    if (!categoryItem) {
        categoryItem = new QTreeWidgetItem(m_tree, {category});
        // Without this flag the view's own drag handling cannot pick up a heading either.
        categoryItem->setFlags(categoryItem->flags() & ~Qt::ItemIsDragEnabled);
        QFont bold = categoryItem->font(0);
        bold.setBold(true);
        categoryItem->setFont(0, bold);
        m_categoryItems.insert(category, categoryItem);
    }
    auto *item = new QTreeWidgetItem(categoryItem, {text});
    item->setToolTip(0, tooltip);
    item->setIcon(0, makeComponentIcon(kind));
    m_itemKinds.insert(item, kind);
}

QIcon NQWinToolBox::makeComponentIcon(NQWinControlType kind)
{
    QPixmap pixmap(20, 20);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor blue(0, 122, 204);
    const QColor field(51, 51, 55);
    const QColor fieldEdge(100, 100, 100);
    const QColor box(45, 45, 48);
    const QColor boxEdge(160, 160, 160);
    const auto letter = [&](const QString &text, int pointSize, bool bold, const QColor &colour, const QRect &area,
                            int flags) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(pointSize);
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(squarePen(colour));
        painter.drawText(area, flags, text);
    };
    switch (kind) {
    case NQWin::Button:
        painter.setPen(Qt::NoPen);
        painter.setBrush(blue);
        painter.drawRoundedRect(QRectF(2, 4, 16, 12), 3, 3);
        letter(QStringLiteral("B"), 6, true, Qt::white, QRect(2, 4, 16, 12), Qt::AlignCenter);
        break;
    case NQWin::Label:
        letter(QStringLiteral("A"), 10, true, DarkStyle::colour("toolIconText"), QRect(0, 0, 20, 20),
               Qt::AlignCenter);
        break;
    case NQWin::TextBox:
        painter.setPen(squarePen(fieldEdge));
        painter.setBrush(field);
        painter.drawRoundedRect(QRectF(2, 5, 16, 10), 2, 2);
        painter.setPen(squarePen(blue));
        painter.drawLine(QPointF(6, 7), QPointF(6, 13));
        break;
    case NQWin::CheckBox:
        painter.setPen(squarePen(boxEdge));
        painter.setBrush(box);
        painter.drawRoundedRect(QRectF(3, 5, 8, 8), 1, 1);
        // The tick is two strokes meeting at (7, 12). It runs on to x = 14, past the box's right
        // edge at 11, and is drawn last so that it lies over the box.
        painter.setPen(squarePen(DarkStyle::colour("toolIconCheck"), 1.5));
        painter.drawLine(QPointF(4, 9), QPointF(7, 12));
        painter.drawLine(QPointF(7, 12), QPointF(14, 5));
        break;
    case NQWin::RadioButton:
        painter.setPen(squarePen(boxEdge));
        painter.setBrush(box);
        painter.drawEllipse(QRectF(3, 5, 8, 8));
        painter.setPen(Qt::NoPen);
        painter.setBrush(blue);
        painter.drawEllipse(QRectF(6, 8, 4, 4));
        break;
    case NQWin::TextArea:
        painter.setPen(squarePen(fieldEdge));
        painter.setBrush(field);
        painter.drawRoundedRect(QRectF(2, 3, 16, 14), 2, 2);
        letter(QStringLiteral("abc\n..."), 5, false, DarkStyle::colour("toolIconLines"), QRect(3, 4, 16, 14),
               Qt::AlignLeft | Qt::AlignTop);
        break;
    default:
        break;
    }
    // The painter is still alive here, so it is ended explicitly before the icon copies the
    // pixmap.
    painter.end();
    return QIcon(pixmap);
}

// Hides entries whose text lacks the search text, ignoring case, and then any heading left without
// a visible entry. Typing "文本" keeps "文本框" and "多行文本框". The heading's own name is not searched,
// and blanks are not trimmed. Items are hidden, not removed, so the pointers in m_itemKinds stay
// valid.
void NQWinToolBox::onSearchChanged(const QString &text)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = m_tree->topLevelItem(i);
        bool anyShown = false;
        for (int j = 0; j < category->childCount(); ++j) {
            QTreeWidgetItem *child = category->child(j);
            const bool shown = text.isEmpty() || child->text(0).contains(text, Qt::CaseInsensitive);
            child->setHidden(!shown);
            anyShown = anyShown || shown;
        }
        category->setHidden(!anyShown);
    }
}

// The kind is stored before the signal goes out, so a receiver that reads the selection sees the
// new one. A click on a heading keeps the previous selection.
void NQWinToolBox::onItemClicked(QTreeWidgetItem *item, int)
{
    NQWinControlType kind;
    if (!kindOf(item, &kind))
        return;
    m_selectedKind = kind;
    emit componentSelected(kind);
}

// Only emits; the stored selection is left to onItemClicked.
void NQWinToolBox::onItemDoubleClicked(QTreeWidgetItem *item, int)
{
    NQWinControlType kind;
    if (kindOf(item, &kind))
        emit componentDoubleClicked(kind);
}
