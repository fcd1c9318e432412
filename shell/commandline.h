#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The program's command line: "tintaroviewer [--overview] [FOLDER | FILE]",
// with --help and --version as command-line programs have them.
struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    std::optional<QByteArray> path; // the first path given, as its bytes
    bool overview = false;          // the overview opens with the window
    QByteArray unknown;             // the option not known, for Usage
};

// The arguments after the program's name. "--" ends the options; of several
// paths the first counts.
CommandLine ParseCommandLine(const QList<QByteArray>& arguments);

QString UsageText();
QString VersionText();

// What a path given to the viewer (on the command line or by a drop) opens:
// a folder to list, a palette file in its folder to select, or a palette
// of another program's format to show in the overview. Error: the message
// naming the path and the reason, and nothing else set.
struct OpenTarget {
    QByteArray folder;
    QByteArray palette; // empty: the folder alone
    QByteArray other;   // a palette file of another format
    QString error;
};

OpenTarget ResolveOpenTarget(const QByteArray& given);
