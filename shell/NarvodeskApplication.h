#pragma once

#include <QIcon>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class FramelessMainWindow;
class QApplication;

// The application's identity: name, display name, version and organisation, in that order.
// Set before the debug log opens, since the log's fallback folder is named after them.
void setNarvodeskIdentity();
// The dark palette of the application (fifteen roles, the last two for the disabled group).
QPalette narvodeskPalette();
// The application's style sheet: one rule per line.
QString narvodeskStyleSheet();
// The program's icon: "nq.ico" beside the executable when it exists, else the six logo sizes.
QIcon narvodeskIcon();
// Icon, Fusion style, palette and style sheet on the application object.
void applyNarvodeskLook(QApplication &application);
// Identity and look, as the program sets them up; for the tools that start the window the same
// way (the screenshot programs, the start-up benchmark).
void prepareNarvodeskApplication(QApplication &application);

// Where a window of the given size goes to sit in the middle of an available screen area.
QPoint centredTopLeft(const QRect &area, const QSize &size);
// The program's top-level window, centred on the primary screen's available area; not shown yet.
FramelessMainWindow *createTopLevelWindow();
