#include "platform/nativefile.h"
#include "shell/app.h"
#include "shell/commandline.h"
#include "shell/startup.h"
#include "widgets/application.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

QList<QByteArray> argumentsOf(int argc, char* argv[]) {
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    // Help and version need no display.
    const CommandLine early = ParseCommandLine(argumentsOf(argc, argv));
    if (early.action == CommandLine::Action::Help || early.action == CommandLine::Action::Version) {
        std::fputs(
            qPrintable(early.action == CommandLine::Action::Help ? UsageText() : VersionText()),
            stdout);
        return 0;
    }
    QApplication application(argc, argv); // takes Qt's own options out
    const CommandLine line = ParseCommandLine(argumentsOf(argc, argv));
    if (line.action == CommandLine::Action::Usage) {
        std::fprintf(stderr, "tintaroviewer: unbekannte Option %s\n%s", line.unknown.constData(),
                     qPrintable(UsageText()));
        return 2;
    }
    PrepareProcessForFileWrites();
    InitApplication();
    TForm1 window;
    window.show();
    if (line.path) {
        // Once the window is up, so that an error box stands over it.
        QTimer::singleShot(0, &window, [&window, path = *line.path] {
            Application::Run([&] { window.PfadOeffnen(path); });
        });
    }
    if (line.overview) // beside the window once the window system has framed it
        new AfterFirstPicture(&window,
                              [&window] { Application::Run([&] { window.UebersichtOeffnen(); }); });
    return QApplication::exec();
}
