#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

// One run of the batch tool: what it wrote and how it ended. A crash ends
// with the exit code -1, which no expected status matches.
struct ToolRun {
    QByteArray out;
    QByteArray err;
    int exitCode = -1;
};

// Runs the tool with the arguments and the input on its standard input, in
// the C locale unless the caller names another.
inline ToolRun RunTool(const QStringList& arguments, const QByteArray& input,
                       const QString& locale = "C.UTF-8") {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("LANG");
    environment.remove("LC_NUMERIC");
    environment.insert("LC_ALL", locale);
    process.setProcessEnvironment(environment);
    process.start(HEADLOSS_TOOL, arguments);
    if (!process.waitForStarted()) qFatal("cannot start %s", HEADLOSS_TOOL);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) qFatal("%s did not finish", HEADLOSS_TOOL);
    const bool crashed = process.exitStatus() != QProcess::NormalExit;
    return {process.readAllStandardOutput(), process.readAllStandardError(),
            crashed ? -1 : process.exitCode()};
}
