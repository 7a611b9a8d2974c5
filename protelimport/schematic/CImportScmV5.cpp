/*
 * Reads a schematic whose lines are records of "|KEY=value" pairs, in two passes over the same
 * file. The first pass builds parts, symbols and what they own, and then places the components;
 * the second draws what lies on the sheet itself, with its wiring. NextKey and the Read methods
 * share m_Line and m_LinePos, so a key's value has to be read before the next key is asked for.
 * Owned records name their owner by its index in m_Owners, which ResolveOwner turns into a symbol
 * to draw on. Net labels, sub-sheets and the hierarchy follow after both passes.
 */
#include "protelimport/schematic/CImportScmV5.h"

#include "protelimport/entry/CComponentInfo.h"
#include "protelimport/entry/CReaderTable.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/ScmItems.h"
#include "platform/mfc/CException.h"
#include "platform/pellan/PointFunctions.h"
#include "platform/wistram/CTypedDocument.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

IMPLEMENT_DYNAMIC(CImportScmV5, CImportProtelScm)

namespace {

const ReaderRegistration kScmV5Registration(4, [](bool) -> CImport* { return new CImportScmV5(); });

// Records after two empty lines in a row are not read.
constexpr UINT kRecordsAfterEmptyLines = 21690;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The limits are tested before the cast,
// because converting a double outside the range of int is undefined.
int RoundHalfAway(double v) {
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// The error message of each record kind when a value cannot be read.
UINT RecordError(int kind) {
    switch (kind) {
    case 2: return 21605;
    case 4: case 34: case 28: case 209: case 41: case 30: case 31: return 21606;
    case 8: case 11: case 12: return 21608;
    case 3: case 6: case 7: case 10: case 13: case 14: case 26: case 27: case 37: return 21612;
    default: return 21604;
    }
}

} // namespace

CImportScmV5::CImportScmV5() {
    m_UnallocatedWarned = false;
}

CImportScmV5::~CImportScmV5() = default;

bool CImportScmV5::IsMyFile(const CString& path, UINT /*mask*/, CTypedDocTemplate*& docTemplate, void*& /*handle*/,
                            bool /*checkContent*/) {
    CImportReader* reader = CreateReader();
    if (!reader->Open(path)) CFileException::ThrowErrno(5, path);
    // Both passes go back to this mark, so it has to be set before the first line is read.
    reader->MarkPosition(true);
    if (reader->FirstLine()) {
        const CString& line = reader->GetLine();
        const std::size_t n = std::strlen(kHeader);
        // The header must match in case as well. As no other path returns, a file that fails the
        // test ends in the exception below.
        if (line.GetLength() >= static_cast<int>(n) && std::strncmp(line.GetString(), kHeader, n) == 0) {
            docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CScmDocument));
            return true;
        }
    }
    CFileException::ThrowErrno(5, path);
}

// ---- tokenizer ---------------------------------------------------------------

bool CImportScmV5::NextKey(CString& key) {
    if (m_LinePos == -1) {
        if (!GetReader()->VeryNextLine()) {
            m_AtEnd = true;
            return false;
        }
        m_Line = GetReader()->GetLine();
        m_LinePos = 0;
    }
    if (m_AtEnd) return false;
    const int length = m_Line.GetLength();
    if (m_LinePos >= length) {
        m_LinePos = -1;
        return false;
    }
    const char* text = m_Line.GetString();
    int pos = m_LinePos;
    if (text[pos] == '|') ++pos;
    int end = pos;
    while (end < length && text[end] != '=' && text[end] != '|') ++end;
    if (end >= length) {
        m_LinePos = -1;
        return false;
    }
    key = m_Line.Mid(pos, end - pos);
    m_LinePos = end + 1;
    return true;
}

bool CImportScmV5::ReadString(CString& value) {
    const int length = m_Line.GetLength();
    // Reached when the rest of the line was given up; the value is then empty and the call still
    // succeeds. A position equal to the length is allowed, as in a line that ends with "X=".
    if (m_LinePos < 0 || m_LinePos > length) {
        value.Empty();
        return true;
    }
    const char* text = m_Line.GetString();
    int end = m_LinePos;
    while (end < length && text[end] != '|') ++end;
    value = m_Line.Mid(m_LinePos, end - m_LinePos);
    // Past the closing "|"; at the end of the line the position lies beyond
    // it, which tells a value that ran to the end of its line.
    m_LinePos = end + 1;
    return true;
}

// Text other than T or F returns false and leaves the caller's value alone, though the text itself
// has been consumed.
bool CImportScmV5::ReadBool(bool& value) {
    CString text;
    ReadString(text);
    if (text.CompareNoCase("T") == 0) {
        value = true;
        return true;
    }
    if (text.CompareNoCase("F") == 0) {
        value = false;
        return true;
    }
    return false;
}

// Does not fail: text without a number gives 0, and a number too large for int gives the nearest
// limit, so 99999999999 becomes 2147483647.
bool CImportScmV5::ReadInt(int& value) {
    CString text;
    ReadString(text);
    const long long v = std::strtoll(text.GetString(), nullptr, 10);
    value = static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}

bool CImportScmV5::ReadDouble(double& value) {
    CString text;
    ReadString(text);
    value = std::atof(text.GetString());
    // atof also accepts "inf" and "nan", which would spoil the arithmetic that follows.
    if (!std::isfinite(value)) value = 0;
    return true;
}

int CImportScmV5::LengthFromText(const CString& text) const {
    double v = std::atof(text.GetString());
    if (!std::isfinite(v)) v = 0;
    return RoundHalfAway(v * m_LengthUnit);
}

bool CImportScmV5::ReadLength(int& value) {
    CString text;
    ReadString(text);
    value = LengthFromText(text);
    return true;
}

bool CImportScmV5::ReadRotation(CAngle& angle) {
    double degrees = 0;
    if (!ReadDouble(degrees)) return false;
    angle = CAngle::FromDegrees(degrees);
    return true;
}

void CImportScmV5::AddFraction(int& length) {
    int f = 0;
    ReadInt(f);
    // Summed in long long and clamped, since a length already at the limit of int would overflow.
    const long long sum = static_cast<long long>(length) + LengthFromText(CString::Formatted("0.%d", f));
    length = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Asks the base class directly, because this class's GetLineNumber may answer with m_MessageLine,
// which would give the index of another record.
int CImportScmV5::RecordIndex() {
    return CSectionImport::GetLineNumber() - m_LineOffset;
}

// While m_MessageLine is above 0 it stands in for the reader's own line.
int CImportScmV5::GetLineNumber() {
    return m_MessageLine > 0 ? m_MessageLine : CSectionImport::GetLineNumber();
}

// Call it while still inside the record. With m_LinePos at -1, NextKey would fetch the following
// line and that record would be lost.
void CImportScmV5::SkipRecord() {
    CString key, value;
    while (NextKey(key)) ReadString(value);
}

// The message depends on m_RecordKind, which Dispatch sets before it calls a reader. The result is
// false so that a reader can return it directly.
bool CImportScmV5::Fail() {
    Error(RecordError(m_RecordKind));
    return false;
}

// ---- common keys -------------------------------------------------------------

bool CImportScmV5::ReadOwnerKey(const CString& key, OwnerKeys& owner, bool& bad) {
    if (key.CompareNoCase("OWNERINDEX") == 0) {
        ReadInt(owner.index);
        if (!IsOwnerIndexValid(owner.index)) bad = true;
        return true;
    }
    if (key.CompareNoCase("OWNERPARTID") == 0) return ReadInt(owner.partId);
    if (key.CompareNoCase("OWNERPARTDISPLAYMODE") == 0) return ReadInt(owner.displayMode);
    return false;
}

// With the prefix "LOCATION" it takes "LOCATION.X" and "LOCATIONX", both also with "_FRAC", and
// the same for Y. The whole part assigns and the fraction adds, so the fraction has to come after
// its whole part.
bool CImportScmV5::ReadLocationKey(const CString& key, CPoint& location, const char* prefix) {
    const CString dotted = CString(prefix) + ".";
    const CString plain(prefix);
    for (int axis = 0; axis < 2; ++axis) {
        const char* letter = axis == 0 ? "X" : "Y";
        int& value = axis == 0 ? location.x : location.y;
        if (key.CompareNoCase(dotted + letter) == 0 || key.CompareNoCase(plain + letter) == 0) return ReadLength(value);
        if (key.CompareNoCase(dotted + letter + "_FRAC") == 0 || key.CompareNoCase(plain + letter + "_FRAC") == 0) {
            AddFraction(value);
            return true;
        }
    }
    return false;
}

bool CImportScmV5::ReadPointKey(const CString& key, PointList& points, bool& bad) {
    // Both lists grow together and do not shrink, so they keep the same length, and a point
    // missing one coordinate has 0 there.
    auto grow = [&points](long long n) {
        if (n > static_cast<long long>(points.x.size())) {
            points.x.resize(static_cast<std::size_t>(n), 0);
            points.y.resize(static_cast<std::size_t>(n), 0);
        }
    };
    if (key.CompareNoCase("LOCATIONCOUNT") == 0) {
        int count = 0;
        ReadInt(count);
        // Checked before growing, as the count decides how much memory is taken.
        if (count > kMaxNumber) bad = true;
        else grow(count);
        return true;
    }
    // "X%d" and "Y%d" match their prefix as written, as a scan format does.
    const char* text = key.GetString();
    if (text[0] != 'X' && text[0] != 'Y') return false;
    const char* digits = text + 1;
    if (!(*digits == '-' || *digits == '+' || (*digits >= '0' && *digits <= '9'))) return false;
    char* end = nullptr;
    const long long n = std::strtoll(digits, &end, 10);
    if (end == digits) return false;
    const bool fraction = std::strcmp(end, "_FRAC") == 0;
    if (*end != '\0' && !fraction) return false;
    if (n < 1 || n > kMaxNumber) {
        // The value is read and thrown away so that the next NextKey starts at a key and not
        // inside this value.
        bad = true;
        CString ignored;
        ReadString(ignored);
        return true;
    }
    grow(n);
    std::vector<int>& list = text[0] == 'X' ? points.x : points.y;
    // The reference is taken after grow, since a resize may move the elements. "X3" goes to entry
    // 2.
    int& entry = list[static_cast<std::size_t>(n - 1)];
    if (fraction) {
        AddFraction(entry);
    } else {
        int length = 0;
        ReadLength(length);
        // Adds to the entry where ReadLocationKey assigns, so "X3" and "X3_FRAC" may come in
        // either order.
        const long long sum = static_cast<long long>(entry) + length;
        entry = static_cast<int>(
            std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return true;
}

// ---- owners ------------------------------------------------------------------

bool CImportScmV5::IsOwnerIndexValid(int index) const {
    return index == -1 || (index >= 0 && static_cast<std::size_t>(index) < m_Owners.size());
}

CComponentInfo* CImportScmV5::OwnerEntry(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_Owners.size()) return nullptr;
    return m_Owners[static_cast<std::size_t>(index)].get();
}

CPart* CImportScmV5::OwnerPart(const CComponentInfo* entry) const {
    return entry ? m_Design->FindPart(entry->GetPartName()) : nullptr;
}

int CImportScmV5::GateCount(const CPart* part) const {
    auto it = m_Shared->gateCounts.find(part);
    // A part without an entry has 0 gates, which makes ResolveOwner refuse a part id of 1 or more
    // for it.
    return it == m_Shared->gateCounts.end() ? 0 : it->second;
}

bool CImportScmV5::IsPartDone(const CPart* part) const {
    return part && m_Shared->doneParts.count(part) > 0;
}

bool CImportScmV5::IsGateDone(const CPart* part, int gate) const {
    const CPartBody* body = part ? part->GetBody() : nullptr;
    const CGate* g = body ? body->GetGate(gate) : nullptr;
    return g && m_Shared->doneGates.count(g) > 0;
}

// Without a part the symbol is the title sheet's. Part ids count from 1 and gates from 0, so id 3
// takes gate 2, while -1 takes the first gate. A display mode other than 0 leads to the symbol
// with the alternate name.
CSymbol* CImportScmV5::OwnerSymbol(CPart* part, int partId, int displayMode) const {
    if (!part) return m_Design->FindDocSymbol(m_TitleSheetName);
    const CPartBody* body = part->GetBody();
    if (!body) return nullptr;
    const CGate* gate = body->GetGate(partId == -1 ? 0 : partId - 1);
    if (!gate) return nullptr;
    CString name = gate->GetDefaultSymbolName();
    if (displayMode != 0) name = AlternateName(name, displayMode);
    return m_Design->FindSymbol(name);
}

// Splits the work between the passes: records without an owner are taken in the second, owned ones
// in the first. That way a shape kind handled in both passes is not drawn twice.
CImportScmV5::DrawTarget CImportScmV5::ResolveOwner(const OwnerKeys& owner) {
    DrawTarget target;
    if (owner.index == -1) {
        target.take = !m_Phase1;
        return target;
    }
    if (!m_Phase1) return target;
    const CComponentInfo* entry = OwnerEntry(owner.index);
    if (!entry) return target;
    CPart* part = m_Design->FindPart(entry->GetPartName());
    int partId = owner.partId;
    if (part) {
        // Parts and gates already marked done are refused, so a further component of the same part
        // does not draw its shapes into the symbol again.
        if (IsPartDone(part)) return target;
        if (partId != -1 && (partId - 1 >= GateCount(part) || partId < 1 || IsGateDone(part, partId - 1))) return target;
    } else {
        partId = -1;
    }
    target.symbol = OwnerSymbol(part, partId, owner.displayMode);
    target.take = target.symbol != nullptr;
    return target;
}

CPoint CImportScmV5::ToOwnerPoint(int index, const CPoint& point) const {
    const CComponentInfo* entry = OwnerEntry(index);
    if (!entry) return CPoint();
    CPoint p = point - entry->GetPosition();
    // The first pass takes off the position alone. The second also undoes the rotation and then
    // the mirroring, in that order: for an unrotated bottom owner at (100, 50), the point (130,
    // 60) becomes (30, 10) and then (-30, 10).
    if (m_Phase1) return p;
    const CAngle angle = entry->GetRotation();
    if (angle.Value() != 0) p = PointRotate(p, CPoint(), CAngle(CAngle::kFullTurn - angle.Value()));
    if (entry->IsBottom()) p.x = -p.x;
    return p;
}

CAngle CImportScmV5::ToOwnerAngle(int index, const CAngle& angle) const {
    const CComponentInfo* entry = OwnerEntry(index);
    if (m_Phase1 || !entry) return angle;
    CAngle result(CAngle::Normalized(static_cast<long long>(angle.Value()) - entry->GetRotation().Value()));
    // On a bottom owner an angle other than 0 is turned by a half: 90 degrees under an unrotated
    // owner gives 270, while 0 stays 0.
    if (entry->IsBottom() && result.Value() != 0)
        result = CAngle(CAngle::Normalized(static_cast<long long>(result.Value()) + CAngle::kHalfTurn));
    return result;
}

// ---- passes ------------------------------------------------------------------

bool CImportScmV5::RecordsFollow() {
    CImportReader* reader = GetReader();
    const CImportReader::Mark mark = reader->GetMark();
    bool found = false;
    while (!found && reader->VeryNextLine()) {
        CString line = reader->GetLine();
        found = line.MakeUpper().Find("RECORD=") >= 0;
    }
    reader->SetMark(mark);
    return found;
}

// Each pass first tries the kinds it treats in its own way. What is left falls through to the
// shape kinds below, which are read in both passes.
bool CImportScmV5::Dispatch(int kind) {
    m_RecordKind = kind;
    if (m_Phase1) {
        switch (kind) {
        case 31: return ReadSheetHeader();
        case 1: return ReadComponent();
        case 39: return ReadTemplate();
        case 45: return ReadImplementation();
        case 44:
            m_SkipOwnedParameters = true;
            m_LinePos = -1;
            return true;
        case 2: return ReadPin();
        case 4: case 34: return ReadLabel();
        case 41: return ReadParameter();
        default: break;
        }
    } else {
        switch (kind) {
        case 1:
            m_SkipOwnedParameters = false;
            return ReadComponent();
        case 44:
            // Stays set for the records that follow, until the next record of kind 1 clears it.
            m_SkipOwnedParameters = true;
            m_LinePos = -1;
            return true;
        case 4: case 34: case 28: case 209: return ReadLabel();
        case 41: return ReadParameter();
        case 17: return ReadPowerPort();
        case 18: return ReadPort();
        case 25: return ReadNetLabel();
        case 26: return ReadBus();
        case 27: return ReadWire();
        case 29: return ReadJunction();
        case 37: return ReadBusEntry();
        case 15: return ReadSheetSymbol();
        case 16: return ReadSheetEntry();
        case 32: return ReadSheetName();
        case 33: return ReadSheetFileName();
        default: break;
        }
    }
    switch (kind) {
    case 3: return ReadIeeeSymbol();
    case 6: return ReadPolyline(false);
    case 7: return ReadPolyline(true);
    case 8: return ReadEllipse();
    case 10: return ReadRoundRectangle();
    case 11: return ReadEllipticalArc();
    case 12: return ReadArc();
    case 13: return ReadStraightLine();
    case 14: return ReadRectangle();
    case 30: return ReadImage();
    default: break;
    }
    // Kinds the reader does not know: the rest of the line is skipped.
    m_LinePos = -1;
    return true;
}

bool CImportScmV5::RunPass(bool first) {
    m_LineOffset = 2;
    GetReader()->ReturnToMark();
    // m_AtEnd is still set when the first pass ran to the end of the file, and would stop the
    // second before its first key.
    m_LinePos = -1;
    m_AtEnd = false;
    m_Phase1 = first;
    if (!first) m_SkipOwnedParameters = false;
    SetMessage(CString(first ? "Phase1" : "Phase2"));
    // The wiring of the second pass finds what lies at its ends through the
    // page index, which the readers keep told of what they add.
    std::optional<IndexScope> index;
    if (!first) index.emplace(*this);
    bool ok = true;
    CString key;
    while (ok) {
        if (!NextKey(key)) {
            if (m_AtEnd) break;
            // The first false may just mean that the line has been used up, so a second call tries
            // the next line before the pass ends.
            if (!NextKey(key)) {
                // Two lines in a row without pairs end the pass, as the end
                // of the file does; records after them are not read.
                if (!m_AtEnd && first && !m_EmptyLinesWarned && RecordsFollow()) {
                    m_EmptyLinesWarned = true;
                    Warning(kRecordsAfterEmptyLines);
                }
                break;
            }
        }
        if (key.CompareNoCase("RECORD") == 0) {
            CString value;
            ReadString(value);
            // Goes back to the start of the line so that the record's reader also sees keys
            // written before RECORD. With nothing behind the value the position stays at the end,
            // and the reader finds no keys.
            if (m_LinePos >= 0 && m_LinePos < m_Line.GetLength()) m_LinePos = 0;
            int kind = -1;
            const char* text = value.GetString();
            if (*text) {
                char* end = nullptr;
                const long v = std::strtol(text, &end, 10);
                // The whole value must be digits: "12a", "+7" and numbers from 100000 up leave the
                // kind at -1, which Dispatch skips as unknown.
                if (*end == '\0' && text[0] >= '0' && text[0] <= '9' && v < 100000) kind = static_cast<int>(v);
            }
            ok = Dispatch(kind);
            SetPos();
        } else if (key.CompareNoCase("BINARY") == 0) {
            break;
        } else {
            SetPos();
        }
    }
    if (first) {
        // Placing needs the last part completed and m_Phase1 still set to the first pass, so the
        // flag is cleared afterwards. After a failed record nothing is placed.
        if (ok) {
            SetMessage(21642);
            FinishCurrentPart();
            ok = PlaceComponents();
        }
        m_Phase1 = false;
    }
    return ok;
}

void CImportScmV5::ReadImport() {
    PrepareStyles();
    if (!m_Page && !m_TemplateMode) {
        POSITION pos = nullptr;
        m_Page = m_Design->FirstPage(pos);
        if (!m_Page) m_Page = m_Design->NewPage();
    }
    // Made here unless the reader already holds one, since the gate counts and done marks in it
    // are meant to be shared.
    if (!m_Shared) m_Shared = std::make_shared<SharedState>();
    // The second pass relies on the parts and placements of the first, so a failure there ends the
    // import with m_Result unset.
    if (!RunPass(true)) return;
    if (!RunPass(false)) return;
    // Waits for the whole second pass, because a label may stand in the file before the wire it
    // belongs to.
    AttachNetLabels();
    FinishSheet(m_SystemFont);
    if (m_Page) NoteSheetFile(m_Path, m_Page);
    ImportSubSheets();
    if (!m_SubSheet) SetTypeColour(1, 0xff);
    // A sheet of a project or of a sheet symbol leaves the design-wide steps
    // to its caller.
    if (!m_SheetMode) {
        ResolveHierarchy();
        ResolveHierarchicalConnectivity();
        CheckBlockConnectivity();
        ShiftIfNeccessary();
        m_Design->DeleteEmptyNets();
    }
    // Reached when both passes succeeded, also for a sheet that left the steps above to its
    // caller.
    m_Result = MerrowbyComplete;
}
