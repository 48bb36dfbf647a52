#pragma once

#include <QGraphicsView>
#include <QList>
#include <QPoint>
#include <QString>

class DuilibComponentWidget;
class QGraphicsScene;
class QTextStream;
class QXmlStreamReader;

// The DuiLib skin designer's view: it owns the scene of element items, keeps the open document
// (root, every element, selection, file, modified flag, window size, zoom), stacks the children
// of windows and vertical and horizontal layouts, and handles selection, deletion, keys, panning,
// zooming and dropped tag names. It reads and writes the skin file itself. Failures are reported
// as warnings and false results only: no dialog, no undo history.
class DuilibDesignCanvas : public QGraphicsView
{
    Q_OBJECT

public:
    DuilibDesignCanvas();

    bool loadFromFile(const QString &path);
    // An empty path saves to the current file.
    bool saveToFile(const QString &path);
    bool parseXml(const QString &text);

    DuilibComponentWidget *rootElement() const { return m_rootElement; }
    QList<DuilibComponentWidget *> selectedElements() const { return m_selection; }
    const QList<DuilibComponentWidget *> &elements() const { return m_elements; }
    bool isModified() const { return m_modified; }
    QString currentFile() const { return m_currentFile; }
    int windowWidth() const { return m_windowWidth; }
    int windowHeight() const { return m_windowHeight; }
    double zoom() const { return m_zoom; }

    void deleteSelected();
    void markModified();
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
};
