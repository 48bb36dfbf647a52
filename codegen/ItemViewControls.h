#pragma once

#include "DesignComponent.h"

#include <QString>

// The creation of a tree view and a list view inside CreateControls, with their designed items.
// The item editors keep the items as JSON text in properties ("treeViewItems", "listViewHeaders",
// "listViewItems"); they become straight-line runtime calls here, so the program parses no JSON.
// `handle` is the control's handle variable, `style` the window styles every control of the pass
// has, `geometry` the four scaled position and size arguments, `parent` the parent window
// expression and `menu` the control identifier argument. Lines are indented by four blanks.

// A tree view; every item with children opens a block holding its handle (_tvP1, _tvP2 ... in
// document order), so that nested items need no names of their own.
QString treeViewLines(const NQ::DesignComponent &component, const QString &handle, const QString &style,
                      const QString &geometry, const QString &parent, const QString &menu);

// A list view in the report view, its columns before its rows.
QString listViewLines(const NQ::DesignComponent &component, const QString &handle, const QString &style,
                      const QString &geometry, const QString &parent, const QString &menu);
