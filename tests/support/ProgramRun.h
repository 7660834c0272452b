// The program run as a process the way a user runs it over SSH: no DISPLAY, no WAYLAND_DISPLAY,
// no platform chosen.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

namespace testing_support {

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

inline ProgramRun RunProgram(const QStringList& args, const QByteArray& input = {},
                             const QString& program = QStringLiteral(SVC_EXECUTABLE))
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

}  // namespace testing_support
