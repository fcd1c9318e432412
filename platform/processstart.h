#pragma once

#include <QByteArray>

#include <optional>
#include <sys/types.h>

// Why a program could not be started: the step that failed and the system's
// error number for it.
struct StartFailure {
    enum class Step {
        Prepare,        // the pipe or a fork for the start could not be made
        Run,            // the program itself could not be run
        RunThroughWine, // a Windows program, and wine could not be run
        NoWine,         // a Windows program, and no wine on the search path
    };
    Step step;
    int error; // errno; 0 for NoWine
};

// Starts the program as a process of its own, in the viewer's current
// folder, without waiting for it and without a shell: the parameter text
// reaches the program as exactly one argument, byte for byte, or as none
// when it is empty. The program starts clean: default signal dispositions,
// no blocked signals, none of the viewer's descriptors beyond standard
// input, output and error. A Windows program (a file that starts with "MZ")
// that the kernel cannot run is started through the first "wine" on the
// search path instead, as `wine <program> <parameter>`. Nothing when the
// program was started; an empty path is not started and fails as Run with
// ENOENT.
std::optional<StartFailure> StartDetached(const QByteArray& program, const QByteArray& parameter);

// The fork that the start uses; tests swap it to see a fork fail. Returns
// the one it replaces.
using ForkFunction = pid_t (*)();
ForkFunction SetForkFunctionForTesting(ForkFunction fork);
