/*
 * Builds the component palette, a search field above a two-level tree, and turns a row of that
 * tree into a drag or a selection signal. The constructor creates only the empty widgets;
 * populateComponents then fills the tree from the static tables, categories first and entries
 * beneath them. While adding entries it records each item's kind in m_itemTypes, and that map is
 * what clicks and drags consult to tell an entry from a category heading. Searching never rebuilds
 * the tree: it hides, shows and expands the items already there.
 */
#include "ToolBox.h"

#include "DarkStyle.h"

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct PaletteRow
{
    const char *category;
    const char *displayName;
    // Not always spelled like the enumerator: NQ::VirtualTextBox goes by "SuperTextBox" here, so
    // neither can be derived from the other.
    const char *typeName;
    NQ::ComponentType type;
    const char *description;
};

// Rows appear under their category in the order of this table. The category text must equal an
// element of kCategories exactly, because addComponentEntry looks the parent up by that text and
// drops a row whose parent it does not find.
const PaletteRow kPalette[] = {
    {"基础组件", "按钮", "Button", NQ::Button, "标准按钮控件"},
    {"基础组件", "标签", "Label", NQ::Label, "静态文本显示"},
    {"基础组件", "文本框", "TextBox", NQ::TextBox, "单行文本输入"},
    {"基础组件", "多行文本框", "TextArea", NQ::TextArea, "多行文本输入"},
    {"基础组件", "富文本框", "RichEdit", NQ::RichEdit, "富文本编辑器，支持大文件"},
    {"基础组件", "复选框", "CheckBox", NQ::CheckBox, "复选框控件"},
    {"基础组件", "单选按钮", "RadioButton", NQ::RadioButton, "单选按钮控件"},
    {"基础组件", "下拉列表", "ComboBox", NQ::ComboBox, "下拉选择列表"},
    {"基础组件", "列表框", "ListBox", NQ::ListBox, "列表选择框"},
    {"容器组件", "窗口", "Window", NQ::Window, "子窗口，可设计独立界面"},
    {"容器组件", "分组框", "GroupBox", NQ::GroupBox, "分组容器"},
    {"容器组件", "选项卡", "TabWidget", NQ::TabWidget, "选项卡容器"},
    {"容器组件", "面板", "Panel", NQ::Panel, "简单面板"},
    {"布局组件", "水平布局", "HorizontalLayout", NQ::HorizontalLayout, "水平排列子控件"},
    {"布局组件", "垂直布局", "VerticalLayout", NQ::VerticalLayout, "垂直排列子控件"},
    {"布局组件", "网格布局", "GridLayout", NQ::GridLayout, "网格排列子控件"},
    {"布局组件", "水平弹簧", "HorizontalSpacer", NQ::HorizontalSpacer, "水平弹簧，用于布局中占据水平空间"},
    {"布局组件", "垂直弹簧", "VerticalSpacer", NQ::VerticalSpacer, "垂直弹簧，用于布局中占据垂直空间"},
    {"高级组件", "超级文本框", "SuperTextBox", NQ::VirtualTextBox, "超高性能文本显示，50MB+秒开"},
    {"高级组件", "进度条", "ProgressBar", NQ::ProgressBar, "进度指示器"},
    {"高级组件", "滑块", "Slider", NQ::Slider, "数值滑块"},
    {"高级组件", "树形视图", "TreeView", NQ::TreeView, "树形数据显示"},
    {"高级组件", "列表视图", "ListView", NQ::ListView, "列表数据显示"},
};

// The headings in display order.
const char *const kCategories[] = {"基础组件", "容器组件", "布局组件", "高级组件"};

// The icon of a kind: its colour and glyph. The window has no row of its own and gets the grey "?".
struct IconRow
{
    int type;
    QRgb colour;
    const char *glyph;
};

const IconRow kIcons[] = {
    {NQ::Button, qRgb(66, 165, 245), "B"},           {NQ::Label, qRgb(102, 187, 106), "L"},
    {NQ::TextBox, qRgb(255, 167, 38), "T"},          {NQ::TextArea, qRgb(255, 138, 101), "M"},
    {NQ::RichEdit, qRgb(255, 193, 7), "R"},          {NQ::CheckBox, qRgb(149, 117, 205), "☑"},
    {NQ::RadioButton, qRgb(77, 182, 172), "◉"},      {NQ::ComboBox, qRgb(240, 98, 146), "▼"},
    {NQ::ListBox, qRgb(129, 199, 132), "≡"},         {NQ::GroupBox, qRgb(100, 181, 246), "□"},
    {NQ::TabWidget, qRgb(174, 213, 129), "⊟"},       {NQ::Panel, qRgb(144, 164, 174), "▢"},
    {NQ::HorizontalLayout, qRgb(252, 230, 180), "⇔"}, {NQ::VerticalLayout, qRgb(180, 210, 252), "⇕"},
    {NQ::GridLayout, qRgb(200, 240, 200), "▦"},      {NQ::HorizontalSpacer, qRgb(120, 180, 120), "↔"},
    {NQ::VerticalSpacer, qRgb(120, 120, 180), "↕"},  {NQ::VirtualTextBox, qRgb(30, 144, 255), "S"},
    {NQ::ProgressBar, qRgb(79, 195, 247), "▰"},      {NQ::Slider, qRgb(178, 223, 219), "─"},
    {NQ::TreeView, qRgb(165, 214, 167), "⊞"},        {NQ::ListView, qRgb(128, 222, 234), "☰"},
};

// The first word a category name contains picks its colour.
struct CategoryColour
{
    const char *word;
    QRgb colour;
};

const CategoryColour kCategoryColours[] = {
    {"基础", qRgb(76, 175, 80)},
    {"容器", qRgb(33, 150, 243)},
    {"布局", qRgb(139, 195, 74)},
    {"高级", qRgb(255, 152, 0)},
};

const char kSearchStyle[] =
    "QLineEdit { background: {frame}; border: 1px solid {fieldBorder}; color: {white}; padding: 4px 8px; }"
    "QLineEdit:focus { border: 1px solid {accent}; }";

const char kTreeStyle[] =
    "QTreeWidget {    background-color: {list};    border: none;    color: {white};    font-size: 14px;}"
    "QTreeWidget::item {    padding: 4px 2px;    min-height: 22px;}"
    "QTreeWidget::item:hover {    background-color: {raised};}"
    "QTreeWidget::item:selected {    background-color: {accent};}"
    "QTreeWidget::branch:has-siblings:!adjoins-item {    border-image: url(:/icons/vline.png) 0;}"
    "QTreeWidget::branch:has-siblings:adjoins-item {    border-image: url(:/icons/branch-more.png) 0;}"
    "QTreeWidget::branch:!has-children:!has-siblings:adjoins-item {    border-image: "
    "url(:/icons/branch-end.png) 0;}"
    "QTreeWidget::branch:has-children:!has-siblings:closed,QTreeWidget::branch:closed:has-children:has-"
    "siblings {    "
    "image: url(:/icons/branch-closed.png);}"
    "QTreeWidget::branch:open:has-children:!has-siblings,QTreeWidget::branch:open:has-children:has-siblings "
    "{    "
    "image: url(:/icons/branch-open.png);}";

// Every character of the query occurs somewhere in the name, in any order.
bool hasEveryCharacter(const QString &name, const QString &query)
{
    // Repeated characters are not counted, so a doubled character is satisfied by a single
    // occurrence, and an empty query passes. The comparison respects case, unlike the substring
    // tests in filterComponents.
    for (const QChar c : query) {
        if (!name.contains(c, Qt::CaseSensitive))
            return false;
    }
    return true;
}

} // namespace

const char ToolBox::kMimeType[] = "application/x-nq-component";

QMimeData *ToolBox::makeDragData(NQ::ComponentType type)
{
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), QByteArray::number(static_cast<int>(type)));
    return data;
}

// Remembers where the left button went down. mouseMoveEvent needs that point twice: to measure how
// far the mouse has travelled and to find the row that was pressed, which may no longer be the row
// under the cursor. The base call keeps selection and click signals working.
void DraggableTreeWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPos = event->pos();
    QTreeWidget::mousePressEvent(event);
}

// Starts a palette drag once the left button is held, the mouse has travelled far enough and the
// pressed row is an entry; otherwise the move goes to the base class. Travel is the sum of both
// axes: 6 pixels right and 5 down make 11, which reaches a start distance of 10.
void DraggableTreeWidget::mouseMoveEvent(QMouseEvent *event)
{
    NQ::ComponentType type = NQ::None;
    QTreeWidgetItem *item = itemAt(m_dragStartPos);
    // The order of these tests matters: m_toolBox is checked before the call through it, and type
    // is meaningful only after entryType has returned true. A press on blank space gives a null
    // item, and a press on a category fails in entryType.
    if (!(event->buttons() & Qt::LeftButton)
        || (event->pos() - m_dragStartPos).manhattanLength() < QApplication::startDragDistance() || !item || !m_toolBox
        || !m_toolBox->entryType(item, &type) || type == NQ::None) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    // The drag takes ownership of the MIME data, and Qt disposes of the drag object itself, so
    // nothing is deleted here.
    auto *drag = new QDrag(this);
    drag->setMimeData(ToolBox::makeDragData(type));
    QPixmap picture(100, 30);
    picture.fill(DarkStyle::colour("formDragPicture"));
    {
        // The inner scope ends the painter before the pixmap is handed to the drag, since a pixmap
        // should not be copied while a painter is active on it.
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, item->text(0));
    }
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(0, 0));
    drag->exec(Qt::CopyAction);
}

// Deliberately empty. With dragging enabled, the base class's mouse handling calls this to drag
// the item in the view's own data format; doing nothing leaves the drag from mouseMoveEvent as the
// only one.
void DraggableTreeWidget::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
}

ToolBox::ToolBox()
{
    setupUi();
}

void ToolBox::setupUi()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setPlaceholderText(QStringLiteral("搜索组件..."));
    m_searchEdit->setFixedHeight(26);
    m_searchEdit->setClearButtonEnabled(true);
    m_searchEdit->setStyleSheet(DarkStyle::sheet(QString::fromUtf8(kSearchStyle)));
    // The clear button also arrives here, as a change to an empty text, which brings all rows
    // back.
    connect(m_searchEdit, &QLineEdit::textChanged, this, &ToolBox::onSearchTextChanged);
    m_layout->addWidget(m_searchEdit);

    m_treeWidget = new DraggableTreeWidget(this);
    // Without this back pointer mouseMoveEvent cannot look up a row's kind and never starts a
    // drag.
    m_treeWidget->m_toolBox = this;
    m_treeWidget->setDragEnabled(true);
    // Rows can leave the tree but nothing can be dropped on it, so the palette cannot be
    // rearranged by dragging.
    m_treeWidget->setDragDropMode(QAbstractItemView::DragOnly);
    m_treeWidget->setHeaderHidden(true);
    m_treeWidget->setRootIsDecorated(true);
    m_treeWidget->setAnimated(true);
    m_treeWidget->setIndentation(20);
    m_treeWidget->setIconSize(QSize(18, 18));
    m_treeWidget->setStyleSheet(DarkStyle::sheet(QString::fromUtf8(kTreeStyle)));
    connect(m_treeWidget, &QTreeWidget::itemClicked, this, &ToolBox::onItemClicked);
    connect(m_treeWidget, &QTreeWidget::itemDoubleClicked, this, &ToolBox::onItemDoubleClicked);
    m_layout->addWidget(m_treeWidget);
}

// Rebuilds the whole tree and may be called again. Clearing the tree deletes its items, so the
// maps that hold pointers to them must be emptied too before new items are added.
void ToolBox::populateComponents()
{
    m_treeWidget->clear();
    m_categoryItems.clear();
    m_entries.clear();
    m_itemTypes.clear();
    // All categories must exist before the first entry, which finds its parent through
    // m_categoryItems.
    for (const char *category : kCategories)
        addCategory(QString::fromUtf8(category));
    for (const PaletteRow &row : kPalette) {
        ToolBoxEntry entry;
        entry.displayName = QString::fromUtf8(row.displayName);
        entry.typeName = QString::fromUtf8(row.typeName);
        entry.type = row.type;
        entry.category = QString::fromUtf8(row.category);
        entry.description = QString::fromUtf8(row.description);
        addComponentEntry(entry.category, entry);
    }
    m_treeWidget->collapseAll();
}

void ToolBox::addCategory(const QString &name)
{
    auto *item = new QTreeWidgetItem(0);
    item->setText(0, name);
    item->setIcon(0, makeCategoryIcon(name));
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    m_treeWidget->addTopLevelItem(item);
    // The name is the key for entries added later; a second category with the same name would
    // replace the first in the map and receive them instead.
    m_categoryItems.insert(name, item);
}

// Adds one row beneath an existing category; an unknown category leaves the tree and the maps
// unchanged.
void ToolBox::addComponentEntry(const QString &category, const ToolBoxEntry &entry)
{
    QTreeWidgetItem *parent = m_categoryItems.value(category, nullptr);
    if (!parent)
        return;
    // Passing the parent to the constructor appends the item to it, and the tree then owns it.
    auto *item = new QTreeWidgetItem(parent, 0);
    item->setText(0, entry.displayName);
    item->setIcon(0, makeComponentIcon(entry.type));
    // The tooltip is also searched by filterComponents, so changing a description changes what a
    // query finds.
    item->setToolTip(0, entry.description);
    item->setData(0, Qt::UserRole, static_cast<int>(entry.type));
    // m_entries is keyed by kind and m_itemTypes by item: adding the same kind twice keeps only
    // the later entry in the first map, while both rows still resolve in the second.
    m_entries.insert(entry.type, entry);
    m_itemTypes.insert(item, entry.type);
}

// Looks the pointer up without dereferencing it. On false, *type is left as it was, so callers
// must test the result before reading it.
bool ToolBox::entryType(QTreeWidgetItem *item, NQ::ComponentType *type) const
{
    if (!item || !m_itemTypes.contains(item))
        return false;
    *type = m_itemTypes.value(item);
    return true;
}

// Draws the icon afresh on each call. A kind without a row in kIcons keeps the grey square and "?"
// set at the start.
QIcon ToolBox::makeComponentIcon(NQ::ComponentType type)
{
    QColor colour(158, 158, 158);
    QString glyph = QStringLiteral("?");
    for (const IconRow &row : kIcons) {
        if (row.type == type) {
            colour = QColor(row.colour);
            glyph = QString::fromUtf8(row.glyph);
        }
    }
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, glyph);
    // Painting must be finished before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

// Matches by containment, not equality: "基础组件" contains "基础" and gets the green (76, 175, 80). A
// name that contains none of the words keeps the grey.
QIcon ToolBox::makeCategoryIcon(const QString &name)
{
    QColor colour(158, 158, 158);
    for (const CategoryColour &row : kCategoryColours) {
        if (name.contains(QString::fromUtf8(row.word))) {
            colour = QColor(row.colour);
            break;
        }
    }
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    painter.end();
    return QIcon(pixmap);
}

void ToolBox::onSearchTextChanged(const QString &text)
{
    m_searchText = text;
    filterComponents(text);
}

// Shows a row if the trimmed query is part of its name or tooltip in either case, or if the query
// has two or more characters that all occur in the name. So "50mb" finds 超级文本框 through its
// tooltip, and "框文" finds 文本框 although the characters are in reverse order.
void ToolBox::filterComponents(const QString &text)
{
    const QString query = text.trimmed();
    for (int i = 0; i < m_treeWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = m_treeWidget->topLevelItem(i);
        bool anyShown = false;
        for (int j = 0; j < category->childCount(); ++j) {
            QTreeWidgetItem *row = category->child(j);
            const QString name = row->text(0);
            const bool shown = query.isEmpty() || name.contains(query, Qt::CaseInsensitive)
                               || row->toolTip(0).contains(query, Qt::CaseInsensitive)
                               || (query.size() >= 2 && hasEveryCharacter(name, query));
            row->setHidden(!shown);
            anyShown = anyShown || shown;
        }
        // A category stays visible only while one of its rows does. Every visible category is
        // expanded, so emptying the search leaves the whole tree open and not collapsed as
        // populateComponents left it.
        const bool showCategory = query.isEmpty() || anyShown;
        category->setHidden(!showCategory);
        if (showCategory)
            category->setExpanded(true);
    }
}

// A click on a category emits nothing and keeps the previous selection.
void ToolBox::onItemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    // Left uninitialised on purpose of the check below: it is read only after entryType has filled
    // it.
    NQ::ComponentType type;
    if (!entryType(item, &type))
        return;
    m_selectedType = type;
    emit componentSelected(type);
}

// The first click of a double click has already gone through onItemClicked, so the kind is
// selected by the time this signal is emitted.
void ToolBox::onItemDoubleClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    NQ::ComponentType type;
    if (entryType(item, &type))
        emit componentDoubleClicked(type);
}
