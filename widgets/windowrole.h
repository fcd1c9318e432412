#pragma once

class QWidget;

// A window of the program's own beyond the main window (a plain QWidget
// made a window) is a window to screen readers, with its title, as the
// desktop's windows are; Qt's own interface would make it a mere filler.
void AnnounceAsWindow(QWidget& window);
