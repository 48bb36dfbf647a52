/*
 * Edits a list view's columns and rows in two tables and converts both to and from JSON text. Each
 * row of the header table describes one column of the item table, so header changes end in
 * syncItemColumns, which resizes and relabels the item table. The header table has to be filled
 * before setItems, which takes its column count from it. headers() and items() read the widgets
 * back, while the static parse and write functions touch no dialog state.
 */
#include "ListViewItemsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Applied only when headers() reads the table; parseHeaders lets smaller widths through.
constexpr int kMinimumWidth = 20;
constexpr int kDefaultWidth = 100;

// Empty text, broken JSON and a JSON object all clear *ok and give an empty array, so callers can
// tell them from a valid "[]".
QJsonArray parseArray(const QString &text, bool *ok)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    *ok = !text.isEmpty() && error.error == QJsonParseError::NoError && document.isArray();
    return document.array();
}

// A whole number from JSON, or the fallback for another type or a fraction.
int wholeNumber(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // The cast drops the fraction, so 80.0 equals 80 and passes, while 80.5 differs from 80 and
    // gives the fallback.
    return number == static_cast<int>(number) ? static_cast<int>(number) : fallback;
}

QString compact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The button has no parent yet; it gets one when setupUi adds the filled row to a group's layout.
QPushButton *addButton(QHBoxLayout *row, const QString &text)
{
    auto *button = new QPushButton(text);
    row->addWidget(button);
    return button;
}

} // namespace

ListViewItemsDialog::ListViewItemsDialog(QWidget *parent) : QDialog(parent)
{
    setupUi();
}

void ListViewItemsDialog::setupUi()
{
    setWindowTitle(QStringLiteral("设置列表视图项目"));
    resize(600, 450);
    auto *layout = new QVBoxLayout(this);

    auto *headerGroup = new QGroupBox(QStringLiteral("表头"));
    auto *headerLayout = new QVBoxLayout(headerGroup);
    // headers() reads these columns by index: title and width as cell texts, alignment from a
    // combo box set as the cell's widget.
    m_headerTable = new QTableWidget(0, 3);
    m_headerTable->setHorizontalHeaderLabels({QStringLiteral("标题"), QStringLiteral("宽度"), QStringLiteral("对齐")});
    m_headerTable->horizontalHeader()->setStretchLastSection(true);
    m_headerTable->setColumnWidth(1, 80);
    m_headerTable->setColumnWidth(2, 90);
    headerLayout->addWidget(m_headerTable);
    auto *headerButtons = new QHBoxLayout;
    m_addHeaderButton = addButton(headerButtons, QStringLiteral("添加列"));
    m_removeHeaderButton = addButton(headerButtons, QStringLiteral("删除列"));
    headerButtons->addStretch();
    headerLayout->addLayout(headerButtons);
    layout->addWidget(headerGroup);

    auto *itemGroup = new QGroupBox(QStringLiteral("项目数据"));
    auto *itemLayout = new QVBoxLayout(itemGroup);
    m_itemTable = new QTableWidget(0, 1);
    m_itemTable->horizontalHeader()->setStretchLastSection(true);
    itemLayout->addWidget(m_itemTable);
    auto *itemButtons = new QHBoxLayout;
    m_addItemButton = addButton(itemButtons, QStringLiteral("添加行"));
    m_removeItemButton = addButton(itemButtons, QStringLiteral("删除行"));
    itemButtons->addStretch();
    itemLayout->addLayout(itemButtons);
    layout->addWidget(itemGroup);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_addHeaderButton, &QPushButton::clicked, this, &ListViewItemsDialog::onAddHeader);
    connect(m_removeHeaderButton, &QPushButton::clicked, this, &ListViewItemsDialog::onRemoveHeader);
    connect(m_addItemButton, &QPushButton::clicked, this, &ListViewItemsDialog::onAddItem);
    connect(m_removeItemButton, &QPushButton::clicked, this, &ListViewItemsDialog::onRemoveItem);
    // Also fires when code sets a header item, so filling the header table from outside keeps the
    // item columns in step.
    connect(m_headerTable, &QTableWidget::cellChanged, this, &ListViewItemsDialog::onHeadersChanged);
}

// An align other than 0, 1 or 2 is not found, which leaves the combo without a selection;
// headers() reads that as 0. The combo has no parent, so the caller must place it.
QComboBox *ListViewItemsDialog::createAlignCombo(int align)
{
    auto *combo = new QComboBox;
    combo->addItem(QStringLiteral("左对齐"), 0);
    combo->addItem(QStringLiteral("居中"), 1);
    combo->addItem(QStringLiteral("右对齐"), 2);
    combo->setCurrentIndex(combo->findData(align));
    return combo;
}

void ListViewItemsDialog::syncItemColumns()
{
    // One column stays even without headers, so rows can still be shown. Lowering the count drops
    // the cells of the rightmost columns.
    const int count = qMax(1, m_headerTable->rowCount());
    m_itemTable->setColumnCount(count);
    QStringList labels;
    for (int i = 0; i < count; ++i) {
        const QTableWidgetItem *title = m_headerTable->item(i, 0);
        labels << (title && !title->text().isEmpty() ? title->text() : QStringLiteral("列%1").arg(i + 1));
    }
    m_itemTable->setHorizontalHeaderLabels(labels);
}

// Replaces the rows shown and fits each to the columns: with three headers, a row of two cells
// gets an empty third, and a row of five loses its last two.
void ListViewItemsDialog::setItems(const QList<QStringList> &rows)
{
    syncItemColumns();
    m_itemTable->setRowCount(rows.size());
    const int columns = qMax(1, m_headerTable->rowCount());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c)
            m_itemTable->setItem(r, c, new QTableWidgetItem(rows.at(r).value(c)));
    }
}

// Gives one header per table row, untitled ones included, so positions keep matching the item
// columns. A stored width of 10 placed in the table comes back as 100; there is no upper limit.
QList<ListViewHeader> ListViewItemsDialog::headers() const
{
    QList<ListViewHeader> result;
    for (int r = 0; r < m_headerTable->rowCount(); ++r) {
        ListViewHeader header;
        if (const QTableWidgetItem *title = m_headerTable->item(r, 0))
            header.title = title->text();
        header.width = kDefaultWidth;
        if (const QTableWidgetItem *width = m_headerTable->item(r, 1)) {
            bool ok = false;
            const int value = width->text().toInt(&ok, 10);
            if (ok && value >= kMinimumWidth)
                header.width = value;
        }
        header.align = 0;
        if (auto *combo = qobject_cast<QComboBox *>(m_headerTable->cellWidget(r, 2))) {
            if (combo->currentIndex() >= 0)
                header.align = combo->currentData().toInt();
        }
        result.append(header);
    }
    return result;
}

QList<QStringList> ListViewItemsDialog::items() const
{
    QList<QStringList> rows;
    for (int r = 0; r < m_itemTable->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_itemTable->columnCount(); ++c) {
            // Cells in a column that syncItemColumns added have no item until edited; they count
            // as empty text, so each row has as many entries as the table has columns.
            const QTableWidgetItem *cell = m_itemTable->item(r, c);
            row << (cell ? cell->text() : QString());
        }
        rows.append(row);
    }
    return rows;
}

void ListViewItemsDialog::onAddHeader()
{
    const int row = m_headerTable->rowCount();
    // Without the blocker each setItem would run onHeadersChanged on a half-filled row; the call
    // at the end syncs once instead.
    const QSignalBlocker blocker(m_headerTable);
    m_headerTable->insertRow(row);
    m_headerTable->setItem(row, 0, new QTableWidgetItem(QStringLiteral("新列")));
    m_headerTable->setItem(row, 1, new QTableWidgetItem(QStringLiteral("100")));
    m_headerTable->setCellWidget(row, 2, createAlignCombo(0));
    syncItemColumns();
}

void ListViewItemsDialog::onRemoveHeader()
{
    const int row = m_headerTable->currentRow();
    if (row < 0)
        return;
    m_headerTable->removeRow(row);
    // The matching column has to go before the sync, which only cuts from the right. Removing A
    // from A, B, C would otherwise drop C's cells and leave A's under B. Removing the last header
    // deletes its column too, and the sync then adds a blank one.
    if (row < m_itemTable->columnCount())
        m_itemTable->removeColumn(row);
    syncItemColumns();
}

void ListViewItemsDialog::onAddItem()
{
    const int row = m_itemTable->rowCount();
    m_itemTable->insertRow(row);
    const int columns = qMax(1, m_headerTable->rowCount());
    for (int c = 0; c < columns; ++c)
        m_itemTable->setItem(row, c, new QTableWidgetItem(QString()));
}

void ListViewItemsDialog::onRemoveItem()
{
    // Is -1 when no cell is current, and then nothing is removed.
    const int row = m_itemTable->currentRow();
    if (row >= 0)
        m_itemTable->removeRow(row);
}

// Width edits come here too and merely set the same labels again.
void ListViewItemsDialog::onHeadersChanged()
{
    syncItemColumns();
}

// An element that is no object still yields a default header, so later columns keep their
// positions: [{"title":"A"},5] gives "A" and an untitled column, both 100 wide. Ranges are not
// checked here, so an align of 7 is passed on.
QList<ListViewHeader> ListViewItemsDialog::parseHeaders(const QString &text)
{
    QList<ListViewHeader> headers;
    bool ok = false;
    const QJsonArray array = parseArray(text, &ok);
    if (!ok)
        return headers;
    for (const QJsonValue &element : array) {
        ListViewHeader header;
        if (element.isObject()) {
            const QJsonObject object = element.toObject();
            header.title = object.value(QStringLiteral("title")).toString();
            header.width = wholeNumber(object.value(QStringLiteral("width")), kDefaultWidth);
            header.align = wholeNumber(object.value(QStringLiteral("align")), 0);
        }
        headers.append(header);
    }
    return headers;
}

// An element that is no array becomes an empty row, and a cell that is no string becomes empty
// text: [["a",5],7] gives one row of "a" and "", then one without cells. Rows may differ in
// length; setItems evens them out.
QList<QStringList> ListViewItemsDialog::parseItems(const QString &text)
{
    QList<QStringList> rows;
    bool ok = false;
    const QJsonArray array = parseArray(text, &ok);
    if (!ok)
        return rows;
    for (const QJsonValue &element : array) {
        QStringList row;
        for (const QJsonValue &cell : element.toArray())
            row << cell.toString();
        rows.append(row);
    }
    return rows;
}

QString ListViewItemsDialog::headersToJson(const QList<ListViewHeader> &headers)
{
    QJsonArray array;
    for (const ListViewHeader &header : headers) {
        // An align outside 0 to 2 is written as 0, not as the nearest bound: 5 is bounded to 2,
        // which differs from 5, so 0 is stored. The width is written unchanged.
        array.append(QJsonObject{{QStringLiteral("align"), qBound(0, header.align, 2) == header.align ? header.align : 0},
                                 {QStringLiteral("title"), header.title},
                                 {QStringLiteral("width"), header.width}});
    }
    return compact(array);
}

// Cells are written as JSON strings, the only cell type parseItems keeps; no rows give "[]".
QString ListViewItemsDialog::itemsToJson(const QList<QStringList> &rows)
{
    QJsonArray array;
    for (const QStringList &row : rows)
        array.append(QJsonArray::fromStringList(row));
    return compact(array);
}
