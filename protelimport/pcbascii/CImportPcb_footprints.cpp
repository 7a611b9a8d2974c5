// Component records and their footprints: the temporary footprint of each
// component in board-independent coordinates, the merging of equal
// footprints under unique names, and the footprints of a library (Pattern
// records).
#include "protelimport/entry/CComponentInfo.h"
#include "protelimport/pcbascii/CImportPcb.h"

#include "protelimport/entry/CCreateProtelPcbDialog.h"
#include "protelimport/pcbascii/PcbFields.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/dovecrest/CCreateAlienFootprintsDialog.h"
#include "platform/dovecrest/CCreateAlienPartsDialog.h"
#include "platform/pellan/PointFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

// Database units allowed on each axis separately, the limit included: (10, 10) matches (12, 8) but
// not (13, 10).
constexpr int kTolerance = 2;

bool Within(const CPoint& a, const CPoint& b) {
    // Widened before the subtraction, because two far-apart int coordinates could overflow.
    return std::abs(static_cast<long long>(a.x) - b.x) <= kTolerance &&
           std::abs(static_cast<long long>(a.y) - b.y) <= kTolerance;
}

// Only for slots that hold a CString pointer stored as an integer, as FootprintOf does for the
// pattern name; a number slot read this way would give a wild pointer. Callers test for null where
// the slot may not be set.
const CString* TextSlot(const CDesignItem& item, int slot) {
    return reinterpret_cast<const CString*>(item.Workspace().GetValue(slot));
}

// Needs a shape with at least one segment; SameOutline deals with empty shapes before it calls
// this.
CPoint EndPoint(const CShape& s) {
    return s.GetSegment(s.LastPosn()).End();
}

// Two outlines match when their first segments turn alike and their ends
// meet within the tolerance, either way round.
bool SameOutline(const CLayerShape& a, const CLayerShape& b) {
    if (a.layer != b.layer || a.IsEmpty() != b.IsEmpty()) return false;
    if (a.IsEmpty()) return true;
    if (a.GetSegment(a.FirstPosn()).Sweep() != b.GetSegment(b.FirstPosn()).Sweep()) return false;
    const CPoint as = a.StartPoint(), ae = EndPoint(a), bs = b.StartPoint(), be = EndPoint(b);
    // The same line may have been drawn from either end, so start and end are also compared
    // crosswise.
    return (Within(as, bs) && Within(ae, be)) || (Within(as, be) && Within(ae, bs));
}

// The lists hold pointers, and the order of their items does not matter. Lists of different length
// are turned down before any item is compared.
template <typename List, typename Same>
bool SameItems(const List& a, const List& b, Same same) {
    if (a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [&](const auto& x) {
        return std::any_of(b.begin(), b.end(), [&](const auto& y) { return same(*x, *y); });
    });
}

// Gathers the position-style walk into a vector, since SameItems needs a size and iterators.
std::vector<CCopper*> Coppers(const CSymbol& s) {
    std::vector<CCopper*> list;
    POSITION pos = nullptr;
    for (CCopper* c = s.FirstCopper(pos); c; c = s.NextCopper(pos)) list.push_back(c);
    return list;
}

std::vector<const CFreeText*> Texts(const CSymbol& s) {
    std::vector<const CFreeText*> list;
    for (int i = 0; i < s.CountTexts(); ++i) list.push_back(s.GetText(i));
    return list;
}

std::string Lower(const CString& text) {
    std::string s = text.str();
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// ---- component records ------------------------------------------------------

bool CImportPcb::ReadComponent() {
    // A record without an ID field is filed under 0, and name and comment count as shown unless
    // the record says otherwise.
    int id = 0;
    bool bottom = false;
    int x = 0, y = 0;
    CString pattern, partName, description;
    CAngle rotation;
    bool nameOn = true, commentOn = true;
    bool ok = true;
    std::string_view key;
    while (ok && NextKey(key)) {
        auto is = [&](const char* k) { return EqualNoCase(key, k); };
        if (is("ID")) id = ReadInt();
        else if (is("LAYER")) {
            const std::string_view side = Value();
            // A component sits on one of the two outer sides; any other layer name fails the
            // record, and nothing is stored for it.
            ok = EqualNoCase(side, "TOP") || EqualNoCase(side, "BOTTOM");
            bottom = EqualNoCase(side, "BOTTOM");
        }
        else if (is("X")) ok = ReadLength(x);
        else if (is("Y")) ok = ReadLength(y);
        else if (is("PATTERN")) pattern = CString(Value());
        else if (is("ROTATION")) ok = ReadRotation(rotation);
        else if (is("NAMEON")) ok = ReadBool(nameOn);
        else if (is("COMMENTON")) ok = ReadBool(commentOn);
        else if (is("SOURCELIBREFERENCE")) partName = CString(Value());
        else if (is("COMPONENTDESCRIPTION")) description = CString(Value());
        else Value();
    }
    if (!ok) {
        Error(21604);
        return false;
    }
    auto record = std::make_unique<CComponentInfo>(CPoint(x, y), rotation, bottom, pattern, nameOn, commentOn, partName,
                                                   -1, 0);
    record->SetDescription(description);
    // A later record with the same ID replaces the earlier one and destroys it, so a pointer from
    // RecordOf must not be kept across further Component records.
    m_components[id] = std::move(record);
    return true;
}

// Null for an ID no record was read for. The map keeps ownership of the record.
CComponentInfo* CImportPcb::RecordOf(int id) const {
    const auto it = m_components.find(id);
    return it == m_components.end() ? nullptr : it->second.get();
}

const CComponentInfo* CImportPcb::ComponentRecord(int id) const {
    return RecordOf(id);
}

CSymbol* CImportPcb::FootprintOf(int id) {
    const CComponentInfo* record = RecordOf(id);
    if (!record) return nullptr;
    if (m_libraryMode) {
        // A library footprint belongs to its pattern name, so records that name the same pattern
        // share one symbol.
        if (CSymbol* found = m_Design->FindSymbol(record->GetPattern())) return found;
        return m_Design->NewSymbol(record->GetPattern());
    }
    if (const auto it = m_footprintOf.find(id); it != m_footprintOf.end()) return it->second;
    // On a board each component first gets a footprint of its own, even when patterns agree:
    // component 7 with pattern DIP8 gets "DIP8$$$7". Whether two of them are really alike can be
    // told only once their contents are read, and MergeFootprints then settles the final names.
    CSymbol* footprint =
        m_Design->NewSymbol(CString::Formatted("%s$$$%d", record->GetPattern().str().c_str(), id));
    footprint->Workspace().SetValue(m_wsPatternName, reinterpret_cast<INT_PTR>(new CString(record->GetPattern())),
                                    false);
    footprint->Workspace().SetValue(m_wsPadNaming, 0, false);
    // The two maps mirror each other, and an entry must be added to or removed from both together.
    // Being in m_componentOf also marks a symbol as temporary for MergeFootprints.
    m_footprintOf[id] = footprint;
    m_componentOf[footprint] = id;
    return footprint;
}

// Undoes the placement: first the position, then the mirroring of a bottom component, then the
// rotation. Mirroring and turning cannot be swapped without changing the result. A bottom
// component at (100, 50) without rotation turns the board point (130, 70) into (30, -20).
CPoint CImportPcb::ToFootprint(const CComponentInfo& c, const CPoint& p) const {
    CPoint q(p.x - c.GetPosition().x, p.y - c.GetPosition().y);
    if (c.IsBottom()) q.y = -q.y;
    // A full turn is 36000000, so turning by the rest of it takes the component's rotation back:
    // 9000000 is undone by 27000000.
    if (c.GetRotation() != 0)
        q = PointRotate(q, CPoint(), CAngle(CAngle::Normalized(36000000LL - c.GetRotation())));
    return q;
}

CAngle CImportPcb::ToFootprint(const CComponentInfo& c, const CAngle& a) const {
    // The difference can be negative, as with 4500000 less 9000000, so it is normalized before it
    // becomes an angle.
    return CAngle(CAngle::Normalized(static_cast<long long>(a) - c.GetRotation()));
}

CLayer* CImportPcb::ToFootprint(const CComponentInfo& c, CLayer* layer) const {
    // Contents of a bottom component move to the opposite layers, so its footprint can equal that
    // of the same part placed on top.
    return c.IsBottom() ? SwapLayer(layer) : layer;
}

// The layer of the other side: copper, overlay, paste and solder mask swap
// by their Protel numbers; every other layer stays.
CLayer* CImportPcb::SwapLayer(CLayer* layer) const {
    // Layers without a Protel number have no known counterpart and stay as they are, as does null.
    if (!layer || !layer->Workspace().HasValue(m_wsLayerNumber)) return layer;
    const int number = static_cast<int>(layer->Workspace().GetValue(m_wsLayerNumber));
    int other = 0;
    switch (number) {
    case 1: other = 32; break;
    case 32: other = 1; break;
    case 33: case 35: case 37: other = number + 1; break;
    case 34: case 36: case 38: other = number - 1; break;
    default: return layer;
    }
    CLayer* swapped = LayerByNumber(other);
    // When the design lacks the opposite layer, the item keeps its own layer instead of losing it.
    return swapped ? swapped : layer;
}

// Collects which kinds of pad names a footprint has met: 0 none, 1 alphanumeric, 2 numeric, 3
// both. The state never falls back, so the order of the pads does not matter: numeric then
// alphanumeric goes 0, 2, 3. FinishFootprint renumbers only in state 3.
void CImportPcb::SetPadNaming(CSymbol* footprint, bool alphanumeric) {
    CWorkspace& ws = footprint->Workspace();
    const INT_PTR state = ws.HasValue(m_wsPadNaming) ? ws.GetValue(m_wsPadNaming) : 0;
    INT_PTR next = state;
    if (alphanumeric) next = state == 0 ? 1 : state == 2 ? 3 : state;
    else next = state == 0 ? 2 : state == 1 ? 3 : state;
    ws.SetValue(m_wsPadNaming, next, false);
}

// ---- comparison and merging -------------------------------------------------

bool CImportPcb::SameFootprint(const CSymbol& a, const CSymbol& b) const {
    const std::vector<CPad*> padsA = a.Pads();
    if (padsA.size() != b.Pads().size()) return false;
    for (const CPad* pa : padsA) {
        // Pads are paired by name, not by place in the list, so the pads must have their final
        // numbers before footprints are compared.
        const CPad* pb = b.FindPad(pa->GetName());
        if (!pb || pa->GetStyle() != pb->GetStyle() || !Within(pa->GetPosition(), pb->GetPosition()) ||
            pa->GetLayer() != pb->GetLayer() || pa->GetRotation() != pb->GetRotation())
            return false;
        const CString* na = TextSlot(*pa, m_wsPadName);
        const CString* nb = TextSlot(*pb, m_wsPadName);
        // The names from the file are compared only when both pads have one; a missing name does
        // not make the footprints differ.
        if (na && nb && na->CompareNoCase(nb->str()) != 0) return false;
    }
    auto sameShape = [](const CLayerShape& x, const CLayerShape& y) { return SameOutline(x, y); };
    if (!SameItems(Coppers(a), Coppers(b), sameShape)) return false;
    if (!SameItems(a.DocShapes(), b.DocShapes(), sameShape)) return false;
    if (!SameItems(a.Areas(), b.Areas(), [](const CDesignArea& x, const CDesignArea& y) {
            return x.type == y.type && SameOutline(x, y);
        }))
        return false;
    return SameItems(Texts(a), Texts(b), [](const CFreeText& x, const CFreeText& y) {
        return x.GetStyle() == y.GetStyle() && Within(x.GetPosition(), y.GetPosition()) &&
               x.GetLayer() == y.GetLayer() && x.GetText() == y.GetText();
    });
}

CString CImportPcb::UniqueFootprintName(const CString& pattern) const {
    // Temporary footprints have "$$$" in their names, so the plain pattern name stays free until a
    // group has taken it.
    if (!m_Design->FindSymbol(pattern)) return pattern;
    for (int n = 1;; ++n) {
        const CString candidate = CString::Formatted("%s_%d", pattern.str().c_str(), n);
        if (m_Design->FindSymbol(candidate)) continue;
        bool taken = false;
        POSITION pos = nullptr;
        // A free symbol name is not enough: the candidate may be the pattern of a footprint still
        // to be merged. If R needs an alternate while some component uses a pattern R_1, the
        // answer is R_2.
        for (CSymbol* s = m_Design->FirstSymbol(pos); s && !taken; s = m_Design->NextSymbol(pos)) {
            const CString* slot = TextSlot(*s, m_wsPatternName);
            taken = slot && slot->CompareNoCase(candidate.str()) == 0;
        }
        if (!taken) return candidate;
    }
}

void CImportPcb::NumberFootprintPads() {
    for (const auto& [id, footprint] : m_footprintOf) NumberPads(footprint->Pads());
}

// The first group of equal footprints of a pattern takes its name; every
// group that differs takes the next free alternate. Footprints are grouped
// by pattern first, so comparisons stay within one pattern.
void CImportPcb::MergeFootprints() {
    // The symbols are listed before anything changes, in the design's own order, which decides
    // which group of a pattern keeps the plain name.
    std::vector<CSymbol*> order;
    POSITION pos = nullptr;
    for (CSymbol* s = m_Design->FirstSymbol(pos); s; s = m_Design->NextSymbol(pos))
        if (m_componentOf.count(s)) order.push_back(s);
    std::unordered_map<std::string, std::vector<CSymbol*>> byPattern;
    // Grouped without regard to case. The slot can be dereferenced because FootprintOf sets it for
    // every symbol it enters in m_componentOf.
    for (CSymbol* s : order) byPattern[Lower(*TextSlot(*s, m_wsPatternName))].push_back(s);

    std::vector<CSymbol*> handled;
    std::unordered_set<const CSymbol*> handledSet;
    auto isHandled = [&](const CSymbol* s) { return handledSet.count(s) != 0; };
    auto take = [&](const CSymbol* footprint, const CString& pattern, const CString& name) {
        CComponentInfo* record = RecordOf(m_componentOf.at(footprint));
        // The component's record carries the final name from here on, which is how a component
        // whose own footprint is deleted still leads to the one that replaced it.
        record->SetPattern(name);
        if (name != pattern) Warning(21644, record->GetName(), pattern, name);
    };
    for (CSymbol* s : order) {
        if (isHandled(s)) continue;
        const CString pattern = *TextSlot(*s, m_wsPatternName);
        // Asked for before s is renamed. If components 1 and 3 of pattern R are alike and 2
        // differs, 1 takes R and absorbs 3; when 2 comes up, R is in use and it gets R_1.
        const CString name = UniqueFootprintName(pattern);
        const std::vector<CSymbol*>& group = byPattern[Lower(pattern)];
        // Starting after s is enough: an earlier member of the group was either merged away or has
        // already been compared with s and found different.
        for (auto t = std::find(group.begin(), group.end(), s) + 1; t != group.end(); ++t) {
            if (isHandled(*t) || !SameFootprint(*s, **t)) continue;
            take(*t, pattern, name);
            handled.push_back(*t);
            handledSet.insert(*t);
        }
        take(s, pattern, name);
        s->SetName(name);
    }
    // Deletion waits until here because the lists above still hold these pointers. The ID is read
    // first, as erasing the map entry would lose it.
    for (CSymbol* t : handled) {
        const int id = m_componentOf.at(t);
        m_componentOf.erase(t);
        m_footprintOf.erase(id);
        m_Design->DeleteSymbol(t);
    }
}

// ---- library footprints -----------------------------------------------------

// Footprint and part libraries get the framework's library dialogs; a board
// has its own dialog, which another part of the reader supplies.
CImportDialog* CImportPcb::GetCreateDesignDialog(const CString& name) {
    if (IsGeneratingLayerMapping()) return nullptr;
    // This bit is tested first, so the footprint dialog wins when both library bits are set. Only
    // the board dialog sets m_options.
    if (m_Mask & 0x4) {
        auto* dialog = new CCreateAlienFootprintsDialog(name, 21627, m_Path, nullptr);
        dialog->SetImportClass(GetRuntimeClass());
        return dialog;
    }
    if (m_Mask & 0x1) return new CCreateAlienPartsDialog(name, 21622, nullptr);
    auto* dialog = new CCreateProtelPcbDialog(name, 21601, m_Path, nullptr);
    dialog->SetImportClass(GetRuntimeClass());
    // The framework deletes the dialog after it ran; the options stay here.
    m_options = dialog->Options();
    return dialog;
}

bool CImportPcb::ReadPattern() {
    CString name;
    std::string_view key;
    while (NextKey(key)) {
        if (EqualNoCase(key, "NAME")) name = CString(Value());
        else Value();
    }
    bool ok = true;
    // A footprint is complete only when the next Pattern record begins, so the one before is
    // finished here. The new footprint is started even if that fails, and the failure is handed
    // back to the caller.
    if (m_currentFootprint) ok = FinishFootprint(m_currentFootprint);
    m_currentFootprint = m_Design->NewSymbol(name);
    m_currentFootprint->Workspace().SetValue(m_wsPadNaming, 0, false);
    return ok;
}

bool CImportPcb::FinishFootprint(CSymbol* footprint) {
    // A footprint that already has a name position keeps it.
    if (!footprint->ValuePositions().FindValuePosition(1)) {
        const CBox box = footprint->GetExtents();
        CDesignStyles& styles = m_Design->Styles();
        const CTextStyle* style = styles.GetComponentNameStyle();
        if (!style) {
            const int mil = static_cast<int>(PcbFields::kUnitsPerMil);
            style = styles.AddTextStyle("Component Name", 50 * mil, 5 * mil);
            // Made the design's component name style, so the footprints that follow find it and do
            // not add another.
            styles.SetComponentNameStyle(style);
        }
        CValuePosition name;
        name.kind = 1;
        // The name sits above the top left corner by its own height: a box with left -100 and top
        // 200 and a height of 50 give (-100, 250). Without any extents it goes to the origin.
        name.position = box.IsEmpty() ? CPoint() : CPoint(box.left, box.top + style->GetHeight());
        name.style = style;
        name.layer = styles.GetComponentNameLayer();
        footprint->ValuePositions().Add(name);
    }
    JoinFootprintShapes(footprint);
    if (footprint->Workspace().GetValue(m_wsPadNaming) == 3) RenumberDuplicatePads(footprint);
    TopUpMissingPads(footprint);
    // Comes last so that the library receives the footprint with its shapes joined and its pads
    // numbered and topped up.
    return AddSymbolToLibrary(footprint, true);
}

// Pads that keep their file name as an attribute and share it (without
// regard to case) with a later pad get the numbers after the largest number
// among the other pads.
void CImportPcb::RenumberDuplicatePads(CSymbol* footprint) {
    const std::vector<CPad*> pads = footprint->Pads();
    int largest = 0;
    // Only pads without the attribute count here, since their names are the plain numbers the new
    // ones must follow.
    for (const CPad* pad : pads)
        if (!pad->FindAttribute("BrenmoorPinName")) largest = std::max(largest, PcbFields::ToInt(pad->GetName().str()));
    std::vector<CPad*> marked;
    for (std::size_t i = 0; i < pads.size(); ++i) {
        if (!pads[i]->FindAttribute("BrenmoorPinName")) continue;
        for (std::size_t j = i + 1; j < pads.size(); ++j)
            if (pads[i]->GetName().CompareNoCase(pads[j]->GetName().str()) == 0) {
                // The last pad of a shared name keeps it, and the ones before are marked. With
                // pads 1, 2, A and a, where the letters carry the attribute, A becomes 3 and a
                // stays.
                marked.push_back(pads[i]);
                break;
            }
    }
    // Renaming waits until the search is done, so that a new number cannot disturb the comparisons
    // still to come.
    for (CPad* pad : marked) pad->SetName(CString::Formatted("%d", ++largest));
}
