/*
 * Reads a sectioned text schematic line by line into the design. IsMyFile opens the reader and
 * checks the header, and ReadImport then goes through the file again from its first line, handing
 * each section it knows to its own method. Within a sheet, ReadSheetRecord picks the reader of
 * each record by its keyword. Failures travel up as false, end the loops and leave m_Result unset.
 * Sub-sheets are read once their parent sheet is finished, and the steps that concern the whole
 * design wait until the top sheet has them all.
 */
#include "protelimport/schematic/CImportScm.h"

#include "protelimport/entry/CReaderTable.h"
#include "protelimport/schematic/ScmPageIndex.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/ScmItems.h"
#include "platform/mfc/CException.h"
#include "platform/wistram/CTypedDocument.h"
#include "platform/wistram/IncrementString.h"

#include <cstring>
#include <optional>
#include <stdexcept>

IMPLEMENT_DYNAMIC(CImportScm, CImportProtelScm)

namespace {

const ReaderRegistration kScmTextRegistration(3, [](bool templateMode) -> CImport* {
    auto* reader = new CImportScm();
    if (templateMode) reader->SetTemplateMode();
    return reader;
});

constexpr UINT kFontMissing = 21620;
constexpr UINT kIllegalOrganisation = 21637;
constexpr UINT kAttributeDiffers = 21638;
constexpr UINT kImagesUnsupported = 21641;
// A record or section that fails without a message of its own.
constexpr UINT kIllegalData = 21691;

// The most fonts a font table may list: beyond any real table, and a bound
// on what a damaged count makes.
constexpr int kMaxFonts = 10000;

} // namespace

CImportScm::CImportScm() = default;

CImportScm::~CImportScm() = default;

// The format is the text between the first dash and "Ascii", or the next dash when there is no
// "Ascii"; the version follows the last dash. "Protel for Windows - Schematic Capture Ascii - 1.2"
// gives "Schematic Capture" and "1.2".
void CImportScm::ParseHeader(const CString& line, CString& format, CString& version) {
    const int dash = line.Find('-');
    if (dash < 0) return;
    CString rest = line.Mid(dash + 1);
    const int ascii = rest.Find("Ascii");
    if (ascii >= 0) {
        rest = rest.Left(ascii);
    } else if (const int next = rest.Find('-'); next >= 0) {
        rest = rest.Left(next);
    }
    format = rest.Trim();
    version = line.Mid(line.ReverseFind('-') + 1).Trim();
}

// A file of another kind is answered by an exception, not by false. The reader stays open on
// success, as ReadImport goes on with it.
bool CImportScm::IsMyFile(const CString& path, UINT /*mask*/, CTypedDocTemplate*& docTemplate, void*& /*handle*/,
                          bool /*checkContent*/) {
    CImportReader* reader = CreateReader();
    reader->SetQuoteChar('\'');
    if (!reader->Open(path)) CFileException::ThrowErrno(5, path);
    if (reader->FirstLine()) {
        const CString& line = reader->GetLine();
        const int n = static_cast<int>(std::strlen(kHeader));
        if (line.GetLength() >= n && line.Left(n).CompareNoCase(kHeader) == 0) {
            docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CScmDocument));
            // A sub-sheet's reader leaves its own format and version unset.
            if (!m_SubSheet) ParseHeader(line, m_Format, m_Version);
            return true;
        }
    }
    CFileException::ThrowErrno(5, path);
}

// ---- fields ------------------------------------------------------------------

bool CImportScm::ReadInt(int& value) {
    return GetReader()->Read(value);
}

// On failure the caller's value is left as it was, since the field is read into a local first.
bool CImportScm::ReadFlag(bool& value) {
    int v = 0;
    if (!ReadInt(v) || (v != 0 && v != 1)) return false;
    value = v == 1;
    return true;
}

bool CImportScm::ReadWidthCode(int& code) {
    if (!ReadInt(code)) return false;
    if (code < 0 || code > 3) throw std::invalid_argument(CString::Formatted("line width code %d", code).str());
    return true;
}

bool CImportScm::ReadColour(unsigned& colour) {
    int v = 0;
    if (!ReadInt(v)) return false;
    // Keeps the low 24 bits, so -1 becomes 0xffffff.
    colour = static_cast<unsigned>(v) & 0xffffff;
    return true;
}

bool CImportScm::ReadOrientation(int& quarters) {
    return ReadInt(quarters);
}

CAngle CImportScm::Quarters(int quarters) {
    // The remainder comes first, so 5 quarters give the same angle as 1. It keeps its sign, and
    // Normalized deals with a negative angle.
    return CAngle(CAngle::Normalized(static_cast<long long>(quarters % 4) * CAngle::kQuarterTurn));
}

bool CImportScm::ReadText(CString& text) {
    return GetReader()->Read(text);
}

bool CImportScm::ReadFontStyle(CTextStyle*& style) {
    int index = 0;
    if (!ReadInt(index)) return false;
    // Indexes in the file count from 1, those given to SetFontStyle from 0: index 3 finds the
    // style of the third line of the font table.
    style = GetTextStyle(index - 1);
    return true;
}

bool CImportScm::Skip(int count) {
    for (int i = 0; i < count; ++i)
        if (!GetReader()->Read()) return false;
    return true;
}

// Peeks, so the keyword is still the next field afterwards. A reader of the fields behind it has
// to skip it first.
CString CImportScm::Keyword() {
    CString token;
    GetReader()->Peek(token);
    return token;
}

bool CImportScm::Next() {
    return GetReader()->NextLine();
}

// messagesBefore is the number of messages before the record began. An error added since then
// already explains the failure, while warnings do not count.
void CImportScm::ReportFailure(const CString& keyword, std::size_t messagesBefore) {
    const std::vector<ImportMessage>& messages = GetMessages();
    for (std::size_t i = messagesBefore; i < messages.size(); ++i)
        if (messages[i].kind == ImportMessage::kError) return;
    // Only the innermost failure is named: the sections it ends add none.
    Error(kIllegalData, keyword);
}

// ---- the read ----------------------------------------------------------------

void CImportScm::ReadImport() {
    PrepareStyles();
    if (!m_Shared) m_Shared = std::make_shared<Shared>();
    const CString sheetKey = SheetKey(m_Path);
    m_Shared->openSheets.insert(sheetKey);
    // The sheet is open while it and its sub-sheets are read.
    struct CloseSheet {
        std::set<CString>& open;
        const CString& key;
        ~CloseSheet() { open.erase(key); }
    } closeSheet{m_Shared->openSheets, sheetKey};
    CImportReader* reader = GetReader();
    if (!reader->FirstLine()) return;
    bool ok = true;
    while (ok && Next()) {
        const CString keyword = Keyword();
        const std::size_t before = GetMessages().size();
        if (Is(keyword, "Library")) {
            if (!m_LibraryRead) {
                m_LibraryRead = true;
                ok = ReadLibrary();
            }
        } else if (Is(keyword, "Sheet")) {
            ok = ReadSheet();
        } else if (Is(keyword, "[Font_Table]")) {
            ok = ReadFontTable();
        } else if (Is(keyword, "Organization")) {
            ok = ReadOrganization();
        }
        if (!ok) ReportFailure(keyword, before);
        SetPos();
    }
    if (!ok) return;
    FinishSheet();
    ImportSubSheets();
    // These steps look at the whole design, so they run once, in the top sheet's reader, after
    // ImportSubSheets has added the other pages.
    if (!m_SubSheet) {
        RenameClashingParts();
        ConnectBlockInstancePins();
        MoveJunctionNetNames();
        ResolveHierarchy();
        ResolveHierarchicalConnectivity();
        ShiftIfNeccessary();
        m_Design->DeleteEmptyNets();
    }
    m_Result = MerrowbyComplete;
}

bool CImportScm::ReadFontTable() {
    int count = 0;
    // The count is checked before the loop, because each turn adds a text style to the design.
    if (!Next() || !ReadInt(count) || count < 0 || count > kMaxFonts) return false;
    CScmItems& items = Items();
    for (int i = 0; i < count; ++i) {
        int size = 0;
        if (!Next() || !ReadLength(size) || !Skip(5)) return false;
        const CString name = RestOfLine().Trim();
        const CTypeFont* font = nullptr;
        if (name.IsEmpty()) Warning(kFontMissing, name);
        else font = FindTypeFont(name, false, false);
        CString styleName;
        // The counter runs on from one font table to the next, and names the design already holds
        // are passed over.
        do {
            styleName = CString::Formatted("Font%d", m_FontCounter++);
        } while (items.FindTextStyle(styleName));
        SetFontStyle(i, items.AddTextStyle(styleName, size, 0, false, font));
    }
    return true;
}

// The first value that is not empty wins. If "A" is held and "B" arrives, "A" stays and a warning
// is given; a difference in case alone is ignored. The attribute name is added even when the value
// is empty.
void CImportScm::SetDesignAttribute(const CString& name, const CString& value) {
    if (!m_Design->FindAttributeName(name)) m_Design->AddAttributeName(name, 0);
    if (value.IsEmpty()) return;
    CString held;
    if (m_Design->GetAttributeValue(name, held) && !held.IsEmpty()) {
        if (held.CompareNoCase(value) != 0) Warning(kAttributeDiffers, name, value);
        return;
    }
    m_Design->SetAttributeValue(name, value);
}

bool CImportScm::ReadOrganization() {
    CImportReader* reader = GetReader();
    CString lines[10];
    for (CString& line : lines) {
        // The block is counted in lines, so a blank line is an empty value and must not be skipped
        // as Next would do.
        if (!reader->VeryNextLine()) {
            Error(kIllegalOrganisation);
            return false;
        }
        line = ReadLine();
    }
    // Nothing is set until the tenth line proves to be "End", so a block of the wrong length
    // leaves the design's attributes alone.
    if (CString(lines[9]).Trim() != CString("End")) {
        Error(kIllegalOrganisation);
        return false;
    }
    static const char* const kNames[] = {"Company", "Address1", "Address2", "Address3", "Address4"};
    for (int i = 0; i < 5; ++i) SetDesignAttribute(kNames[i], lines[i]);
    SetDesignAttribute("DocumentNumber", lines[6]);
    SetDesignAttribute("Revision", lines[7]);
    if (!lines[5].IsEmpty()) {
        m_Design->SetSummaryTitle(lines[5]);
        if (CDesignDocument* document = m_Design->GetDocument()) document->GetSummaryInfo().SetTitle(lines[5]);
    }
    return true;
}

bool CImportScm::ReadTemplate() {
    CString name = "Template1";
    while (m_Design->FindDocSymbol(name)) IncrementString(name);
    CSymbol* symbol = m_Design->NewSymbol(name, 2);
    symbol->SetDocSymbol(true);
    bool ok = Next();
    bool any = false;
    while (ok && Next()) {
        const CString keyword = Keyword();
        if (Is(keyword, "EndTemplate")) break;
        if (!IsShapeKeyword(keyword)) continue;
        any = true;
        ok = ReadShape(keyword, symbol);
    }
    // After a failure the rest of the block is passed over.
    if (!ok)
        while (Next() && !Is(Keyword(), "EndTemplate")) {
        }
    if (!any) {
        // A template without shapes leaves no empty symbol behind.
        m_Design->DeleteSymbol(symbol);
        return ok;
    }
    if (CSymbolInstance* instance = m_Design->AddSymbolInstance(symbol, nullptr))
        Items().PlaceInstance(instance, CPoint(), 0, m_Page);
    return ok;
}

bool CImportScm::ReadSheet() {
    int values[7] = {};
    if (!Next()) return false;
    for (int& v : values)
        if (!ReadInt(v)) return false;
    SetTypeColour(0, values[6]);
    SetTypeColour(1, 255);
    if (!m_Page && !m_TemplateMode) {
        POSITION pos = nullptr;
        m_Page = m_Design->FirstPage(pos);
        if (!m_Page) m_Page = m_Design->NewPage();
    }
    // The wiring finds what lies at its ends through the page index, which
    // the readers keep told of what they add.
    std::optional<IndexScope> index;
    if (m_Page) index.emplace(*this);
    bool ok = true;
    while (ok && Next()) {
        const CString keyword = Keyword();
        if (Is(keyword, "EndSheet")) break;
        const std::size_t before = GetMessages().size();
        ok = ReadSheetRecord(keyword);
        if (!ok) ReportFailure(keyword, before);
        SetPos();
    }
    AttachNetLabels();
    return ok;
}

bool CImportScm::ReadSheetRecord(const CString& keyword) {
    // Shapes are tested before the Skip because ReadShape gets the line with its keyword unread;
    // the readers below start at the first field behind it.
    if (IsShapeKeyword(keyword)) return ReadShape(keyword, nullptr);
    Skip();
    if (Is(keyword, "Part")) return ReadPartInstance();
    if (Is(keyword, "Bus")) return ReadBus();
    if (Is(keyword, "Wire")) return ReadWire();
    if (Is(keyword, "BusEntry")) return ReadBusEntry();
    if (Is(keyword, "NetLabel")) return ReadNetLabel();
    if (Is(keyword, "Junction")) return ReadJunction();
    if (Is(keyword, "Port")) return ReadPort();
    if (Is(keyword, "PowerObject")) return ReadPowerObject();
    if (Is(keyword, "TextFrame")) return ReadTextFrame();
    if (Is(keyword, "Template")) return ReadTemplate();
    if (Is(keyword, "SheetSymbol")) return ReadSheetSymbol();
    if (Is(keyword, "image")) Warning(kImagesUnsupported);
    // An unknown keyword is no failure. The lines that follow it go through this method as records
    // of their own.
    return true;
}
