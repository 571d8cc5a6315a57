#pragma once

// Runs the helper program (a second process on the same store) from a test.

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The helper's standard output, or nothing when it failed (its error output then goes to the
// test log as a failure).
inline std::optional<std::string> RunHelper(const QStringList& Args)
{
    QProcess p;
    p.start(QStringLiteral(REGISTRY_HELPER), Args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "helper " << Args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return p.readAllStandardOutput().toStdString();
}
