#include "platform/nativefile.h"
#include "shell/app.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    PrepareProcessForFileWrites();
    InitApplication();
    TForm1 window;
    window.show();
    return QApplication::exec();
}
