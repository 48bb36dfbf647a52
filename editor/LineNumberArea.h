#pragma once

#include <QWidget>

class CodeEditor;

// The gutter left of an editor's text: line numbers, the cursor's line, error rows and
// breakpoints. A left click toggles the breakpoint of the line at the click's height.
class LineNumberArea : public QWidget
{
public:
    explicit LineNumberArea(CodeEditor *editor);

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CodeEditor *m_editor;
};
