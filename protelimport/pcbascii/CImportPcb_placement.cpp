// Parts with pins from the footprints, variant parts where a footprint's
// pads do not fit a part's pins, and the placing of the components.
#include "protelimport/entry/CComponentInfo.h"
#include "protelimport/pcbascii/CImportPcb.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/wistram/IncrementString.h"

namespace {

// Passed as the point argument of RotateBy and Mirror in PlaceComponents; both coordinates are one
// above the lowest 32-bit int.
const CPoint kSentinel(-2147483647, -2147483647);

// For slots that hold a pointer to a CString stored as an integer; an unset slot of zero comes
// back as null. Slots such as m_wsRenamedPins and m_wsPadNaming hold plain numbers and must not be
// read through this.
const CString* SlotText(const CDesignItem& item, int slot) {
    return reinterpret_cast<const CString*>(item.Workspace().GetValue(slot));
}

// A pad-name slot text that names a pin: not empty, not beginning with "_".
bool IsPinText(const CString* text) {
    // The empty test has to come before front(), which is undefined on an empty string.
    return text && !text->IsEmpty() && text->str().front() != '_';
}

// A pad named "7" with slot text "_3" or no text gives "7"; with slot text "GND" it gives "GND".
// Returned by value, so the result outlives a later delete of the slot string.
CString PinName(const CPad& pad, int slot) {
    const CString* text = SlotText(pad, slot);
    return IsPinText(text) ? *text : pad.GetName();
}

// The excepted pad is matched by pointer, which lets a caller ask whether another pad uses the
// text; null leaves no pad out.
bool AnySlotText(const std::vector<CPad*>& pads, int slot, const CString& text, const CPad* except = nullptr) {
    for (const CPad* pad : pads) {
        if (pad == except) continue;
        const CString* t = SlotText(*pad, slot);
        if (IsPinText(t) && *t == text) return true;
    }
    return false;
}

// The first "%d" of the pad count that no pad of the footprint carries as
// its file name, stepped on from there.
CString FreePadName(const std::vector<CPad*>& pads, int slot) {
    // With 8 pads the search starts at "8", and steps on only while some pad's slot text is
    // already that name.
    CString name = CString::Formatted("%d", static_cast<int>(pads.size()));
    while (AnySlotText(pads, slot, name)) IncrementString(name);
    return name;
}

} // namespace

// Adds one pin per pad, pairing the pad's name with the pin name from PinName; PartFits later
// checks that same pairing. It can also change the footprint itself, since a clashing pad may get
// a new name and slot text.
CPart* CImportPcb::MakePart(const CString& name, CSymbol* footprint, const CDesignItem* source) {
    CPart* part = m_Design->NewPart(name);
    part->SetPinCount(GetFootprintPadCount(footprint->GetName()));
    const std::vector<CPad*> pads = footprint->Pads();
    for (CPad* pad : pads) {
        CString number = pad->GetName();
        CString pin = PinName(*pad, m_wsPadName);
        // Two pads can ask for the same pin name, but pins are looked up by name, so the second
        // one needs a name of its own.
        if (part->GetBody() && part->GetBody()->FindPin(1, pin)) {
            // The pad's own name is also another pad's pin text. Pads named 1, 5 and 2 with texts
            // 2, A and A: the third finds pin A taken and its name 2 used by the first pad, so it
            // becomes 3, the pad count.
            if (AnySlotText(pads, m_wsPadName, number, pad)) {
                const CString renamed = FreePadName(pads, m_wsPadName);
                pad->SetName(renamed);
                // The slot owns its string, so the old one is freed before the pointer is
                // replaced. FreePadName has to run before this, as it reads the slots of all the
                // pads.
                delete SlotText(*pad, m_wsPadName);
                pad->Workspace().SetValue(m_wsPadName, reinterpret_cast<INT_PTR>(new CString(renamed)), false);
                // Tells PlaceComponents to run RenameClashingPads on other footprints that fit
                // this part.
                part->Workspace().SetValue(m_wsRenamedPins, 1, false);
                Warning(21680, footprint->GetName(), pin);
                number = renamed;
            }
            // A second "GND" becomes "GNDA", and is stepped on from there while that is taken too.
            pin += "A";
            while (part->GetBody()->FindPin(1, pin)) IncrementString(pin);
        }
        part->AddPin(CString(), number, pin);
    }
    // A variant starts with the attributes of the part it stands in for; a part made from a
    // component record has no source.
    if (source)
        for (const CAttribute& a : source->GetAttributes()) part->SetAttribute(a.name, a.id, a.value);
    return part;
}

// Needs a pin for each pad, tied to that pad's name. Extra pins on the part do not matter, and a
// footprint without pads fits any part.
bool CImportPcb::PartFits(const CPart* part, const CSymbol* footprint) const {
    for (const CPad* pad : footprint->Pads()) {
        const CPartPin* pin = part->GetBody() ? part->GetBody()->FindPin(1, PinName(*pad, m_wsPadName)) : nullptr;
        if (!pin || pin->GetPcbPin() != pad->GetName()) return false;
    }
    return true;
}

// An earlier variant of the part whose pins name every pad of the footprint,
// or a new one named after the part with "__1" (stepped while taken).
CPart* CImportPcb::VariantPart(CPart* part, CSymbol* footprint) {
    POSITION pos = nullptr;
    for (CPart* p = m_Design->FirstPart(pos); p; p = m_Design->NextPart(pos)) {
        const CString* base = SlotText(*p, m_wsBasePart);
        // The base name slot is set only on variants made below, so ordinary parts drop out here.
        if (!base || base->CompareNoCase(part->GetName().str()) != 0 || !p->GetBody()) continue;
        bool all = true;
        for (const CPad* pad : footprint->Pads())
            all = all && p->GetBody()->FindPin(1, PinName(*pad, m_wsPadName)) != nullptr;
        if (all) return p;
    }
    // A part "LM358" first tries "LM358__1".
    CString name = part->GetName() + "__1";
    while (m_Design->FindPart(name)) IncrementString(name);
    CPart* variant = MakePart(name, footprint, part);
    // Stores a heap copy of the base name, by which the search above finds this variant for a
    // later component.
    variant->Workspace().SetValue(m_wsBasePart, reinterpret_cast<INT_PTR>(new CString(part->GetName())), false);
    return variant;
}

// For each pad, the first other pad whose pin text equals its name gets a free name. Only the name
// changes here; the slot text stays, unlike in MakePart.
void CImportPcb::RenameClashingPads(CSymbol* footprint) {
    const std::vector<CPad*> pads = footprint->Pads();
    std::vector<const CPad*> renamed;
    for (const CPad* p : pads) {
        // A pad renamed in this call is not taken as a starting point again, so its new name sets
        // off no further renames.
        if (std::find(renamed.begin(), renamed.end(), p) != renamed.end()) continue;
        for (CPad* q : pads) {
            const CString* text = SlotText(*q, m_wsPadName);
            if (q == p || !IsPinText(text) || *text != p->GetName()) continue;
            q->SetName(FreePadName(pads, m_wsPadName));
            renamed.push_back(q);
            Warning(21680, footprint->GetName(), PinName(*p, m_wsPadName));
            break;
        }
    }
}

CComponent* CImportPcb::PlacedComponent(int id) const {
    const auto it = m_placed.find(id);
    return it == m_placed.end() ? nullptr : it->second;
}

// Stops at the first component that has no part or pattern name or cannot be added, and then
// returns false; the footprint loop at the end runs all the same.
bool CImportPcb::PlaceComponents() {
    bool ok = true;
    for (auto& [id, record] : m_components) {
        if (!record) continue;
        CString partName = record->GetPartName();
        if (partName.IsEmpty() && record->GetPattern().IsEmpty()) {
            Error(21607, record->GetName());
            ok = false;
            break;
        }
        // Without a part name the pattern serves for both, so pattern "SO8" gives a part "SO8".
        if (partName.IsEmpty()) partName = record->GetPattern();
        CSymbol* footprint = m_Design->FindSymbol(record->GetPattern());
        CPart* part = m_Design->FindPart(partName);
        CPart* variant = nullptr;
        if (!part) {
            part = footprint ? MakePart(partName, footprint, nullptr) : m_Design->NewPart(partName);
            part->AddFootprint(record->GetPattern(), CString());
            part->SetDescription(record->GetDescription());
            if (!record->GetComment().IsEmpty()) part->SetAttribute("Comment", 0, record->GetComment());
        } else if (footprint && !part->FindFootprint(record->GetPattern())) {
            // The fit is tested before any renaming, because PartFits compares pad names with the
            // part's pins.
            if (PartFits(part, footprint)) {
                if (part->Workspace().GetValue(m_wsRenamedPins) == 1) RenameClashingPads(footprint);
                part->AddFootprint(record->GetPattern(), CString());
            } else {
                variant = VariantPart(part, footprint);
                // AddComponent below goes by name, so the name must change to the variant's for
                // the component to use it.
                partName = variant->GetName();
                if (!variant->FindFootprint(record->GetPattern())) variant->AddFootprint(record->GetPattern(), CString());
            }
        }

        CString name = record->GetName();
        if (name.IsEmpty()) {
            // The assignment inside the test leaves the first free name in place when the loop
            // ends: "Unnamed1", then "Unnamed2" if that is taken.
            for (int n = 1;; ++n)
                if (!m_Design->FindComponent(name = CString::Formatted("Unnamed%d", n))) break;
        } else if (m_Design->FindComponent(name)) {
            const CString old = name;
            for (int n = 1;; ++n)
                if (!m_Design->FindComponent(name = CString::Formatted("DuplicateName%d", n))) break;
            Warning(21613, old, name);
        }
        record->SetName(name);
        // Held back until here because the component's final name is settled only now.
        if (variant) Warning(21658, name, variant->GetName());

        CComponent* component = AddComponent(partName, name, record->GetPattern());
        if (!component) {
            Error(21646, name);
            ok = false;
            break;
        }
        // Entered before the instance is looked at, so PlacedComponent finds components without a
        // symbol instance too.
        m_placed[id] = component;
        PlaceComponent(component, record->GetPosition());
        CSymbolInstance* instance = component->FirstSymbolInstance();
        if (!instance) continue;
        instance->Rotate(record->GetRotation());
        // A bottom component gets a half turn on top of its own rotation and is then mirrored.
        if (record->IsBottom()) instance->RotateBy(CAngle(CAngle::kHalfTurn), kSentinel);
        instance->Mirror(record->IsBottom(), kSentinel);
        if (CValuePosition* v = instance->ValuePositions().FindValuePosition(1)) v->displayed = record->IsNameVisible();
        if (CValuePosition* v = instance->ValuePositions().FindValuePosition(5))
            v->displayed = record->IsCommentVisible();
        if (CValuePosition* v = instance->ValuePositions().FindValuePosition(CString("Comment")))
            v->displayed = record->IsCommentVisible();
        CString padName;
        CPadStyle* style = nullptr;
        // Pad styles set for this one component go on its instance's pads; names with no matching
        // pad are passed over.
        for (bool more = record->FirstPadStyle(padName, style); more; more = record->NextPadStyle(padName, style))
            if (CPad* pad = instance->FindPad(padName)) pad->SetStyle(style);
    }
    POSITION pos = nullptr;
    for (CSymbol* footprint = m_Design->FirstSymbol(pos); footprint; footprint = m_Design->NextSymbol(pos)) {
        // Renumbering comes before the missing pads are topped up, and both come before the
        // footprint goes to the library.
        if (footprint->Workspace().GetValue(m_wsPadNaming) == 3) RenumberDuplicatePads(footprint);
        TopUpMissingPads(footprint);
        AddSymbolToLibrary(footprint, false);
    }
    return ok;
}
