#pragma once

class QApplication;
class MainWindow;

// The program's identity, style, palette and style sheet, set once on the application object.
void prepareNarvodeskApplication(QApplication &application);
// The MainWindow as the program's top-level window: 1400×900 unless the settings say otherwise,
// centred on the primary screen's available area. Not shown yet.
MainWindow *createTopLevelMainWindow();
