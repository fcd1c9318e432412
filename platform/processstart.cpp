#include "platform/processstart.h"

#include "platform/nativefile.h"

#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;

namespace {

// How a start ended, as the grandchild reports it through the pipe; nothing
// arrives when the exec succeeded.
enum class Stage : int { Direct, ThroughWine, NoWine };

struct Report {
    Stage stage;
    int error;
};

// Everything the children need is built before the fork: after it only
// async-signal-safe calls are allowed.
struct Launch {
    char* argv[3];
    char* wineArgv[4]; // wine, the program, the parameter; wineArgv[0] null without wine
    bool windowsProgram;
    int reportFd; // closes on a successful exec; gets a Report otherwise
};

// A Windows program: a readable regular file that starts with "MZ".
bool isWindowsProgram(const QByteArray& program) {
    NativeReadFile file(program);
    char magic[2] = {};
    return file.isOpen() && file.read(magic, sizeof magic) == 2 && magic[0] == 'M' &&
           magic[1] == 'Z';
}

// The first "wine" on the search path that may be run, or nothing.
QByteArray findWine() {
    const char* path = std::getenv("PATH");
    const QByteArray folders = path != nullptr ? QByteArray(path) : "/usr/local/bin:/usr/bin:/bin";
    for (const QByteArray& folder : folders.split(':')) {
        const QByteArray candidate = (folder.isEmpty() ? QByteArray(".") : folder) + "/wine";
        struct stat st {};
        if (::stat(candidate.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.constData(), X_OK) == 0)
            return candidate;
    }
    return {};
}

[[noreturn]] void runGrandchild(const Launch& launch) {
    ::execve(launch.argv[0], launch.argv, environ);
    Report report{Stage::Direct, errno};
    // The kernel runs no Windows program itself; Wine does, also one that
    // came without a run bit.
    if ((report.error == ENOEXEC || report.error == EACCES) && launch.windowsProgram) {
        if (launch.wineArgv[0] == nullptr) {
            report.stage = Stage::NoWine;
        } else {
            ::execve(launch.wineArgv[0], launch.wineArgv, environ);
            report = {Stage::ThroughWine, errno};
        }
    }
    [[maybe_unused]] const ssize_t written = ::write(launch.reportFd, &report, sizeof report);
    ::_exit(127);
}

// What a Linux program says where a Windows shell would show a box of its own.
void complain(const QByteArray& program, const Report& report) {
    const QByteArray reason =
        report.stage == Stage::NoWine        ? QByteArray("wine ist nicht installiert")
        : report.stage == Stage::ThroughWine ? "wine: " + QByteArray(std::strerror(report.error))
                                             : QByteArray(std::strerror(report.error));
    std::fprintf(stderr, "kann nicht gestartet werden: %s (%s)\n", program.constData(),
                 reason.constData());
    std::fflush(stderr);
}

} // namespace

bool StartDetached(const QByteArray& program, const QByteArray& parameter) {
    if (program.isEmpty())
        return false;
    QByteArray programCopy = program;
    QByteArray parameterCopy = parameter;
    QByteArray wine;
    const bool windowsProgram = isWindowsProgram(program);
    if (windowsProgram)
        wine = findWine();
    char* parameterArg = parameter.isEmpty() ? nullptr : parameterCopy.data();
    Launch launch{
        {programCopy.data(), parameterArg, nullptr},
        {wine.isEmpty() ? nullptr : wine.data(), programCopy.data(), parameterArg, nullptr},
        windowsProgram,
        -1};

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    FileDescriptor reportRead(pipeFds[0]);
    FileDescriptor reportWrite(pipeFds[1]);
    launch.reportFd = reportWrite.get();

    // The child starts the program as a grandchild and ends at once, so that
    // the program belongs to init and never stays behind as a zombie of ours.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
            runGrandchild(launch);
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    reportWrite.close(); // the read below ends once the grandchild's copy closes too
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    Report report{};
    ssize_t got = 0;
    do {
        got = ::read(reportRead.get(), &report, sizeof report);
    } while (got < 0 && errno == EINTR);
    const bool childOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (got == static_cast<ssize_t>(sizeof report))
        complain(program, report);
    return childOk && got == 0;
}
