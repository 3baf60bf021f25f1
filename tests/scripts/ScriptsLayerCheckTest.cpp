// The layer check run over a small tree of client/ui rooms: an include that
// runs up from one room to a room above it is refused with its file and line,
// and so is a Designer form's header of a promoted widget.
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the repository's layer check script against scratch source trees and judges it by its exit
// code and printed message. Each row of the table at the end gives a set of files, an exit code
// and a message; the test body makes a temporary folder, and the helper fills it, runs the script
// there and hands back what came out. A row owns no text: paths and contents are pointers to
// string literals, so copying rows is cheap and nothing dangles.
struct RoomFile
{
    const char* path;
    const char* text;
};

struct RoomCheckCase
{
    const char* name;
    std::vector<RoomFile> files;
    int exitCode;
    // Expected in the output; empty for a passing tree.
    const char* line;
};

struct RoomCheckRun
{
    // Stays -1 when bash does not start or does not end in time; the rows expect 0 or 1, so such a
    // run fails in each of them.
    int exitCode = -1;
    QByteArray output;
};

RoomCheckRun RunRoomCheck(const QTemporaryDir& dir, const std::vector<RoomFile>& files)
{
    QDir root(dir.path());
    root.mkpath("scripts");
    // The script is neither given the tree as an argument nor started in it, so its own place
    // under the tree is what leads it to these files and not to the repository's.
    QFile::copy(TestSupport::SourceDir() + "/scripts/check-layers.sh", dir.filePath("scripts/check-layers.sh"));
    for (const RoomFile& file : files) {
        // The parent folder comes first, since opening a file for writing creates no missing
        // folders.
        root.mkpath(QFileInfo(dir.filePath(file.path)).path());
        TestSupport::WriteAll(dir.filePath(file.path), file.text);
    }
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start("bash", {dir.filePath("scripts/check-layers.sh")});
    RoomCheckRun run;
    if (!check.waitForFinished(TvTestTime::Scaled(30000)))
        return run;
    run.exitCode = check.exitCode();
    run.output = check.readAll();
    return run;
}

class ScriptsLayerCheck : public ::testing::TestWithParam<RoomCheckCase>
{
};

TEST_P(ScriptsLayerCheck, RoomsIncludeOnlyTheRoomsBelowThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const RoomCheckRun run = RunRoomCheck(dir, GetParam().files);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.output.constData();
    // For a passing row the exit code alone decides.
    if (*GetParam().line) {
        EXPECT_TRUE(run.output.contains(GetParam().line)) << run.output.constData();
    }
}

// The headers include nothing, so the last file of a row holds the one reference being judged.
const RoomFile kFrameHeader{"client/ui/mainwnd/Frame.h", "#pragma once\n"};
const RoomFile kTipHeader{"client/ui/notices/Tip.h", "#pragma once\n"};
const RoomFile kStarterHeader{"client/control/Starter.h", "#pragma once\n"};
// A form as Designer writes it, on one line, promoting a widget to the class of the header.
#define TV_FORM_PROMOTING(header)                                                                                    \
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\"><class>Panel</class><widget class=\"QWidget\" "   \
    "name=\"Panel\"/><customwidgets><customwidget><class>Promoted</class><extends>QWidget</extends>"                \
    "<header>" header "</header><container>1</container></customwidget></customwidgets></ui>\n"

INSTANTIATE_TEST_SUITE_P(
    Rooms, ScriptsLayerCheck,
    ::testing::Values(
        RoomCheckCase{"down", {kFrameHeader, kTipHeader, {"client/ui/mainwnd/Frame.cpp", "#include \"Tip.h\"\n"}},
                      0, ""},
        RoomCheckCase{"up",
                      {kFrameHeader, kTipHeader, {"client/ui/notices/Tip.cpp", "\n#include \"Frame.h\"\n"}},
                      1,
                      "client/ui/notices/Tip.cpp:2: includes Frame.h of the room mainwnd, above notices; "
                      "a room of client/ui includes only the rooms below it (common)"},
        RoomCheckCase{"form down", {kFrameHeader, kTipHeader, {"client/ui/mainwnd/Frame.ui", TV_FORM_PROMOTING("Tip.h")}},
                      0, ""},
        RoomCheckCase{"form up",
                      {kFrameHeader, kTipHeader, {"client/ui/notices/Tip.ui", TV_FORM_PROMOTING("Frame.h")}},
                      1,
                      "client/ui/notices/Tip.ui:2: includes Frame.h of the room mainwnd, above notices; "
                      "a room of client/ui includes only the rooms below it (common)"},
        RoomCheckCase{"form of a layer above",
                      {kStarterHeader, kTipHeader, {"client/ui/notices/Tip.ui", TV_FORM_PROMOTING(" Starter.h ")}},
                      1,
                      "client/ui/notices/Tip.ui:2: includes Starter.h of client/control; client/ui may use only"},
        RoomCheckCase{"unknown room",
                      {kTipHeader, {"client/ui/extras/Extra.cpp", "#include \"Tip.h\"\n"}},
                      1,
                      "client/ui/extras: a room with no place in the order of the rooms"}),
    [](const ::testing::TestParamInfo<RoomCheckCase>& info) { return TestSupport::CaseName(info.param.name); });

} // namespace
