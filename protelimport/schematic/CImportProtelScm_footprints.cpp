/*
 * Turns alphanumeric pcb pin names of a part into the pad names of its footprints. MapPartPadNames
 * walks the pins and picks the footprint, MapAlphaPadName looks one pin up in one footprint, and
 * footprints read from the pcb symbol libraries are kept in m_FootprintCache. When a pin fits none
 * of the part's footprints, mapping stops and the pins that are still alphanumeric get free
 * numbers instead.
 */
#include "protelimport/schematic/CImportProtelScm.h"

#include "librarybasics/libraries/CLibraryInfo.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/IncrementString.h"

#include <memory>

namespace {

// Pad attributes that keep a footprint pad's alphanumeric name.
const char* const kPinNameAttributes[] = {"BrenmoorPinName", "ProtelAlphaNumericFootprintPadName"};

// The pins of a part in mapping order: the body's, then each gate's.
std::vector<CPartPin*> PartPins(CPart* part) {
    std::vector<CPartPin*> pins;
    CPartBody* body = part->GetBody();
    if (!body) return pins;
    for (const auto& pin : body->Pins()) pins.push_back(pin.get());
    for (int g = 0; g < body->GetGateCount(); ++g)
        for (CPartPin& pin : body->GetGate(g)->Pins()) pins.push_back(&pin);
    return pins;
}

} // namespace

// The first library in list order that contains the name decides, even if reading from it gives
// null. The caller owns the result.
CDesign* CImportProtelScm::FindLibraryFootprint(const CString& name) {
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary));
    if (!list) return nullptr;
    for (CString file = list->First(); !file.IsEmpty(); file = list->Next()) {
        std::unique_ptr<CSymbolLibrary> library(CSymbolLibrary::OpenReadOnly(file));
        if (library && library->Contains(name)) return library->Read(name);
    }
    return nullptr;
}

// True means the pin needs no mapping or has been mapped; false leaves its name unchanged, so the
// caller can try another footprint.
bool CImportProtelScm::MapAlphaPadName(CPartPin& pin, const CString& footprint) {
    const CString name = pin.GetPcbPin();
    if (!IsAlphanumeric(name)) return true;
    auto it = m_FootprintCache.find(footprint);
    // Footprints that were not found are not cached, so the next pin searches the libraries and
    // warns again.
    if (it == m_FootprintCache.end()) {
        CDesign* found = FindLibraryFootprint(footprint);
        if (!found) {
            Warning(21647, footprint);
            return false;
        }
        it = m_FootprintCache.emplace(footprint, std::unique_ptr<CDesign>(found)).first;
    }
    const CDesign& design = *it->second;
    const auto& attributes = design.PadAttributes();
    for (std::size_t i = 0; i < design.PadNames().size(); ++i) {
        // Names and attributes run in parallel by index; pads beyond the attributes cannot match.
        if (i >= attributes.size()) break;
        // The first of the two attributes that the pad has is its name.
        const CString* value = nullptr;
        for (const char* attribute : kPinNameAttributes) {
            for (const auto& [key, text] : attributes[i])
                if (key.CompareNoCase(attribute) == 0) {
                    value = &text;
                    break;
                }
            if (value) break;
        }
        // With a pad "3" whose attribute says "A1", a pin named "a1" becomes "3".
        if (value && value->CompareNoCase(name) == 0) {
            pin.SetPcbPin(design.PadNames()[i]);
            return true;
        }
    }
    Warning(21648, footprint, name);
    return false;
}

void CImportProtelScm::MapPartPadNames(CPart* part) {
    if (!part) return;
    std::vector<CString> footprints;
    POSITION pos = nullptr;
    for (const CString* name = part->FirstFootprintName(pos); name; name = part->NextFootprintName(pos))
        footprints.push_back(*name);
    // Without footprints this stays empty, the loop below has nothing to try, and the first
    // alphanumeric pin leads to numbering.
    CString current = footprints.empty() ? CString() : footprints.front();
    const std::vector<CPartPin*> pins = PartPins(part);
    bool failed = false;
    for (CPartPin* pin : pins) {
        if (!IsAlphanumeric(pin->GetPcbPin())) continue;
        if (!current.IsEmpty() && MapAlphaPadName(*pin, current)) continue;
        bool resolved = false;
        for (const CString& other : footprints) {
            if (other == current || !MapAlphaPadName(*pin, other)) continue;
            // Later pins start with the footprint that worked last; pins mapped earlier keep their
            // names.
            current = other;
            Warning(21663, other);
            resolved = true;
            break;
        }
        if (!resolved) {
            failed = true;
            break;
        }
    }
    if (!failed) return;
    Warning(21649, part->GetName());
    // A number is free when no pin of the part has it, the gates' pins
    // included: two pins on one pad would join their nets.
    auto used = [&pins](const CString& number) {
        for (const CPartPin* pin : pins)
            if (pin->GetPcbPin().CompareNoCase(number) == 0) return true;
        return false;
    };
    // Pins "1", "A", "3", "K" become "1", "2", "3", "4": "1" and "3" are taken, so the count
    // passes over them.
    CString number = "1";
    for (CPartPin* pin : pins) {
        if (!IsAlphanumeric(pin->GetPcbPin())) continue;
        while (used(number)) IncrementString(number);
        pin->SetPcbPin(number);
        IncrementString(number);
    }
}
