#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QPushButton;
class QTableWidget;

// One column header of a list view.
struct ListViewHeader
{
    QString title;
    int width = 100;
    int align = 0;  // 0 left, 1 centre, 2 right
};

// Edits the columns and rows of a list view. The opener fills the header table and the rows and
// reads them back when the dialog is accepted; headers and rows are stored as compact JSON texts
// ("listViewHeaders", "listViewItems") that the painting and the generator read too.
class ListViewItemsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ListViewItemsDialog(QWidget *parent = nullptr);

    static QComboBox *createAlignCombo(int align);
    void setItems(const QList<QStringList> &rows);
    // A width that is no integer or below 20 reads as 100.
    QList<ListViewHeader> headers() const;
    QList<QStringList> items() const;

    // The stored texts: parsing is lenient (defaults for what is missing or of another type), writing
    // gives the compact form.
    static QList<ListViewHeader> parseHeaders(const QString &text);
    static QList<QStringList> parseItems(const QString &text);
    static QString headersToJson(const QList<ListViewHeader> &headers);
    static QString itemsToJson(const QList<QStringList> &rows);

    QTableWidget *m_headerTable = nullptr;
    QTableWidget *m_itemTable = nullptr;
    QPushButton *m_addHeaderButton = nullptr;
    QPushButton *m_removeHeaderButton = nullptr;
    QPushButton *m_addItemButton = nullptr;
    QPushButton *m_removeItemButton = nullptr;

public slots:
    void onAddHeader();
    void onRemoveHeader();
    void onAddItem();
    void onRemoveItem();
    void onHeadersChanged();
    void syncItemColumns();

private:
    void setupUi();
};
