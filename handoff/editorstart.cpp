#include "handoff/editorstart.h"

#ifdef Q_OS_WIN
#include <QProcess>
#include <QString>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#ifdef Q_OS_WIN

bool StartDetached(const QByteArray& program, const QByteArray& parameter) {
    if (program.isEmpty())
        return false;
    QStringList arguments;
    if (!parameter.isEmpty())
        arguments << QString::fromUtf8(parameter);
    return QProcess::startDetached(QString::fromUtf8(program), arguments);
}

#else

namespace {

// Everything the children need is built before the fork: after it only
// async-signal-safe calls are allowed.
struct Launch {
    char* argv[3];
    int reportFd; // closes on a successful exec; gets errno otherwise
};

[[noreturn]] void runGrandchild(const Launch& launch) {
    ::execve(launch.argv[0], launch.argv, environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(launch.reportFd, &error, sizeof error);
    ::_exit(127);
}

} // namespace

bool StartDetached(const QByteArray& program, const QByteArray& parameter) {
    if (program.isEmpty())
        return false;
    QByteArray programCopy = program;
    QByteArray parameterCopy = parameter;
    Launch launch{
        {programCopy.data(), parameter.isEmpty() ? nullptr : parameterCopy.data(), nullptr}, -1};

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    launch.reportFd = report[1];

    // The child starts the program as a grandchild and ends at once, so that
    // the program belongs to init and never stays behind as a zombie of ours.
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
            runGrandchild(launch);
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    const bool childOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return childOk && got == 0;
}

#endif
