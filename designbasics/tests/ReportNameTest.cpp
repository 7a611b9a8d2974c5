/*
 * Checks how report names and report folders are worked out from templates, fixed naming types and
 * stored settings. MakeBoard builds a design with a name, attributes and one of four variant
 * states, and GetReportName turns it into text that is compared with a literal. The settings tests
 * store values in the registry and read them back through the settings functions. They share the
 * "Reports" key, so each of them deletes it before it ends.
 */
#include "DesignFixture.h"
#include "designbasics/reports/CReportFile.h"
#include "designbasics/reports/ReportSettings.h"
#include "platform/wistram/CRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// None has no variants at all, while SetToNone has one but is told to use none; both must read as
// no variant. OutputOverCurrent sets two variants at once to show which one wins.
enum class Variant { None, Current, OutputOverCurrent, SetToNone };

struct NameCase {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* nameTemplate;
    Variant variant;
    const char* title;
    const char* expected;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

// The attribute values hold a slash and a colon on purpose, since neither may reach a file name:
// "B/2" becomes "B_2" and "10:20" becomes "10-20".
void MakeBoard(DesignFixture<>& board, Variant variant) {
    board.Path("/designs/Board.pcb")
        .Attribute("Revision", 1, "B/2")
        .Attribute("Checked", 16, "2024-03-01 10:20")
        .Attribute("Empty", 1, "");
    switch (variant) {
    case Variant::None: break;
    case Variant::Current: board.Variants({"Proto", "Prod"}, "Proto"); break;
    case Variant::OutputOverCurrent:
        board.Variants({"Proto", "Prod"}, "Proto");
        // Proto stays the current variant, yet the expected name is "Board - Prod", so the output
        // variant comes first.
        board->SetOutputVariant(board->FindVariant("Prod"));
        break;
    case Variant::SetToNone:
        board.Variants({"Proto"}, "Proto");
        board->SetNoVariant(true);
        break;
    }
}

// Text after $(PRE) stays only if the macro behind it gives a value, so " - " vanishes without a
// variant. $(POST) does the same for the text before it. $(IF) takes a non-empty value as true,
// and $(=) and $(MATCHES) ignore case. An $(IF) without its end is closed at the end of the
// template, and unknown or unclosed macros are copied as they stand. If nothing is left the name
// is "Report", or "No Variant" when the template asked for the variant.
const NameCase kTemplateCases[] = {
    {"DesignNameOnly", "$(DesignName)", Variant::None, "Netlist", "Board"},
    {"MacroNamesIgnoreCase", "$(designname)-$(REPORTTITLE)", Variant::None, "Netlist", "Board-Netlist"},
    {"PrefixDroppedWithoutVariant", "$(DesignName)$(PRE) - $(Variant)", Variant::None, "", "Board"},
    {"PrefixKeptWithVariant", "$(DesignName)$(PRE) - $(Variant)", Variant::Current, "", "Board - Proto"},
    {"OutputVariantBeforeCurrent", "$(DesignName)$(PRE) - $(Variant)", Variant::OutputOverCurrent, "", "Board - Prod"},
    {"SetToNoVariant", "$(DesignName)$(PRE) - $(Variant)", Variant::SetToNone, "", "Board"},
    {"DefaultDesignTemplate", "$(DesignName) ($(ReportTitle))", Variant::None, "Parts List", "Board (Parts List)"},
    {"SuffixAfterEmptyValueDropped", "$(Variant)_x$(POST)$(DesignName)", Variant::None, "", "Board"},
    {"SuffixAfterValueKept", "$(Variant)_x$(POST)$(DesignName)", Variant::Current, "", "Proto_xBoard"},
    {"IfWithoutVariant", "$(IF)$(Variant)$(THEN)V$(ELSE)N$(ENDIF)", Variant::None, "", "N"},
    {"IfWithVariant", "$(IF)$(Variant)$(THEN)V$(ELSE)N$(ENDIF)", Variant::Current, "", "V"},
    {"EqualIgnoresCase", "$(IF)$(ReportTitle)$(=)netlist$(THEN)N$(ELSE)O$(ENDIF)", Variant::None, "NetList", "N"},
    {"EqualOtherwise", "$(IF)$(ReportTitle)$(=)netlist$(THEN)N$(ELSE)O$(ENDIF)", Variant::None, "Drill", "O"},
    {"Matches", "$(IF)$(ReportTitle)$(MATCHES)Net*$(THEN)yes$(ELSE)no$(ENDIF)", Variant::None, "netlist", "yes"},
    {"UnfinishedIfIsFinished", "$(IF)$(Variant)$(THEN)V", Variant::Current, "", "V"},
    {"TextAroundIf", "A-$(IF)$(Variant)$(THEN)V$(ENDIF)-Z", Variant::Current, "", "A-V-Z"},
    {"UnknownMacroKept", "$(Foo)$(DesignName", Variant::None, "", "$(Foo)$(DesignName"},
    {"AttributeCleaned", "$(ATTR)%%revision%%", Variant::None, "", "B_2"},
    {"TimeAttributeCleanedWithDash", "$(ATTR)%%Checked%%", Variant::None, "", "2024-03-01 10-20"},
    {"TimeWithoutSuchAttribute", "$(ATTR)%%<Time>%%", Variant::None, "", "14-07-09"},
    {"AttributeWithoutClosing", "x$(ATTR)%%Revision", Variant::None, "", "x%%Revision"},
    {"DateAndTime", "$(Date) $(Time)", Variant::None, "", "2024-03-05 14-07-09"},
    {"DesignType", "$(DesignName).$(DesignType)", Variant::None, "", "Board.pcb"},
    {"TitleMadeFitForFileName", "$(ReportTitle)", Variant::None, "In/Out: \"A\"", "In_Out_ _A_"},
    {"NothingGivesReport", "$(LibraryName)", Variant::None, "", "Report"},
    {"NothingWithVariantGivesNoVariant", "$(Variant)", Variant::None, "", "No Variant"},
};

class TemplateCases : public ::testing::TestWithParam<NameCase> {};

TEST_P(TemplateCases, ExpandForADesign) {
    const NameCase& c = GetParam();
    DesignFixture<> board;
    MakeBoard(board, c.variant);
    // The empty library name selects design mode, and the last argument asks for values cleaned
    // for use in a file name.
    CString name = CReportFile::GetReportName(board.Get(), c.title, "Checks", c.nameTemplate, "", false);
    EXPECT_EQ(name.str(), c.expected);
}

// The case name replaces the running number, so a failing row can be found in the table by the
// name of its test.
INSTANTIATE_TEST_SUITE_P(ReportName, TemplateCases, ::testing::ValuesIn(kTemplateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A library name switches the design macros off even though a design is passed. Name, variant and
// attribute all come out empty in the second check, and the result falls back to the library name.
TEST(ReportName, LibraryModeUsesTheLibraryName) {
    DesignFixture<> board;
    MakeBoard(board, Variant::Current);
    EXPECT_EQ(CReportFile::GetReportName(board.Get(), "T", "", "$(LibraryName) ($(ReportTitle))", "Parts", false).str(),
              "Parts (T)");
    EXPECT_EQ(CReportFile::GetReportName(board.Get(), "", "", "$(DesignName)$(Variant)$(ATTR)%%Revision%%", "Parts", false)
                  .str(),
              "Parts");
    // With neither a design nor a library name, an empty variant gives "Report", not the "No
    // Variant" of design mode.
    EXPECT_EQ(CReportFile::GetReportName(nullptr, "Title", "", "$(Variant)", "", false).str(), "Report");
    EXPECT_EQ(CReportFile::GetReportName(board.Get(), "", "", "", "Parts", false).str(), "Parts");
}

// In raw mode a slash inside a macro value survives, so the group "Checks/DRC" gives two folder
// levels. Otherwise the value is cleaned, "A/B" to "A_B", while a slash written in the template
// itself still stays.
TEST(ReportName, RawKeepsFolderSeparatorsAndGroup) {
    DesignFixture<> board;
    MakeBoard(board, Variant::None);
    EXPECT_EQ(CReportFile::GetReportName(board.Get(), "", "Checks/DRC", "/out/$(ReportGroup)/$(DesignName)", "", true).str(),
              "/out/Checks/DRC/Board");
    EXPECT_EQ(CReportFile::GetReportName(board.Get(), "", "", "out/$(DesignName)", "", false).str(), "out/Board");
    EXPECT_EQ(CReportFile::GetReportName(board.Get(), "", "A/B", "$(ReportGroup)", "", false).str(), "A_B");
}

TEST(ReportName, UntitledDesign) {
    DesignFixture<> unsaved;
    EXPECT_EQ(CReportFile::GetReportName(unsaved.Get(), "", "", "$(DesignName)", "", false).str(), "Untitled");
}

// Names that begin with the design name clean the title, "Net/list" to "Net_list"; a title alone
// or behind a variant keeps its slash. Without a design or a variant, the types that also hold a
// title shrink to the title.
TEST(ReportName, FixedNaming) {
    DesignFixture<> plain;
    MakeBoard(plain, Variant::None);
    DesignFixture<> proto;
    MakeBoard(proto, Variant::Current);
    DesignFixture<> none;
    MakeBoard(none, Variant::SetToNone);
    const std::tuple<CDesign*, EReportFileTo, const char*> cases[] = {
        {plain.Get(), eReportToDesignName, "Board"},
        {plain.Get(), eReportToReportTitle, "Net/list"},
        {nullptr, eReportToDesignNameTitle, "Net/list"},
        {plain.Get(), eReportToDesignNameTitle, "Board (Net_list)"},
        {proto.Get(), eReportToDesignNameVariant, "Board - Proto"},
        {none.Get(), eReportToDesignNameVariant, "Board"},
        {proto.Get(), eReportToDesignNameVariantTitle, "Board - Proto (Net_list)"},
        {proto.Get(), eReportToVariant, "Proto"},
        {none.Get(), eReportToVariant, "No Variant"},
        {plain.Get(), eReportToVariant, "No Variant"},
        {proto.Get(), eReportToVariantTitle, "Proto (Net/list)"},
        {none.Get(), eReportToVariantTitle, "Net/list"},
    };
    for (const auto& [design, type, expected] : cases)
        EXPECT_EQ(CReportFile::GetReportName(design, "Net/list", type).str(), expected) << type;
}

// As long as no template is stored, it is derived from the file type. The library form puts the
// library name in place of the design name and leaves the variant out, so "$(Variant)
// ($(ReportTitle))" becomes "$(ReportTitle)".
TEST(ReportSettings, TemplatesFollowTheFileTypeUntilOneIsStored) {
    CAppRegistry("Reports").DeleteKey();
    CAppRegistry("LibReports").DeleteKey();
    EXPECT_EQ(GetReportFileType(), eReportToDesignNameTitle);
    EXPECT_EQ(GetReportFileTemplate(false).str(), "$(DesignName) ($(ReportTitle))");
    EXPECT_EQ(GetReportFileTemplate(true).str(), "$(LibraryName) ($(ReportTitle))");
    SetReportFileType(eReportToVariantTitle);
    EXPECT_EQ(GetReportFileTemplate(false).str(), "$(Variant) ($(ReportTitle))");
    EXPECT_EQ(GetReportFileTemplate(true).str(), "$(ReportTitle)");
    // The value 9 has no template of its own, so both forms are empty. This also lets the next
    // step show that storing a design template leaves the library one alone.
    SetReportFileType(static_cast<EReportFileTo>(9));
    EXPECT_EQ(GetReportFileTemplate(false).str(), "");
    SetReportFileTemplate("$(Date)", false);
    EXPECT_EQ(GetReportFileTemplate(false).str(), "$(Date)");
    EXPECT_EQ(GetReportFileTemplate(true).str(), "");
    CAppRegistry("Reports").DeleteKey();
}

struct LibraryFolderCase {
    const char* name;
    int designType; // -1: none stored
    bool toLibraryFolder;
    // The folder type expected in "LibReports" after the settings have been made.
    int libraryType;
};

// Without the library flag, the types 1 and 2 and a missing type all become 3, while 0 and 3 are
// taken over. With the flag, a missing type becomes 2 and type 1 stays.
TEST(ReportSettings, LibrarySettingsAreMadeFromTheDesignSettings) {
    const LibraryFolderCase cases[] = {
        {"missing, to library", -1, true, 2},
        {"missing, not to library", -1, false, 3},
        {"design folder, not to library", 2, false, 3},
        {"sub folder, not to library", 1, false, 3},
        {"given folder", 3, false, 3},
        {"user folder", 0, false, 0},
        {"sub folder, to library", 1, true, 1},
    };
    for (const LibraryFolderCase& c : cases) {
        // Both keys go in each round, because the library settings are made only while they are
        // missing.
        CAppRegistry("Reports").DeleteKey();
        CAppRegistry("LibReports").DeleteKey();
        CAppRegistry design("Reports");
        design.SetValue("FolderName", "/reports");
        // A type of -1 is not stored at all, so that the missing value itself is tested.
        if (c.designType >= 0) design.SetValue("FolderType", c.designType);
        design.SetValue("LibraryReportsToLibDirectory", c.toLibraryFolder);

        // This call does the copying as a side effect, so it has to come before the library values
        // are read.
        EXPECT_EQ(GetReportsRegistryKey(true).str(), "LibReports");
        CAppRegistry library("LibReports");
        // No case expects -1, so a value that was never read shows up as a mismatch.
        int type = -1;
        CString folder;
        EXPECT_TRUE(library.GetValue("FolderType", type));
        EXPECT_TRUE(library.GetValue("FolderName", folder));
        EXPECT_EQ(type, c.libraryType) << c.name;
        EXPECT_EQ(folder.str(), "/reports") << c.name;
        // Made once: later changes of the design settings are not copied.
        design.SetValue("FolderName", "/elsewhere");
        GetReportsRegistryKey(true);
        library.GetValue("FolderName", folder);
        EXPECT_EQ(folder.str(), "/reports") << c.name;
    }
    CAppRegistry("Reports").DeleteKey();
    CAppRegistry("LibReports").DeleteKey();
}

// The folder name is expanded in raw mode, so the slash in the group "A/B" makes a folder of its
// own.
TEST(ReportSettings, FolderNameIsExpandedRaw) {
    CAppRegistry("Reports").SetValue("FolderName", "/out/$(ReportGroup)/$(DesignName)");
    DesignFixture<> board;
    MakeBoard(board, Variant::None);
    EXPECT_EQ(CReportFile::GetReportFolderName(board.Get(), "T", "A/B", "").str(), "/out/A/B/Board");
    CAppRegistry("Reports").DeleteKey();
}

} // namespace
