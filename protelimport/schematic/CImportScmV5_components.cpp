// The record schematic reader: component, template and implementation
// records, the finishing of a part once its owned records are read, and the
// placement of the components at the end of the first pass.
#include "protelimport/schematic/CImportScmV5.h"

#include "protelimport/entry/CComponentInfo.h"

#include "librarybasics/libraries/DesignAdditions.h"

#include "platform/ambridge/CReplace.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/Libraries.h"
#include "platform/corlow/ScmItems.h"
#include "platform/corlow/SymbolTransform.h"
#include "platform/wistram/IncrementString.h"

#include <algorithm>

namespace {

// The most gates or display modes a component record may ask for: beyond
// any real part, and a bound on what a damaged record makes.
constexpr int kMaxGates = 1000;
constexpr int kDesignatorKind = 1;
constexpr int kCommentKind = 5;
// Numbers handed out by UnusedComponentName start here, and the warning about unallocated
// designators quotes the same value.
constexpr int kFirstFreeNumber = 5000;

} // namespace

// The part count is one more than the number of gates, so a count of 2 is a single gate and its
// symbol keeps the part's plain name. With a count of 3, gates 0 and 1 of part "X" get "X_1_n" and
// "X_2_n".
CString CImportScmV5::GateSymbolName(const CString& part, int partCount, int gate) {
    return partCount < 3 ? part : CString::Formatted("%s_%d_n", part.GetString(), gate + 1);
}

// Modes count from 1 here. Mode 0 is the gate's plain symbol, whose name has no suffix, so callers
// skip this for it.
CString CImportScmV5::AlternateName(const CString& symbol, int mode) {
    return CString::Formatted("%s Alternate%d", symbol.GetString(), mode);
}

// Tries stem5000, stem5001 and so on until the design has no such component. The name is not
// reserved, so the caller has to create the component before asking for another one.
CString CImportScmV5::UnusedComponentName(const CString& stem) const {
    for (int n = kFirstFreeNumber;; ++n) {
        CString name = CString::Formatted("%s%d", stem.GetString(), n);
        if (!m_Design->FindComponent(name)) return name;
    }
}

CSymbolInstance* CImportScmV5::NthInstance(const CComponent* component, int n) {
    POSITION pos = nullptr;
    CSymbolInstance* instance = component->FirstSymbolInstance(pos);
    for (int i = 0; instance && i < n; ++i) instance = component->NextSymbolInstance(pos);
    // A negative n leaves the loop at the first instance, so it is turned into null here; an n
    // beyond the last has already ended the loop with null.
    return n < 0 ? nullptr : instance;
}

// Empties one gate before its owned records draw it afresh, so that new pins and shapes do not
// pile up on what the design already holds. The part id counts from 1, while instances and gates
// are indexed from 0. The instances of components already using the part are cleared as well as
// the symbol.
void CImportScmV5::RebuildGate(CPart* part, int partId, int displayMode) {
    CScmItems& items = Items();
    POSITION pos = nullptr;
    for (CComponent* c = m_Design->FirstComponent(pos); c; c = m_Design->NextComponent(pos)) {
        if (c->GetPart() != part) continue;
        if (CSymbolInstance* instance = NthInstance(c, partId - 1)) ClearSymbolContents(items, *instance);
    }
    if (CSymbol* symbol = OwnerSymbol(part, partId, displayMode)) ClearSymbolContents(items, *symbol);
    if (CGate* gate = part->GetBody() ? part->GetBody()->GetGate(partId - 1) : nullptr) gate->Pins().clear();
}

bool CImportScmV5::ReadComponent() {
    // Taken before the keys are read, because a long description moves the reader on to later
    // lines.
    const int index = RecordIndex();
    m_SkipOwnedParameters = false;
    // The previous part has to be finished before anything below changes m_CurrentPartId,
    // m_CompAngle and m_CompMirrored, since FinishCurrentPart still needs the values of the
    // component that drew it.
    if (m_Phase1) FinishCurrentPart();
    m_CurrentPartId = -1;
    CString libRef, description, key, ignored;
    CPoint location;
    // A record without a part count is taken as a one-gate part, because 2 stands for one gate.
    int orientation = 0, partCount = 2, displayMode = 0, modeCount = 1;
    bool mirrored = false;
    while (NextKey(key)) {
        if (key.CompareNoCase("LIBREFERENCE") == 0) {
            ReadString(libRef);
        } else if (key.CompareNoCase("COMPONENTDESCRIPTION") == 0) {
            ReadString(description);
            // A description that ran to the end of its line goes on in the
            // next; each line taken keeps the record indexes of the writer.
            while (m_LinePos > m_Line.GetLength()) {
                if (!GetReader()->VeryNextLine()) {
                    m_AtEnd = true;
                    break;
                }
                m_Line = GetReader()->GetLine();
                m_LinePos = 0;
                CString more;
                ReadString(more);
                description += more;
                ++m_LineOffset;
            }
            // The file ended inside the description. The keys read so far are still used to make
            // the component.
            if (m_AtEnd) break;
        } else if (key.CompareNoCase("ORIENTATION") == 0) {
            ReadInt(orientation);
        } else if (key.CompareNoCase("ISMIRRORED") == 0) {
            if (!ReadBool(mirrored)) return Fail();
        } else if (key.CompareNoCase("PARTCOUNT") == 0) {
            ReadInt(partCount);
        } else if (key.CompareNoCase("CURRENTPARTID") == 0) {
            ReadInt(m_CurrentPartId);
        } else if (key.CompareNoCase("DISPLAYMODE") == 0) {
            ReadInt(displayMode);
        } else if (key.CompareNoCase("DISPLAYMODECOUNT") == 0) {
            ReadInt(modeCount);
        } else if (!ReadLocationKey(key, location)) {
            ReadString(ignored);
        }
    }
    // The second pass reads the keys just to move past the record, continuation lines included;
    // the parts and owner entries were made in the first.
    if (!m_Phase1) return true;
    // Tested before any symbol or gate is made, so that a damaged count cannot set off a huge run
    // of them. The largest accepted part count is 1001, which is 1000 gates.
    if (partCount > kMaxGates + 1 || modeCount > kMaxGates || displayMode >= kMaxGates) return Fail();

    const bool alternates = displayMode != 0 || modeCount > 1;
    // The mode shown must exist even when the mode count is missing or too low: display mode 2
    // with a count of 1 becomes a count of 3, which creates alternates 1 and 2.
    if (alternates) modeCount = std::max(modeCount, displayMode + 1);
    CString name = libRef;
    CPart* part = nullptr;
    // A library reference met before reuses its part, under the name that part really received,
    // which may be a renamed one. Its gate count stays as the first record set it; later records
    // can just add missing alternates to the gates it has.
    if (auto it = m_PartMap->find(libRef); it != m_PartMap->end()) {
        part = it->second;
        name = part->GetName();
        CPartBody* body = part->GetBody();
        if (alternates && body)
            for (int g = 0; g < std::min(partCount - 1, body->GetGateCount()); ++g) {
                const CString symbolName = GateSymbolName(name, partCount, g);
                if (!m_Design->FindSymbol(symbolName)) m_Design->NewSymbol(symbolName);
                CGate* gate = body->GetGate(g);
                for (int d = 1; d < modeCount; ++d) {
                    const CString alternate = AlternateName(symbolName, d);
                    if (!m_Design->FindSymbol(alternate)) m_Design->NewSymbol(alternate);
                    // Unlike a newly added gate, this one may already list the alternate from an
                    // earlier component, hence the check.
                    if (!gate->FindSymbol(alternate)) gate->AddSymbol(alternate);
                }
            }
    } else {
        // The design holds a part of this name that is not in the part map, so the new one must
        // not merge with it. "X" becomes "X_Renamed1", or "X_Renamed2" if that is taken too. The
        // map stays keyed by the library reference, so later components still find the renamed
        // part.
        if (const CPart* existing = m_Design->FindPart(name)) {
            CString renamed;
            for (int n = 1;; ++n) {
                renamed = CString::Formatted("%s_Renamed%d", libRef.GetString(), n);
                if (!m_Design->FindPart(renamed)) break;
            }
            Warning(21650, libRef, renamed, existing->GetName());
            name = renamed;
        }
        part = m_Design->NewPart(name);
        part->SetDescription(description);
        (*m_PartMap)[libRef] = part;
        m_Shared->gateCounts[part] = std::max(partCount - 1, 0);
        // With a part count of 0 or 1 the part gets no body and its gate count is recorded as 0.
        if (partCount >= 2) {
            CPartBody* body = part->AddBody();
            for (int g = 0; g < partCount - 1; ++g) {
                const CString symbolName = GateSymbolName(name, partCount, g);
                if (!m_Design->FindSymbol(symbolName)) m_Design->NewSymbol(symbolName);
                CGate* gate = body->AddGate(symbolName);
                if (!alternates) continue;
                for (int d = 1; d < modeCount; ++d) {
                    const CString alternate = AlternateName(symbolName, d);
                    if (!m_Design->FindSymbol(alternate)) m_Design->NewSymbol(alternate);
                    gate->AddSymbol(alternate);
                }
            }
        }
    }

    m_CurrentPart = part;
    // The orientation is a number of quarter turns, so 3 is three quarters of a full turn. The
    // product is formed in 64 bits because a large value from the file could overflow an int
    // before it is normalized.
    const CAngle angle(CAngle::Normalized(static_cast<long long>(orientation) * CAngle::kQuarterTurn));
    if (index >= 0) {
        // The record index is the slot number, which lets owned records find their component by
        // owner index. Slots skipped by the growth stay null, and PlaceComponents passes over
        // them.
        if (static_cast<std::size_t>(index) >= m_Owners.size()) m_Owners.resize(static_cast<std::size_t>(index) + 1);
        auto entry = std::make_unique<CComponentInfo>(location, angle, mirrored, name, true, false, name,
                                                      m_CurrentPartId, displayMode);
        entry->SetDescription(description);
        m_Owners[static_cast<std::size_t>(index)] = std::move(entry);
    }
    m_CompAngle = angle;
    m_CompMirrored = mirrored;
    // A gate already finished in this import keeps its drawing when another component uses it. An
    // id of -1 or one beyond the part's gates clears nothing.
    if (m_CurrentPartId >= 1 && m_CurrentPartId - 1 < GateCount(part) && !IsGateDone(part, m_CurrentPartId - 1))
        RebuildGate(part, m_CurrentPartId, displayMode);
    return true;
}

bool CImportScmV5::AllGatesDone(const CPart* part) const {
    const CPartBody* body = part ? part->GetBody() : nullptr;
    // A null part, or one without a body or gates, has nothing left to wait for and counts as
    // done.
    if (!body || body->GetGateCount() == 0) return true;
    for (int g = 0; g < body->GetGateCount(); ++g)
        if (!m_Shared->doneGates.count(body->GetGate(g))) return false;
    return true;
}

void CImportScmV5::FinishCurrentPart() {
    CPart* part = m_CurrentPart;
    // Cleared at once, so a second call without a new component record in between does nothing.
    m_CurrentPart = nullptr;
    // A part marked done is left alone, so a later component reusing it does not turn its symbols
    // again.
    if (!part || IsPartDone(part)) return;
    std::vector<CSymbol*> turned;
    std::vector<CSymbol*> withoutDesignator;
    CSymbol* reference = nullptr;
    CScmItems& items = Items();
    if (CPartBody* body = part->GetBody()) {
        for (int i = 0; i < body->GetGateCount(); ++i) {
            // An id of -1 means the component named no gate, and then all gates are finished.
            // Otherwise id 2 selects index 1 and the others wait for a component that shows them.
            if (m_CurrentPartId != -1 && m_CurrentPartId != i + 1) continue;
            const CGate* gate = body->GetGate(i);
            for (const CString& symbolName : gate->GetSymbolNames()) {
                CSymbol* symbol = m_Design->FindSymbol(symbolName);
                // Gates can share a symbol, and the list of turned ones keeps it from being turned
                // twice in this call.
                if (!symbol || std::find(turned.begin(), turned.end(), symbol) != turned.end()) continue;
                // The symbol was drawn as the sheet shows the component; it
                // is kept unturned and the instance turned instead.
                TransformSymbol(items, *symbol, m_CompMirrored,
                                CAngle(CAngle::Normalized(-static_cast<long long>(m_CompAngle.Value()))));
                turned.push_back(symbol);
                // Designator positions may have reached just some of the symbols. The first symbol
                // that has one becomes the model for those without, and the copying waits until
                // after the loop because the model may come later than they do.
                if (!symbol->ValuePositions().FindValuePosition(kDesignatorKind)) withoutDesignator.push_back(symbol);
                else if (!reference) reference = symbol;
            }
            m_Shared->doneGates.insert(gate);
        }
    }
    if (reference)
        for (CSymbol* symbol : withoutDesignator)
            for (const CValuePosition& v : reference->ValuePositions().Values()) {
                // Unnamed values are matched by kind and named ones by name, so a position the
                // symbol already holds is neither replaced nor doubled.
                const bool has = v.name.IsEmpty() ? symbol->ValuePositions().FindValuePosition(v.kind) != nullptr
                                                  : symbol->ValuePositions().FindValuePosition(v.name) != nullptr;
                if (!has) symbol->ValuePositions().Append(v);
            }
    // Components that already use the part are reloaded to take up the changed symbols, even while
    // other gates are still to come.
    CReplace replace(m_Design);
    POSITION pos = nullptr;
    for (CComponent* c = m_Design->FirstComponent(pos); c; c = m_Design->NextComponent(pos))
        if (c->GetPart() == part) replace.ReloadComponent(c);
    // The steps below work on the part as a whole, so they wait for its last gate. If a two-gate
    // part has shown just gate 1, it stays open and is looked at again after the next component
    // that uses it.
    if (AllGatesDone(part)) {
        m_Shared->doneParts.insert(part);
        part->SetGroupName(CString());
        MapPartPadNames(part);
        SetPartPinCount(part);
        InsertMissingPartPins(part, true);
        AddPartToLibrary(part, false);
    }
}

bool CImportScmV5::ReadTemplate() {
    const int index = RecordIndex();
    m_SkipOwnedParameters = false;
    if (!m_Phase1) {
        // The template was dealt with in the first pass, so the rest of the line is dropped
        // unread.
        m_LinePos = -1;
        return true;
    }
    // This also leaves no current part, so a footprint record after the template is not added to
    // the component before it.
    FinishCurrentPart();
    SkipRecord();
    while (m_Design->FindDocSymbol(m_TitleSheetName)) IncrementString(m_TitleSheetName);
    // By now the name has been stepped on until no document symbol uses it, for example from
    // "TitleSheet1" to "TitleSheet2". The entry carries it because PlaceComponents recognises the
    // title sheet by this name.
    if (index >= 0) {
        if (static_cast<std::size_t>(index) >= m_Owners.size()) m_Owners.resize(static_cast<std::size_t>(index) + 1);
        m_Owners[static_cast<std::size_t>(index)] = std::make_unique<CComponentInfo>(
            CPoint(), CAngle(), false, m_TitleSheetName, true, false, m_TitleSheetName, -1, 0);
    }
    m_Design->NewSymbol(m_TitleSheetName)->SetDocSymbol(true);
    return true;
}

bool CImportScmV5::ReadImplementation() {
    CString key, modelName, modelType, ignored;
    while (NextKey(key)) {
        if (key.CompareNoCase("MODELNAME") == 0) ReadString(modelName);
        else if (key.CompareNoCase("MODELTYPE") == 0) ReadString(modelType);
        else ReadString(ignored);
    }
    // Decided after the last key, as name and type may come in either order. The footprint goes to
    // the part of the latest component record; other model types, repeated names and models
    // without a current part are ignored.
    if (m_CurrentPart && modelType.CompareNoCase("PCBLIB") == 0 && !m_CurrentPart->FindFootprint(modelName))
        m_CurrentPart->AddFootprint(modelName, CString());
    return true;
}

bool CImportScmV5::PlaceComponents() {
    CScmItems& items = Items();
    CReplace replace(m_Design);
    for (std::size_t i = 0; i < m_Owners.size(); ++i) {
        CComponentInfo* entry = m_Owners[i].get();
        if (!entry) continue;
        if (entry->GetPartName().CompareNoCase(m_TitleSheetName) == 0) {
            // The title sheet is placed as a document symbol and gets no component.
            if (CSymbolInstance* instance = ::AddSymbolInstance(m_Design, entry->GetPartName(),
                                                                RUNTIME_CLASS(CScmDocSymbolLibrary), CString(), nullptr))
                items.PlaceInstance(instance, entry->GetPosition(), 0, m_Page);
            continue;
        }
        CPart* part = m_Design->FindPart(entry->GetPattern());
        const CString partName = part ? part->GetName() : CString();
        CString name = entry->GetName();
        if (name.IsEmpty()) {
            // No designator text named it: it gets a name of its own.
            name = CString::Formatted("COMP_%d", static_cast<int>(i));
            Warning(21666, name);
            entry->SetName(name);
        }
        // A trailing question mark marks a designator that was not yet numbered. "R?" keeps "R"
        // and becomes "R5000", or the next free number; the warning is given once, not per
        // component.
        if (name.Right(1) == "?") {
            if (!m_UnallocatedWarned) {
                m_UnallocatedWarned = true;
                Warning(21659, kFirstFreeNumber);
            }
            name = UnusedComponentName(name.Left(name.Find('?')));
            entry->SetName(name);
        }
        CComponent* component = m_Design->FindComponent(name);
        // Gates of one component arrive as separate entries with the same designator. The first
        // "U1" creates the component, and the next one finds it and takes another of its
        // instances.
        if (!component && !(component = AddComponent(partName, name, CString()))) {
            Error(21646, name);
            return false;
        }
        // Gate ids count from 1 and instances from 0, so gate 3 is instance 2; an entry without a
        // gate uses the first instance.
        const int n = entry->GetGate() == -1 ? 0 : entry->GetGate() - 1;
        CSymbolInstance* instance = NthInstance(component, n);
        // The designator is already in use, either because this very gate is placed or because the
        // component belongs to another part. The entry then gets a new component, named from the
        // part's stem or from "REN" when there is none.
        if ((instance && instance->IsPlaced()) || component->GetPart() != part) {
            CString stem = part ? part->GetNameStem() : CString();
            if (stem.IsEmpty()) stem = "REN";
            const CString renamed = UnusedComponentName(stem);
            Warning(21660, name, renamed);
            entry->SetName(renamed);
            name = renamed;
            if (!(component = AddComponent(partName, name, CString()))) {
                Error(21646, name);
                return false;
            }
            instance = NthInstance(component, n);
        }
        // The component has no instance for this gate number, so nothing is placed for the entry.
        if (!instance) continue;
        if (entry->GetAlternate() != 0)
            if (CSymbolInstance* alternate = replace.ReplaceSymbol(
                    instance, AlternateName(instance->GetSymbol()->GetName(), entry->GetAlternate()), false))
                instance = alternate;
        CAngle angle = entry->GetRotation();
        // Mirroring and quarter turns give different results depending on their order, and the
        // instance is mirrored before it is turned. The two odd angles are therefore swapped: one
        // quarter plus a half turn gives three, and three plus a half normalizes to one. Zero and
        // half turns need no change.
        if (entry->IsBottom() && (angle.Value() == CAngle::kQuarterTurn || angle.Value() == 3 * CAngle::kQuarterTurn))
            angle = CAngle(CAngle::Normalized(static_cast<long long>(angle.Value()) + CAngle::kHalfTurn));
        if (entry->IsBottom()) instance->Mirror(!instance->IsMirrored(), CPoint(-2147483647, -2147483647));
        instance->Rotate(angle);
        PlaceSymbolInstance(instance, entry->GetPosition(), m_Page);
        if (CValuePosition* v = instance->ValuePositions().FindValuePosition(kDesignatorKind))
            v->displayed = entry->IsNameVisible();
        if (CValuePosition* v = instance->ValuePositions().FindValuePosition(kCommentKind))
            v->displayed = entry->IsCommentVisible();
    }
    POSITION pos = nullptr;
    // Runs over all symbols of the design, alternates and unplaced ones included, once the
    // placement has succeeded. A component that could not be created returns earlier and skips
    // this.
    for (CSymbol* symbol = m_Design->FirstSymbol(pos); symbol; symbol = m_Design->NextSymbol(pos)) {
        TopUpMissingPads(symbol);
        AddSymbolToLibrary(symbol, false);
    }
    return true;
}
