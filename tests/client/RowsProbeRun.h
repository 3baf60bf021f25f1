#pragma once

// One run of the rows probe (tv_client_rows_probe) in the real client on the
// test display: its settings from the environment, its end and what it told.
#include "ClientProgramSupport.h"
#include "TvTestTime.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>

namespace RowsProbeRun {

struct Settings
{
    int presses = 0;
    quint32 seed = 0;

    // What the probe is told for that view: the presses, the seed, the view.
    QProcessEnvironment Extra(const char* view) const
    {
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("TV_ROWS_VIEW"), QString::fromLatin1(view));
        extra.insert(QStringLiteral("TV_ROWS_PRESSES"), QString::number(presses));
        extra.insert(QStringLiteral("TV_ROWS_SEED"), QString::number(seed));
        return extra;
    }
};

// TV_ROWS_PRESSES presses a view, else the test command's count; TV_TEST_SEED
// repeats a run, else the clock seeds it. The seed is printed.
inline Settings FromEnvironment(int defaultPresses)
{
    Settings settings;
    settings.presses = qEnvironmentVariableIsSet("TV_ROWS_PRESSES") ? qEnvironmentVariableIntValue("TV_ROWS_PRESSES")
                                                                    : defaultPresses;
    settings.seed = qEnvironmentVariableIsSet("TV_TEST_SEED")
                        ? quint32(qEnvironmentVariable("TV_TEST_SEED").toUInt())
                        : quint32(QDateTime::currentMSecsSinceEpoch());
    std::cout << "seed " << settings.seed << std::endl;
    return settings;
}

// Waits for the probe's end; each press comes up to 3 s after its change.
inline bool WaitUntilDone(ClientProgram::RunningClient& client, int presses)
{
    return TvTestTime::WaitFor([&] { return client.Errors().contains("rows probe: all done"); },
                               60000 + presses * TvTestTime::Scaled(4000));
}

// The probe's lines "rows probe: <pattern>..." of a run, without the prefix.
inline QStringList Told(const QString& told, const QString& pattern)
{
    const QRegularExpression line(QStringLiteral("rows probe: (%1[^\\n]*)").arg(pattern));
    QStringList lines;
    for (auto it = line.globalMatch(told); it.hasNext();)
        lines << it.next().captured(1);
    return lines;
}

// A figure "<name>=<n>" of the probe's "all done" line, or -1 without one.
inline qint64 DoneFigure(const QString& told, const QString& name)
{
    const QStringList done = Told(told, QStringLiteral("all done "));
    if (done.isEmpty())
        return -1;
    const QRegularExpression figure(QStringLiteral("\\b%1=(\\d+)").arg(name));
    const QRegularExpressionMatch match = figure.match(done.constLast());
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// The longest a new row waited in the view, on the program's own clock, and
// the most it may: within the hold the program gives it, whatever the load.
inline void ExpectWaitsWithinBound(const QString& told, quint32 seed)
{
    const qint64 slowest = DoneFigure(told, QStringLiteral("slowest"));
    const qint64 bound = DoneFigure(told, QStringLiteral("bound"));
    EXPECT_GE(slowest, 0) << "seed " << seed;
    EXPECT_GT(bound, 0) << "seed " << seed;
    EXPECT_LE(slowest, bound) << "seed " << seed;
}

} // namespace RowsProbeRun
