/*
 * Leaves sizing and painting to the editor and turns left clicks into breakpoint toggles.
 */
#include "LineNumberArea.h"

#include "CodeEditor.h"

#include <QMouseEvent>

LineNumberArea::LineNumberArea(CodeEditor *editor) : QWidget(editor), m_editor(editor) {}

QSize LineNumberArea::sizeHint() const
{
    return QSize(m_editor->lineNumberAreaWidth(), 0);
}

void LineNumberArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Only the height of the click picks the line; blockNumber() counts from 0 and breakpoints
    // from 1, hence the + 1.
    const QPoint inViewport(m_editor->viewport()->x(), event->pos().y());
    m_editor->toggleBreakpoint(m_editor->cursorForPosition(inViewport).blockNumber() + 1);
}

void LineNumberArea::paintEvent(QPaintEvent *event)
{
    m_editor->lineNumberAreaPaintEvent(event);
}
