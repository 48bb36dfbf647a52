#pragma once

#include "DesignComponent.h"

#include <QString>

// The creation of a label, a group box and a tab widget inside CreateControls. `handle` is the
// control's handle variable, `text` its caption as a wide literal, `style` the window styles every
// control of the pass has, `geometry` the four scaled position and size arguments, `parent` the
// parent window expression and `menu` the control identifier argument. Lines are indented by four
// blanks.

// A window of the runtime's owner-drawn label class; every visual setting becomes a window
// property its paint routine reads, and the label gets a font of its own.
QString labelLines(const NQ::DesignComponent &component, const QString &handle, const QString &text,
                   const QString &style, const QString &geometry, const QString &parent, const QString &menu);

// A group box, subclassed so that it fills its inside with its background colour.
QString groupBoxLines(const NQ::DesignComponent &component, const QString &handle, const QString &text,
                      const QString &style, const QString &geometry, const QString &parent);

// A tab control with its pages; each page gets a panel window from the runtime.
QString tabWidgetLines(const NQ::DesignComponent &component, const QString &handle, const QString &style,
                       const QString &geometry, const QString &parent, const QString &menu);

// Where a control on a page of the tab widget `tabWidget` sits on the page's panel, relative to
// the tab widget's corner: the size of the tab strip on the side "tabPosition" names.
void tabPageOffset(const NQ::DesignComponent &tabWidget, int *dx, int *dy);
