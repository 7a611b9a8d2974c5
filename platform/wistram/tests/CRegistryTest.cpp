/*
 * Checks the registry classes and the settings file under them. Values are written and read
 * through CAppRegistry, and the same file is also read and rewritten directly, to check its text
 * form and how changes from outside are taken in. Section and value names are matched without
 * regard to case, and a backslash separates the levels of a section. The last test gives
 * SettingsStore::Parse a text of its own and does not touch the shared file.
 */
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test works in sections of its own name: the settings file is shared
// by all tests of the process.
std::string TestSection(const char* leaf) {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "\\" + leaf;
}

std::vector<std::string> Names(const CStringList& list) {
    std::vector<std::string> names;
    // GetNext returns the text at pos and moves pos on; it becomes null after the last one.
    for (POSITION pos = list.GetHeadPosition(); pos;) names.push_back(list.GetNext(pos).str());
    return names;
}

TEST(CRegistry, ValuesOfEachTypeAndTheirAbsence) {
    CAppRegistry registry{CString(TestSection("Values"))};
    CString text = "unchanged";
    int number = 7;
    bool flag = true;
    // A failed read leaves the output as it was, so a caller can put the default there beforehand.
    EXPECT_FALSE(registry.GetValue("Missing", text));
    EXPECT_FALSE(registry.GetValue("Missing", number));
    EXPECT_EQ(text.str(), "unchanged");
    EXPECT_EQ(number, 7);

    ASSERT_TRUE(registry.SetValue("Name", "Board"));
    ASSERT_TRUE(registry.SetValue("Count", -12));
    ASSERT_TRUE(registry.SetValue("On", false));
    EXPECT_TRUE(registry.GetValue("NAME", text));
    EXPECT_EQ(text.str(), "Board");
    EXPECT_TRUE(registry.GetValue("count", number));
    EXPECT_EQ(number, -12);
    EXPECT_TRUE(registry.GetValue("On", flag));
    EXPECT_FALSE(flag);
    // A text that is not a number reads as absent for a number.
    EXPECT_FALSE(registry.GetValue("Name", number));
    EXPECT_TRUE(registry.DeleteValue("Name"));
    EXPECT_FALSE(registry.HasValue("Name"));
}

TEST(CRegistry, AwkwardTextsSurviveTheFile) {
    CAppRegistry registry{CString(TestSection("Texts"))};
    // Each pair holds something the line form uses itself or could lose: "=" in a name, blanks at
    // the ends, a line break, an opening bracket, quotes with a backslash, an empty value and
    // letters beyond ASCII.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"C:\\Lib\\parts.lib", "1"},
        {"a=b", "x = y"},
        {" padded ", "  two lines\nhere  "},
        {"[bracket", "\"quoted\" \\ back"},
        {"empty", ""},
        {"utf8", "R\u00E9sistance \u2126"},
    };
    for (const auto& [name, value] : values) ASSERT_TRUE(registry.SetValue(CString(name), CString(value)));

    // Read the file back from scratch, as another instance would.
    std::string file = ScratchFolder::ReadFile(CRegistry::GetStorePath().str());
    auto sections = SettingsStore::Parse(file);
    // Writing the parsed sections must give the same bytes, so a load and save without changes
    // leaves the file alone.
    EXPECT_EQ(SettingsStore::Serialize(sections), file);
    CRegistry::SetStorePath(CRegistry::GetStorePath());
    for (const auto& [name, value] : values) {
        CString read;
        EXPECT_TRUE(registry.GetValue(CString(name), read)) << name;
        EXPECT_EQ(read.str(), value) << name;
    }
}

TEST(CRegistry, DeleteKeyTakesTheSectionsBelow) {
    std::string root = TestSection("Libraries");
    CAppRegistry(CString(root)).SetValue("CloseOnEdit", true);
    CAppRegistry(CString(root + "\\Directories")).SetValue("Dir0", "/a");
    CAppRegistry(CString(root + "\\PcbSymbol\\Sub")).SetValue("x", 1);
    // Begins with the same letters as the root but has no backslash after them, so it is a
    // neighbour and must survive DeleteKey.
    CAppRegistry(CString(root + "Other")).SetValue("kept", 1);

    CStringList names;
    CAppRegistry(CString(root)).GetSubKeyNames(names);
    // Only the next level is named: "PcbSymbol\Sub" yields "PcbSymbol", although that section
    // holds no value itself.
    EXPECT_EQ(Names(names), (std::vector<std::string>{"Directories", "PcbSymbol"}));

    EXPECT_TRUE(CAppRegistry(CString(root)).DeleteKey());
    EXPECT_FALSE(CAppRegistry(CString(root + "\\Directories")).HasValue("Dir0"));
    EXPECT_FALSE(CAppRegistry(CString(root + "\\PcbSymbol\\Sub")).HasValue("x"));
    EXPECT_TRUE(CAppRegistry(CString(root + "Other")).HasValue("kept"));
}

TEST(CRegistry, ChangesOfAnotherInstanceAreSeenAndKept) {
    std::string section = TestSection("Shared");
    CAppRegistry registry{CString(section)};
    ASSERT_TRUE(registry.SetValue("Mine", 1));

    // Another instance rewrites the file, CRLF and Windows-1252 included.
    std::string path = CRegistry::GetStorePath().str();
    std::string text = ScratchFolder::ReadFile(path);
    // The section now stands in the file twice and both parts count as one. The byte E9 before a
    // line end is not valid UTF-8, so it is read as Windows-1252.
    text += "\r\n[" + section + "]\r\nTheirs=Caf\xE9\r\n";
    ScratchFolder::WriteFile(path + ".new", text);
    // The rename swaps the whole file in one step, so a reader meets the old or the new text and
    // no half-written one.
    std::rename((path + ".new").c_str(), path.c_str());

    CString theirs;
    EXPECT_TRUE(registry.GetValue("Theirs", theirs));
    EXPECT_EQ(theirs.str(), "Caf\u00E9");
    // Writing must start from the changed file; saving the sections remembered from before would
    // lose "Theirs".
    ASSERT_TRUE(registry.SetValue("Mine", 2));
    EXPECT_TRUE(registry.GetValue("Theirs", theirs));
    int mine = 0;
    EXPECT_TRUE(registry.GetValue("Mine", mine));
    EXPECT_EQ(mine, 2);
}

TEST(SettingsStore, UnreadableLinesAreSkipped) {
    // Skipped are the value before the first section, the line without "=", the unclosed quote and
    // the note. "k = v " loses the blanks around "=" but keeps the last one, and quotes let a
    // section name contain "]".
    auto sections = SettingsStore::Parse("stray=1\n[A]\nno equals sign\n\"open=1\n ; note\nk = v \n[\"B]\"]\nx=\"a\\tb\"\n");
    ASSERT_EQ(sections.size(), 2u);
    // Sections are keyed in lower case. Indexing with a wrong key would add an empty section, so
    // the count is checked first.
    EXPECT_EQ(sections["a"].values.size(), 1u);
    EXPECT_EQ(sections["a"].values["k"].value, "v ");
    EXPECT_EQ(sections["b]"].values["x"].value, "a\tb");
}

} // namespace
