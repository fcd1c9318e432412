#include "platform/processstart.h"

#include "platform/nativefile.h"

#include <QList>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
extern char** environ;

namespace {

ForkFunction forkFunction = ::fork;

// How a start ended, as the grandchild reports it through the pipe; nothing
// arrives when the exec succeeded.
using Report = StartFailure;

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

// What the program must not inherit from the viewer: ignored or blocked
// signals (the viewer ignores SIGXFSZ for its own writes) and descriptors
// that were left open across exec. Async-signal-safe calls only.
void cleanStart() {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &byDefault, nullptr); // fails harmlessly for SIGKILL and SIGSTOP
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Every descriptor past standard error closes at exec, the report pipe too.
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        const long limit = ::sysconf(_SC_OPEN_MAX);
        for (int fd = 3; fd < (limit > 0 && limit < 65536 ? limit : 65536); ++fd)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

[[noreturn]] void runGrandchild(const Launch& launch) {
    cleanStart();
    ::execve(launch.argv[0], launch.argv, environ);
    Report report{StartFailure::Step::Run, errno};
    // The kernel runs no Windows program itself; Wine does, also one that
    // came without a run bit.
    if ((report.error == ENOEXEC || report.error == EACCES) && launch.windowsProgram) {
        if (launch.wineArgv[0] == nullptr) {
            report = {StartFailure::Step::NoWine, 0};
        } else {
            ::execve(launch.wineArgv[0], launch.wineArgv, environ);
            report = {StartFailure::Step::RunThroughWine, errno};
        }
    }
    [[maybe_unused]] const ssize_t written = ::write(launch.reportFd, &report, sizeof report);
    ::_exit(127);
}

} // namespace

ForkFunction SetForkFunctionForTesting(ForkFunction fork) {
    return std::exchange(forkFunction, fork);
}

std::optional<StartFailure> StartDetached(const QByteArray& program, const QByteArray& parameter) {
    if (program.isEmpty())
        return StartFailure{StartFailure::Step::Run, ENOENT};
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
        return StartFailure{StartFailure::Step::Prepare, errno};
    FileDescriptor reportRead(pipeFds[0]);
    FileDescriptor reportWrite(pipeFds[1]);
    launch.reportFd = reportWrite.get();

    // The child starts the program as a grandchild and ends at once, so that
    // the program belongs to init and never stays behind as a zombie of ours.
    const pid_t child = forkFunction();
    if (child < 0)
        return StartFailure{StartFailure::Step::Prepare, errno};
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = forkFunction();
        if (grandchild == 0)
            runGrandchild(launch);
        if (grandchild < 0) {
            // The parent reads why from the pipe, like any other failure.
            const Report report{StartFailure::Step::Prepare, errno};
            [[maybe_unused]] const ssize_t written =
                ::write(launch.reportFd, &report, sizeof report);
        }
        ::_exit(0);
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
    if (got == static_cast<ssize_t>(sizeof report))
        return report;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return StartFailure{StartFailure::Step::Prepare, ECHILD};
    return std::nullopt;
}
