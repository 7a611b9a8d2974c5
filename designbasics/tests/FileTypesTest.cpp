/*
 * Compares the built-in table of file types, numbered 0 to 33, with a literal copy of it through
 * the static getters of CFileTypes. Further tests take type 30, which has two extensions, through
 * the text, filter and step-by-step forms, look descriptions up by extension, and split lists at
 * ';'. One test stores another extension list in the "File Types" settings, which GetExtension
 * then prefers to the table. Those settings outlive the call, so the test clears them again before
 * it ends.
 */
#include "designbasics/datatypes/CFileTypes.h"
#include "platform/wistram/CRegistry.h"

#include <gtest/gtest.h>

namespace {

struct FileTypeRow {
    int type;
    const char* key;
    const char* extension;
    const char* description;
};

// The type in a row equals its index. An empty key marks a type that is not active, even where the
// row still has an extension and a description, as 32 and 33 do; 26 and 31 are empty throughout.
const FileTypeRow kRows[] = {
    {0, "Report", ".txt", "Report Files"},
    {1, "SpiceNetlist", ".net", "SPICE Netlist"},
    {2, "BiasAnnotation", ".ann", "Simulator Bias Annotation File"},
    {3, "ReportFormat", ".rff", "Report Format File"},
    {4, "PCBColour", ".pcl", "PCB Colour Files"},
    {5, "SchematicColour", ".scl", "Schematic Colour Files"},
    {6, "GerberIn", ".gbr", "Gerber Import Files"},
    {7, "GerberOut", ".gbr", "Gerber Output Files"},
    {8, "LpkfOut", ".gbx", "LPKF Output Files"},
    {9, "PenPlotOut", ".hp", "Pen Plot Output Files"},
    {10, "DrillOut", ".drl", "Drill Output Files"},
    {11, "DxfIn", ".dxf", "DXF Import Files"},
    {12, "DxfOut", ".dxf", "DXF Output Files"},
    {13, "IdfIn", ".idb", "IDF Import Files"},
    {14, "IdfBoardOut", ".idb", "IDF Output Board Files"},
    {15, "IdfLibOut", ".idl", "IDF Output Library Files"},
    {16, "PlacementRules", ".apr", "Autoplace Rule Files"},
    {17, "PlotSettings", ".plt", "Plot Settings Files"},
    {18, "UnidatOut", ".uni", "UniDAT Output Files"},
    {19, "GencadOut", ".cad", "GenCAD Output Files"},
    {20, "UnidatRef", ".ref", "UniDAT Cross-Reference Files"},
    {21, "Configuration", ".cfn", "Brenmoor Configuration Files"},
    {22, "IGESOut", ".igs", "IGES Output Files"},
    {23, "DatabaseConfig", ".dcc", "Database Connection Config Files"},
    {24, "DatabaseSearch", ".dcs", "Database Connection Search Files"},
    {25, "DatabaseCheck", ".dch", "Database Connection Check Files"},
    {26, "", "", ""},
    {27, "PDFOut", ".pdf", "PDF Output Files"},
    {28, "Macro", ".pmc", "Macro Files"},
    {29, "STEPOut", ".stp", "STEP Output Files"},
    {30, "STEPIn", ".stp;.step", "STEP Models"},
    {31, "", "", ""},
    {32, "", ".emm", "EMMA Output Files"},
    {33, "", ".ipc", "IPC-D-356A Output Files"},
};

TEST(CFileTypes, TheTableOf34Types) {
    ASSERT_EQ(CFileTypes::GetCount(), 34);
    ASSERT_EQ(std::size(kRows), 34u);
    for (const FileTypeRow& row : kRows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(CFileTypes::GetName(row.type).str(), row.key);
        // Activity follows from the key alone: type 32 has ".emm" but no key, so it must be
        // inactive.
        EXPECT_EQ(CFileTypes::IsActive(row.type), *row.key != '\0');
        EXPECT_EQ(CFileTypes::GetOriginalExtension(row.type).str(), row.extension);
        // This holds only while no extension is stored in the settings, since a stored one would
        // be returned instead of the original.
        EXPECT_EQ(CFileTypes::GetExtension(row.type).str(), row.extension);
        EXPECT_EQ(CFileTypes::GetDescription(row.type).str(), row.description);
        // Type 30 is left out because the simple pattern would give "*.stp;.step", without a star
        // before the second extension. Rows without a description have no filter to compare.
        if (*row.description && row.type != 30) {
            std::string filter = std::string(row.description) + " (*" + row.extension + ")|*" + row.extension +
                                 "|All Files (*.*)|*.*||";
            // For type 0 this is "Report Files (*.txt)|*.txt|All Files (*.*)|*.*||".
            EXPECT_EQ(CFileTypes::GetFilterString(row.type).str(), filter);
        }
    }
    // The first numbers beyond either end of the table must give empty results, not a read outside
    // it.
    for (int outside : {-1, 34}) {
        EXPECT_FALSE(CFileTypes::IsActive(outside));
        EXPECT_EQ(CFileTypes::GetExtension(outside).str(), "");
        EXPECT_EQ(CFileTypes::GetDescription(outside).str(), "");
    }
    EXPECT_EQ(CFileTypes::GetExtensionSeperator(), ';');
}

TEST(CFileTypes, SeveralDefaultExtensions) {
    // Only the very first dot is dropped; the one after the separator stays.
    EXPECT_EQ(CFileTypes::GetExtensionText(30).str(), "stp;.step");
    EXPECT_EQ(CFileTypes::GetFilterString(30).str(), "STEP Models (*.stp;*.step)|*.stp;*.step|All Files (*.*)|*.*||");
    CString extension;
    int pos = 0;
    EXPECT_TRUE(CFileTypes::FirstExtension(30, extension, pos));
    EXPECT_EQ(extension.str(), ".stp");
    // The position is the index of the separator that ended the extension: ".stp" fills 0 to 3, so
    // ';' is at 4. After the last extension it becomes -1, and a further call with -1 returns
    // false.
    EXPECT_EQ(pos, 4);
    EXPECT_TRUE(CFileTypes::NextExtension(30, extension, pos));
    EXPECT_EQ(extension.str(), ".step");
    EXPECT_EQ(pos, -1);
    EXPECT_FALSE(CFileTypes::NextExtension(30, extension, pos));

    CString filter;
    // With a label of the caller's own, the filter has no "All Files" entry, and the patterns in
    // brackets are parted by a space instead of ';'.
    CFileTypes::GetFilterAndExtension(30, "STEP", filter, extension);
    EXPECT_EQ(filter.str(), "STEP (*.stp *.step)|*.stp;*.step||");
    CFileTypes::GetFilterAndExtension(22, "IGES", filter, extension);
    EXPECT_EQ(filter.str(), "IGES (*.igs)|*.igs||");
    EXPECT_EQ(extension.str(), "igs");
}

TEST(CFileTypes, DescriptionByExtension) {
    // Types 6 and 7 share ".gbr", and the lower number wins. The next line shows that case is
    // ignored and that 29 is found before 30.
    EXPECT_EQ(CFileTypes::GetDescription(CString(".gbr")).str(), "Gerber Import Files");
    EXPECT_EQ(CFileTypes::GetDescription(CString(".STP")).str(), "STEP Output Files");
    EXPECT_EQ(CFileTypes::GetDescription(CString(".xyz")).str(), "");
    EXPECT_EQ(CFileTypes::GetDescription(CString("")).str(), "");
}

TEST(CFileTypes, StoredExtensionIsKeptInTheSettings) {
    CAppRegistry settings("File Types");
    CFileTypes::SetExtension(30, ".step;.stp");
    // With a stored list GetExtension gives just its first entry, while GetStoredExtension gives
    // the whole text and GetOriginalExtension still reads the table.
    EXPECT_EQ(CFileTypes::GetExtension(30).str(), ".step");
    EXPECT_EQ(CFileTypes::GetStoredExtension(30).str(), ".step;.stp");
    EXPECT_EQ(CFileTypes::GetOriginalExtension(30).str(), ".stp;.step");
    CString stored;
    EXPECT_TRUE(settings.GetValue("STEPIn", stored));
    EXPECT_EQ(stored.str(), ".step;.stp");
    CString filter;
    CString extension;
    CFileTypes::GetFilterAndExtension(30, "STEP", filter, extension);
    EXPECT_EQ(extension.str(), "step");

    // Storing an empty text removes the entry, so the table's full list comes back.
    CFileTypes::SetExtension(30, "");
    EXPECT_EQ(CFileTypes::GetExtension(30).str(), ".stp;.step");
    EXPECT_FALSE(settings.HasValue("STEPIn"));
}

TEST(CFileTypes, ExtensionListsSplitAtTheSeparator) {
    // A text with n separators gives n + 1 parts: the empty text gives one empty part, and a
    // trailing ';' adds an empty part at the end.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {".a;.b;.c", {".a", ".b", ".c"}},
        {".a", {".a"}},
        {"", {""}},
        {".a;", {".a", ""}},
    };
    for (const auto& [text, parts] : cases) {
        CStringList list;
        // The old entry must be gone afterwards, which shows that the list is emptied before it is
        // filled.
        list.AddTail("stale");
        CFileTypes::GetExtensions(text, list);
        std::vector<std::string> got;
        for (POSITION pos = list.GetHeadPosition(); pos;) got.push_back(list.GetNext(pos).str());
        EXPECT_EQ(got, parts) << text;
    }
}

} // namespace
