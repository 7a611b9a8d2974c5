/*
 * Runs the marrowick program as a separate process and judges it only by what a calling program
 * can see: its exit status, its two output streams and the files beside the design. Each test
 * fills a scratch folder, starts a hidden run through runMarrowick and then reads the folder
 * again. The cases cover a normal run, a damaged settings file, a stop marker and several
 * failures.
 */
#include "router/ui/tests/UiTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace marrowick::ui {
namespace {

using testing::readWhole;
using testing::ScratchFolder;

// The status stays -1 if the program did not start, took too long or crashed. No test expects -1,
// so such a run cannot pass as one of the expected failures.
struct ProgramRun {
    int status = -1;
    std::string standardError;
    std::string standardOutput;
};

// Runs marrowick as a calling program does, on a machine without a display:
// no display variables and no platform chosen.
ProgramRun runMarrowick(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child inherits everything else. If these stayed, a developer's desktop could hide that
    // the program needs a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    process.setProcessEnvironment(environment);
    // MARROWICK_PROGRAM has to expand to a string literal, as QStringLiteral takes nothing else.
    process.start(QStringLiteral(MARROWICK_PROGRAM), arguments);
    ProgramRun run;
    // Up to 30 seconds to start and 120 to finish. If the start fails, the second wait is skipped.
    if (!process.waitForStarted(30000) || !process.waitForFinished(120000)) {
        process.kill();
        // Waits for the killed process to end, since a QProcess should not be destroyed while its
        // program still runs.
        process.waitForFinished();
        return run;
    }
    // exitCode has a meaning only after a normal exit, so a crash is mapped to -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.standardError = process.readAllStandardError().toStdString();
    run.standardOutput = process.readAllStandardOutput().toStdString();
    return run;
}

// Counts plain text, not whole words: "(wire" also matches "(wires", while the blank in "(net "
// shuts out longer names. The search goes on one character after each hit, so overlapping hits
// count too.
int occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

TEST(MarrowickProgramTest, HiddenRunLeavesResultAndProgress) {
    ScratchFolder folder("hidden_run");
    // A dot in the folder's name must not move the progress file elsewhere.
    const std::string design = folder.copyBoard("ecc83-pp.dsn", "run.v2/ecc83-pp.dsn");
    const ProgramRun run = runMarrowick({"--design", QString::fromStdString(design), "--hidden"});
    ASSERT_EQ(run.status, 0) << run.standardError;
    const std::string result = readWhole(folder.file("run.v2/ecc83-pp.ses"));
    EXPECT_GT(occurrences(result, "(wire"), 10);
    EXPECT_GT(occurrences(result, "(net "), 5);
    // rfind with position 0 can match only at the start, so this asks whether the file begins with
    // the words.
    EXPECT_EQ(readWhole(folder.file("run.v2/ecc83-pp.progress")).rfind("marrowick progress: ", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder.file("run.v2/ecc83-pp_pass.ses")));
    // The name that would result from cutting the path at its first dot, the one in run.v2.
    EXPECT_FALSE(std::filesystem::exists(folder.file("run.progress")));
}

TEST(MarrowickProgramTest, DamagedInterfaceSettingsKeepTheRunGoing) {
    ScratchFolder folder("damaged_gui_settings");
    const std::string design = folder.copyBoard("ecc83-pp.dsn");
    folder.write("marrowick.gui", "(SETTINGS_FILE\n(PARAMETERS (PUSH_ENABLED OFF))\n(COLOURS (TRACES 7.5 1 2 3)))\n");
    const ProgramRun run = runMarrowick({"--design", QString::fromStdString(design), "--hidden"});
    ASSERT_EQ(run.status, 0) << run.standardError;
    EXPECT_GT(occurrences(readWhole(folder.file("ecc83-pp.ses")), "(wire"), 10);
    EXPECT_NE(run.standardOutput.find(folder.file("marrowick.gui") + ":3: "), std::string::npos) << run.standardOutput;
}

TEST(MarrowickProgramTest, StopMarkerFromTheStartStillGivesAResult) {
    ScratchFolder folder("stop_marker");
    const std::string design = folder.copyBoard("ecc83-pp.dsn");
    // An empty file is enough; its presence beside the design under the same base name is the
    // signal.
    folder.write("ecc83-pp.stop", "");
    const ProgramRun run = runMarrowick({"--design", QString::fromStdString(design), "--hidden"});
    ASSERT_EQ(run.status, 0) << run.standardError;
    // Stopped at the first stop test: the result holds the placement and
    // hardly a wire (the plane's outline is one).
    const std::string result = readWhole(folder.file("ecc83-pp.ses"));
    EXPECT_EQ(occurrences(result, "(session \"ecc83-pp.ses\""), 1);
    // The blank keeps "(placement" out of the count, so only placed components are counted.
    EXPECT_GT(occurrences(result, "(place "), 10);
    EXPECT_LT(occurrences(result, "(wire"), 3);
    // The marker is the calling program's to remove.
    EXPECT_TRUE(std::filesystem::exists(folder.file("ecc83-pp.stop")));
}

// Status 1 stands for a design that cannot be read, status 2 for a result that cannot be written.
// In both cases standard error must name the file concerned.
TEST(MarrowickProgramTest, FailuresAndTheirStatuses) {
    ScratchFolder folder("failures");
    folder.write("garbage.dsn", "(pcb garbage\n  (structure\n    (layer\n");
    folder.copyBoard("ecc83-pp.dsn", "taken/ecc83-pp.dsn");
    // A folder under the name of the result file makes writing it impossible, although the design
    // itself is readable.
    std::filesystem::create_directories(folder.file("taken/ecc83-pp.ses"));
    struct FailureCase {
        const char* name;
        std::string design;
        int status;
        // Text that standard error must contain. For the garbage design it includes the colon
        // after the file name.
        std::string namedFile;
    };
    const std::vector<FailureCase> cases = {
        {"missing design", folder.file("none.dsn"), 1, folder.file("none.dsn")},
        {"unreadable design", folder.file("garbage.dsn"), 1, folder.file("garbage.dsn") + ":"},
        {"design is a folder", folder.path().string(), 1, folder.path().string()},
        {"result name taken by a folder", folder.file("taken/ecc83-pp.dsn"), 2, folder.file("taken/ecc83-pp.ses")},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runMarrowick({"--design", QString::fromStdString(c.design), "--hidden"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.standardError.find(c.namedFile), std::string::npos) << run.standardError;
    }
    // Nothing was written beside a design that could not be read.
    EXPECT_FALSE(std::filesystem::exists(folder.file("garbage.ses")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("garbage.progress")));
}

} // namespace
} // namespace marrowick::ui
