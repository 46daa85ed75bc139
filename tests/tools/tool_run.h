#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include "regional_settings.h"
#include "tool_paths.h"

// One run of the batch tool: what it wrote and how it ended. A crash ends
// with the exit code -1, which no expected status matches.
struct ToolRun {
    QByteArray out;
    QByteArray err;
    int exitCode = -1;
};

// What spreadsheets write: a byte order mark before UTF-8, and the options
// of a table as a spreadsheet with a decimal comma saves it; with the input
// kept beside the results, as a spreadsheet reads them back.
inline const QByteArray kMark = "\xEF\xBB\xBF";
inline const QStringList kSpreadsheet = {"--csv", "--header", "--delimiter", ";",
                                         "--decimal-mark", ","};
inline const QStringList kKept = kSpreadsheet + QStringList{"--keep-input"};

// Starts the tool. Under Wine, on a busy machine, creating a process now and
// then fails with "Internal error" and the next try succeeds; a tool that is
// missing fails every try.
inline void StartTool(QProcess& process, const QStringList& arguments) {
    constexpr int kTries = 3;
    for (int tryNumber = 1;; ++tryNumber) {
        process.start(kHeadlossTool, arguments);
        if (process.waitForStarted()) return;
        if (tryNumber == kTries)
            qFatal("cannot start %s: %s", kHeadlossTool, qPrintable(process.errorString()));
        qWarning("starting %s again after: %s", kHeadlossTool, qPrintable(process.errorString()));
    }
}

// Runs the tool with the arguments and the input on its standard input,
// under regional settings with a full stop unless the caller names others.
inline ToolRun RunTool(const QStringList& arguments, const QByteArray& input,
                       Region region = Region::FullStop) {
    if (!UseRegion(region)) qFatal("cannot make the regional settings of the run");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("LANG");
    environment.remove("LC_NUMERIC");
    process.setProcessEnvironment(environment);
    StartTool(process, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) qFatal("%s did not finish", kHeadlossTool);
    if (!UseRegion(Region::FullStop)) qFatal("cannot restore the regional settings");
    const bool crashed = process.exitStatus() != QProcess::NormalExit;
    QByteArray err = process.readAllStandardError();
#ifdef Q_OS_WIN
    // Standard error is a text stream, whose lines Windows ends with CR LF.
    err.replace("\r\n", "\n");
#endif
    return {process.readAllStandardOutput(), err, crashed ? -1 : process.exitCode()};
}
