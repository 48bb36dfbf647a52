#pragma once

#include "DesignDocument.h"
#include "UnreadFileGuard.h"

#include <QGraphicsView>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class DuilibComponentWidget;
class QGraphicsScene;
class QTextStream;
class QXmlStreamReader;

// The DuiLib skin designer's view: it owns the scene of element items, keeps the open document
// (root, every element, selection, file, modified flag, window size, zoom), stacks the children
// of windows and vertical and horizontal layouts, and handles selection, deletion, keys, panning,
// zooming and dropped tag names. It reads and writes the skin file itself. Failures are reported
// as warnings and false results only: no dialog, no undo history.
class DuilibDesignCanvas : public QGraphicsView, public DesignDocument
{
    Q_OBJECT

public:
    DuilibDesignCanvas();

    // Elements nest at most this deep; a deeper skin is refused. No real skin comes near it.
    static constexpr int MaxDepth = 256;

    // False, with the reason in loadError(), when the file is refused (by the build's reader, as
    // malformed XML or as nested too deep); a later save over that file must be confirmed
    // (unreadGuard()).
    bool loadFromFile(const QString &path);
    // An empty path saves to the current file. False when nothing was written; a failed write
    // also emits saveFailed.
    bool saveToFile(const QString &path);
    bool parseXml(const QString &text);
    // Why the last load failed, in the build's words; empty after a successful one.
    QString loadError() const { return m_loadError; }
    UnreadFileGuard &unreadGuard() override { return m_unreadGuard; }
    // No document, no file, nothing to save.
    void clearDocument();

    DuilibComponentWidget *rootElement() const { return m_rootElement; }
    QList<DuilibComponentWidget *> selectedElements() const { return m_selection; }
    const QList<DuilibComponentWidget *> &elements() const { return m_elements; }
    bool isModified() const override { return m_modified; }
    QString currentFile() const { return m_currentFile; }
    int windowWidth() const { return m_windowWidth; }
    int windowHeight() const { return m_windowHeight; }
    double zoom() const { return m_zoom; }

    void deleteSelected() override;
    void markModified();

    // The design as the main window sees it: a skin has no undo history and no alignment, and a
    // build reads its file (the DuiLib runtime does), never the canvas.
    NQ::WindowDesigner designer() const override { return NQ::WindowDesigner::DuiLib; }
    QWidget *designView() override { return this; }
    QString documentPath() const override { return m_currentFile; }
    bool saveDocument(const QString &path) override { return saveToFile(path); }
    void setDocumentPath(const QString &path) override { m_currentFile = path; }
    int selectionCount() const override { return m_selection.size(); }
    QUndoStack *undoStack() const override { return nullptr; }
    bool alignSelection(Alignment) override { return false; }
    QList<NQ::DesignComponent> buildRecords() const override { return {}; }
    void connectElement(DuilibComponentWidget *element);
    void selectElement(DuilibComponentWidget *element, bool additive);
    void clearSelection();
    DuilibComponentWidget *elementAt(const QPointF &scenePos) const;
    DuilibComponentWidget *addElement(int type, const QPointF &scenePos, DuilibComponentWidget *parent);
    void addElementAt(int type, const QPointF &scenePos);
    void removeElement(DuilibComponentWidget *element);
    void syncRootSize(DuilibComponentWidget *element);
    void layoutChildren(DuilibComponentWidget *container);
    void layoutTree(DuilibComponentWidget *element);
    static bool isElementVisible(DuilibComponentWidget *element);

signals:
    void fileModified();
    void componentSelected(DuilibComponentWidget *comp);
    void selectionChanged();
    // The file could not be written (a full disk, no permission): the old file and the modified
    // flag are kept; reason is the system's.
    void saveFailed(QString path, QString reason);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    void readChildren(QXmlStreamReader &reader, DuilibComponentWidget *parent);
    void failParse(const QXmlStreamReader &reader);
    void writeElement(QTextStream &out, DuilibComponentWidget *element, int depth);
    void fixTitleBarButtons(DuilibComponentWidget *element);
    void lockDescendants(DuilibComponentWidget *element);
    void adoptChildren(DuilibComponentWidget *element);
    void discardDocument();
    void installDocument(DuilibComponentWidget *root);
    void setWindowSize(int width, int height);
    void selectAll();
    // Clears the flags of the selected elements and empties the list, without a signal.
    void unselectAll();
    // Sets the element's flag (announcing it through the element) and lists it.
    void markSelected(DuilibComponentWidget *element);

    QGraphicsScene *m_scene;
    QString m_currentFile;
    bool m_modified = false;
    int m_windowWidth = 960;
    int m_windowHeight = 640;
    int m_gridSize = 10;
    double m_zoom = 1.0;
    DuilibComponentWidget *m_rootElement = nullptr;
    QList<DuilibComponentWidget *> m_elements;
    QList<DuilibComponentWidget *> m_selection;
    bool m_panning = false;
    QPoint m_lastPanPos;
    QString m_loadError;
    UnreadFileGuard m_unreadGuard;
    // The document's root was no window: the designer put one around it.
    bool m_addedRoot = false;
    // Comments after the root element.
    QStringList m_tailComments;
};
