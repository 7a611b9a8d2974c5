/*
 * Checks the small helpers for error texts, file paths, wildcards, environment variables, sorted
 * lists, folders and the busy cursor, mostly through tables of input and expected result. The
 * error tests depend on strings registered at namespace scope, before a test asks for them.
 * Several tests change state of the whole process, such as environment variables, the last error
 * or the busy handler.
 */
#include "platform/mfc/StringTable.h"
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CAppFolder.h"
#include "platform/wistram/CBusyCursor.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CSortedStringList.h"
#include "platform/wistram/TextUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One text has numbered inserts and the other a %s, so both ways of filling in a message are
// covered.
const StringResource kTestStrings[] = {
    {99101, "Cannot open '%1' at line %2."},
    {99102, "Failed to open file '%s'."},
};
const StringTableRegistration kRegistration(kTestStrings);

TEST(CAppError, InsertsByNumberOrInOrder) {
    EXPECT_EQ(CAppError::GetErrorString(99101, "a.pcb", "12").str(), "Cannot open 'a.pcb' at line 12.");
    EXPECT_EQ(CAppError::GetErrorString(99102, "b.txt").str(), "Failed to open file 'b.txt'.");
    // %1 takes the insert and %% becomes a single percent sign, while the %s in the same text
    // stays as written.
    EXPECT_EQ(CAppError::FormatInserts("%1 and %% and %s", {"x"}).str(), "x and % and %s");
}

// SetLastError stores the error without showing it; ReportLastError shows it and sets the id back
// to 0. ReportError shows its message at once.
TEST(CAppError, LastErrorIsKeptUntilReported) {
    MessageCapture messages;
    CAppError::SetLastError(99101, "c.pcb", "3");
    EXPECT_EQ(CAppError::m_LastError, 99101u);
    EXPECT_TRUE(messages.Texts().empty());
    CAppError::ReportLastError();
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Cannot open 'c.pcb' at line 3."}));
    EXPECT_EQ(CAppError::m_LastError, 0u);
    CAppError::ReportError(99102, "d");
    EXPECT_EQ(messages.Texts().back(), "Failed to open file 'd'.");
}

struct PathCase {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
    bool relative;
};

TEST(CFilePath, SplitsWindowsAndNativePaths) {
    const PathCase cases[] = {
        {"C:\\Designs\\Board.v2.pcb", "C:\\Designs\\", "Board.v2", ".pcb", false},
        {"/home/u/report", "/home/u/", "report", "", false},
        {"sub/dir/", "sub/dir/", "", "", true},
        {".hidden", "", ".hidden", "", true},
        {"", "", "", "", true},
    };
    for (const PathCase& c : cases) {
        CFilePath path{CString(c.path)};
        EXPECT_EQ(path.GetDirectory().str(), c.directory) << c.path;
        EXPECT_EQ(path.GetFileName().str(), c.name) << c.path;
        EXPECT_EQ(path.GetExtension().str(), c.extension) << c.path;
        EXPECT_EQ(path.IsRelative(), c.relative) << c.path;
        EXPECT_EQ(path.GetPath().str(), c.path);
    }
    CFilePath path("out/Report.txt");
    // The extension is given without its dot, which SetExtension adds.
    path.SetExtension("htm");
    EXPECT_EQ(path.GetPath().str(), "out/Report.htm");
}

// A number after the last underscore is counted up, so Board_9 becomes Board_10. Where no such
// number ends the name, _1 is added before the extension, as for Board_x.
TEST(CFilePath, IncrementAndClean) {
    const std::pair<const char*, const char*> increments[] = {
        {"Board (Netlist).txt", "Board (Netlist)_1.txt"},
        {"Board_1.txt", "Board_2.txt"},
        {"Board_9", "Board_10"},
        {"Board_x.txt", "Board_x_1.txt"},
    };
    for (const auto& [before, after] : increments) {
        CFilePath path{CString(before)};
        path.Increment();
        EXPECT_EQ(path.GetPath().str(), after);
    }
    // Each of the ten characters between the letters, the tab included, becomes one underscore.
    EXPECT_EQ(CFilePath::Clean("a/b\\c:d*e?f\"g<h>i|j\tk").str(), "a_b_c_d_e_f_g_h_i_j_k");
    EXPECT_EQ(CFilePath::CleanWith("14:07:09", '-').str(), "14-07-09");
}

// None of a, a/b and a/b/c is there beforehand. The last part of the path counts as a file name
// and is not created.
TEST(CFilePath, CreateDirectoryMakesEveryLevel) {
    ScratchFolder folder;
    CFilePath path{CString(folder / "a/b/c/report.txt")};
    EXPECT_TRUE(path.CreateDirectory());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b/c"));
    EXPECT_FALSE(path.Exists());
}

// The first flag of a case asks for case-sensitive matching, the second is the expected result. A
// star also matches nothing, while a question mark stands for exactly one character, so R? refuses
// R10.
TEST(StringMatch, Wildcards) {
    const std::tuple<const char*, const char*, bool, bool> cases[] = {
        {"*.pcb", "Board.PCB", false, true},
        {"*.pcb", "Board.PCB", true, false},
        {"R?", "R1", false, true},
        {"R?", "R10", false, false},
        {"*a*b*", "xxaxxbxx", false, true},
        {"", "", false, true},
        {"*", "", false, true},
    };
    for (const auto& [pattern, text, caseSensitive, expected] : cases)
        EXPECT_EQ(StringMatch(pattern, text, caseSensitive), expected) << pattern << " / " << text;
}

TEST(ExpandVariables, EnvironmentNamesBetweenPercents) {
    ::setenv("PCB_TEST_FOLDER", "/data", 1);
    EXPECT_EQ(ExpandVariables("%PCB_TEST_FOLDER%/lib").str(), "/data/lib");
    // The lone percent after 100 must not pair with the next one. Pairing the five signs blindly
    // from the left would enclose two blanks and leave the last name unexpanded. An unknown name
    // keeps its percent signs.
    EXPECT_EQ(ExpandVariables("100% %NO_SUCH_PCB_VAR% %PCB_TEST_FOLDER%").str(), "100% %NO_SUCH_PCB_VAR% /data");
}

// Texts that differ just in case stand together with the capital first: beta is added before Beta
// but comes after it.
TEST(CSortedStringList, OrderIgnoresCaseThenKeepsItStable) {
    CSortedStringList list;
    for (const char* text : {"beta", "Alpha", "alpha", "Beta", "gamma"}) list.Add(text);
    std::vector<std::string> order;
    POSITION pos;
    // FirstString sets pos and NextString moves it on; a null string ends the walk.
    for (const CString* s = list.FirstString(pos); s; s = list.NextString(pos)) order.push_back(s->str());
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "alpha", "Beta", "beta", "gamma"}));
}

TEST(CAppFolder, FolderTypes) {
    ::setenv("HOME", "/home/user", 1);
    // Each case gives type, text, document and expected folder. The design folder ignores the text
    // and falls back to HOME without a document. A relative text is joined to the design's folder
    // for the subfolder type and to HOME for the given type; an absolute one stands alone.
    // Backslashes come out as slashes.
    const std::tuple<int, const char*, const char*, const char*> cases[] = {
        {CAppFolder::eDesignFolder, "ignored", "/d/Board.pcb", "/d"},
        {CAppFolder::eDesignFolder, "", "", "/home/user"},
        {CAppFolder::eDesignSubFolder, "Reports", "C:\\d\\Board.pcb", "C:/d/Reports"},
        {CAppFolder::eDesignSubFolder, "/abs", "/d/Board.pcb", "/abs"},
        {CAppFolder::eGivenFolder, "/r\\out", "/d/Board.pcb", "/r/out"},
        {CAppFolder::eGivenFolder, "out", "/d/Board.pcb", "/home/user/out"},
        {CAppFolder::eUserFolder, "x", "/d/Board.pcb", "/home/user"},
    };
    for (const auto& [type, text, document, expected] : cases) {
        CString path;
        EXPECT_TRUE(CAppFolder::GetFolderPath(type, text, document, path));
        EXPECT_EQ(path.str(), expected) << type << " " << text;
    }
}

TEST(CBusyCursor, NestingShowsOnceAndRestores) {
    std::vector<bool> changes;
    // The handler refers to the local vector, so the previous one has to be put back before the
    // test ends.
    auto previous = CBusyCursor::SetHandler([&](bool busy) { changes.push_back(busy); });
    {
        CBusyCursor outer;
        CBusyCursor inner;
        EXPECT_EQ(CBusyCursor::GetBusyCount(), 2);
    }
    EXPECT_EQ(CBusyCursor::GetBusyCount(), 0);
    // The count goes 1, 2, 1, 0, but the handler hears just the steps from and to zero.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    CBusyCursor::SetHandler(std::move(previous));
}

} // namespace
