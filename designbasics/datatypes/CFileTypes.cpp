/*
 * Keeps one in-memory table of file types and answers queries about their names, extensions and
 * dialog filters from it. The table is built on first use, when the user's extensions are read
 * from the registry; later queries do not go back there. SetExtension changes the table and the
 * registry together. An empty stored extension means that the default applies, and one text can
 * hold several extensions divided by semicolons.
 */
#include "designbasics/datatypes/CFileTypes.h"

#include "designbasics/FenmarchStrings.h"
#include "platform/mfc/StringTable.h"
#include "platform/wistram/CRegistry.h"

#include <array>

namespace {

constexpr char kSeparator = ';';
constexpr const char* kSection = "File Types";

// A type's number is its row's index, so inserting or removing a row renumbers the types after it.
// nameKey may be empty but not null, since its first character is read without a test.
struct Row {
    UINT description;
    const char* defaultExtension;
    const char* nameKey;
    CString storedExtension;
};

// Must match the rows listed below: with fewer rows the rest would get a null nameKey, which the
// loading loop dereferences.
constexpr int kCount = 34;

// The static is initialised once, on the first call, and handed out by reference, so changes made
// by SetExtension are seen by later queries.
std::array<Row, kCount>& Rows() {
    static std::array<Row, kCount> rows = [] {
        std::array<Row, kCount> table = {{
            {IDS_FT_REPORT, ".txt", "Report", {}},
            {IDS_FT_SPICE_NETLIST, ".net", "SpiceNetlist", {}},
            {IDS_FT_BIAS_ANNOTATION, ".ann", "BiasAnnotation", {}},
            {IDS_FT_REPORT_FORMAT, ".rff", "ReportFormat", {}},
            {IDS_FT_PCB_COLOUR, ".pcl", "PCBColour", {}},
            {IDS_FT_SCM_COLOUR, ".scl", "SchematicColour", {}},
            {IDS_FT_GERBER_IN, ".gbr", "GerberIn", {}},
            {IDS_FT_GERBER_OUT, ".gbr", "GerberOut", {}},
            {IDS_FT_LPKF_OUT, ".gbx", "LpkfOut", {}},
            {IDS_FT_PEN_PLOT_OUT, ".hp", "PenPlotOut", {}},
            {IDS_FT_DRILL_OUT, ".drl", "DrillOut", {}},
            {IDS_FT_DXF_IN, ".dxf", "DxfIn", {}},
            {IDS_FT_DXF_OUT, ".dxf", "DxfOut", {}},
            {IDS_FT_IDF_IN, ".idb", "IdfIn", {}},
            {IDS_FT_IDF_BOARD_OUT, ".idb", "IdfBoardOut", {}},
            {IDS_FT_IDF_LIB_OUT, ".idl", "IdfLibOut", {}},
            {IDS_FT_PLACEMENT_RULES, ".apr", "PlacementRules", {}},
            {IDS_FT_PLOT_SETTINGS, ".plt", "PlotSettings", {}},
            {IDS_FT_UNIDAT_OUT, ".uni", "UnidatOut", {}},
            {IDS_FT_GENCAD_OUT, ".cad", "GencadOut", {}},
            {IDS_FT_UNIDAT_REF, ".ref", "UnidatRef", {}},
            {IDS_FT_CONFIGURATION, ".cfn", "Configuration", {}},
            {IDS_FT_IGES_OUT, ".igs", "IGESOut", {}},
            {IDS_FT_DATABASE_CONFIG, ".dcc", "DatabaseConfig", {}},
            {IDS_FT_DATABASE_SEARCH, ".dcs", "DatabaseSearch", {}},
            {IDS_FT_DATABASE_CHECK, ".dch", "DatabaseCheck", {}},
            {0, "", "", {}},
            {IDS_FT_PDF_OUT, ".pdf", "PDFOut", {}},
            {IDS_FT_MACRO, ".pmc", "Macro", {}},
            {IDS_FT_STEP_OUT, ".stp", "STEPOut", {}},
            {IDS_FT_STEP_IN, ".stp;.step", "STEPIn", {}},
            {0, "", "", {}},
            {IDS_FT_EMMA_OUT, ".emm", "", {}},
            {IDS_FT_IPC_OUT, ".ipc", "", {}},
        }};
        CAppRegistry registry(kSection);
        for (Row& row : table)
            if (*row.nameKey) registry.GetValue(row.nameKey, row.storedExtension);
        return table;
    }();
    return rows;
}

const Row* RowOf(int type) {
    if (type < 0 || type >= kCount) return nullptr;
    return &Rows()[static_cast<std::size_t>(type)];
}

// Puts a star before each part: .stp and .step joined with a semicolon become "*.stp;*.step".
CString JoinExtensions(const CStringList& parts, const char* separator) {
    CString text;
    for (POSITION pos = parts.GetHeadPosition(); pos;) {
        if (!text.IsEmpty()) text += separator;
        text += "*" + parts.GetNext(pos);
    }
    return text;
}

} // namespace

int CFileTypes::GetCount() {
    return kCount;
}

char CFileTypes::GetExtensionSeperator() {
    return kSeparator;
}

bool CFileTypes::IsActive(int type) {
    const Row* row = RowOf(type);
    return row && *row->nameKey;
}

CString CFileTypes::GetName(int type) {
    const Row* row = RowOf(type);
    return row ? CString(row->nameKey) : CString();
}

CString CFileTypes::GetOriginalExtension(int type) {
    const Row* row = RowOf(type);
    return row ? CString(row->defaultExtension) : CString();
}

CString CFileTypes::GetStoredExtension(int type) {
    const Row* row = RowOf(type);
    if (!row) return CString();
    return row->storedExtension.IsEmpty() ? CString(row->defaultExtension) : row->storedExtension;
}

// A stored ".stp;.step" is cut to ".stp", but a default of the same text comes back whole, which
// is why GetFilterString still has to deal with lists.
CString CFileTypes::GetExtension(int type) {
    const Row* row = RowOf(type);
    if (!row) return CString();
    if (row->storedExtension.IsEmpty()) return CString(row->defaultExtension);
    int separator = row->storedExtension.Find(kSeparator);
    return separator < 0 ? row->storedExtension : row->storedExtension.Left(separator);
}

CString CFileTypes::GetExtensionText(int type) {
    return GetExtension(type).Mid(1);
}

CString CFileTypes::GetDescription(int type) {
    const Row* row = RowOf(type);
    if (!row || row->description == 0) return CString();
    return LoadStringResource(row->description);
}

// Compares the whole extension text, not its parts, and the lowest index wins. With the defaults,
// ".gbr" finds GerberIn before GerberOut, and ".stp" finds STEPOut because STEPIn holds
// ".stp;.step".
CString CFileTypes::GetDescription(const CString& extension) {
    for (int type = 0; type < kCount; ++type)
        if (RowOf(type)->description != 0 && GetStoredExtension(type).CompareNoCase(extension) == 0)
            return GetDescription(type);
    return CString();
}

// pos carries the walk to NextExtension as the index of the separator just reached, or -1 at the
// end. For ".stp;.step" this gives ".stp" and pos 4; the next call starts at 5, gives ".step" and
// sets pos to -1. The text is fetched anew on each call, so it must not change during the walk.
bool CFileTypes::FirstExtension(int type, CString& extension, int& pos) {
    CString text = GetStoredExtension(type);
    pos = text.Find(kSeparator);
    extension = pos < 0 ? text : text.Left(pos);
    return true;
}

bool CFileTypes::NextExtension(int type, CString& extension, int& pos) {
    if (pos < 0) return false;
    CString text = GetStoredExtension(type);
    int start = pos + 1;
    if (start >= text.GetLength()) {
        extension.Empty();
        pos = -1;
        return false;
    }
    pos = text.Find(kSeparator, start);
    extension = pos < 0 ? text.Mid(start) : text.Mid(start, pos - start);
    return true;
}

// The piece after the last separator is added outside the loop, so the list has at least one
// entry, an empty one for an empty text.
void CFileTypes::GetExtensions(const CString& text, CStringList& list) {
    list.RemoveAll();
    int start = 0;
    for (int separator = text.Find(kSeparator); separator >= 0; separator = text.Find(kSeparator, start)) {
        list.AddTail(text.Mid(start, separator - start));
        start = separator + 1;
    }
    list.AddTail(text.Mid(start));
}

// The table is updated even when the name key is empty, but such a row is not saved and lasts for
// the current run.
void CFileTypes::SetExtension(int type, const CString& extension) {
    if (!RowOf(type)) return;
    Row& row = Rows()[static_cast<std::size_t>(type)];
    row.storedExtension = extension;
    if (!*row.nameKey) return;
    CAppRegistry registry(kSection);
    if (extension.IsEmpty())
        registry.DeleteValue(row.nameKey);
    else
        registry.SetValue(row.nameKey, extension);
}

CString CFileTypes::GetFilterString(int type) {
    CString extension = GetExtension(type);
    CString description = GetDescription(type);
    CString all = LoadStringResource(IDS_FT_ALL_FILES);
    // The filter consists of pairs of label and pattern divided by bars, with a double bar at the
    // end. A list gets here only from a default extension, as stored ones are already cut to their
    // first.
    if (extension.Find(kSeparator) < 0)
        return CString::Formatted("%s (*%s)|*%s|%s (*.*)|*.*||", description, extension, extension, all);
    CStringList parts;
    GetExtensions(extension, parts);
    CString list = JoinExtensions(parts, ";");
    return description + " (" + list + ")|" + list + "|" + CString::Formatted("%s (*.*)|*.*||", all);
}

// Unlike GetFilterString, offers every stored extension and adds no entry for all files. The label
// divides the patterns with spaces, the pattern itself with semicolons.
void CFileTypes::GetFilterAndExtension(int type, const CString& description, CString& filter, CString& extension) {
    CStringList parts;
    GetExtensions(GetStoredExtension(type), parts);
    filter = description + " (" + JoinExtensions(parts, " ") + ")|" + JoinExtensions(parts, ";") + "||";
    extension = GetExtensionText(type);
}
