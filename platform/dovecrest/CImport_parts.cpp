// The framework's helpers of the schematic readers: placing a symbol
// instance as it is turned and mirrored, and handing parts to the library.
#include "platform/dovecrest/CImport.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/ScmItems.h"
#include "platform/corlow/SymbolTransform.h"

#include <cstdlib>
#include <set>

namespace {

// Held in a function so that it is built on first use, whatever the order of static
// initialisation; all imports share this one sink.
CImport::PartSink& Sink() {
    static CImport::PartSink sink;
    return sink;
}

} // namespace

// Hands back the sink it replaces so that a caller can restore it; an empty sink makes
// AddPartToLibrary just record names.
CImport::PartSink CImport::SetPartSink(PartSink sink) {
    PartSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void CImport::PlaceSymbolInstance(CSymbolInstance* instance, const CPoint& point, CPage* page) {
    if (!m_Design || !instance) return;
    instance->SetPosition(point);
    instance->SetPage(page);
    instance->SetPlaced(true);
    // Pads come last, when the instance already carries its new position and page.
    PlaceInstancePads(m_Design->ScmItems(), *instance);
}

// A sink that refuses the part gets its reason reported as an error, and the name stays out of
// m_LibraryParts; without a sink the part counts as accepted.
bool CImport::AddPartToLibrary(CPart* part, bool libraryMode) {
    if (!m_Design || !part) return false;
    if (Sink()) {
        CString reason;
        if (!Sink()(*m_Design, *part, libraryMode, reason)) {
            ErrorText(reason.IsEmpty() ? CString::Formatted("Part %s could not be added to the library.",
                                                            part->GetName().str().c_str())
                                       : reason);
            return false;
        }
    }
    m_LibraryParts.push_back(part->GetName());
    return true;
}

// Fills the gaps in the numbering 1 to GetPinCount: with a count of 4 and pins "1" and "3"
// present, pins 2 and 4 are added.
void CImport::InsertMissingPartPins(CPart* part, bool numbered) {
    // A count beyond any real part comes from a damaged pin number; no pins
    // are made up for it.
    constexpr int kMostPins = 100000;
    if (!part || part->GetPinCount() <= 0 || part->GetPinCount() > kMostPins) return;
    std::set<long> used;
    // Only names that are numbers throughout count, so "A1" and "3B" reserve nothing. The empty
    // name needs its own test, as strtol would parse it to 0 with nothing left over.
    auto take = [&used](const CPartPin& pin) {
        const CString& name = pin.GetPcbPin();
        char* end = nullptr;
        const long n = std::strtol(name.GetString(), &end, 10);
        if (!name.IsEmpty() && *end == '\0') used.insert(n);
    };
    // Pins may sit on the body or in a gate, so both are searched; without a body each number
    // counts as missing.
    if (const CPartBody* body = part->GetBody()) {
        for (const auto& pin : body->Pins()) take(*pin);
        for (int g = 0; g < body->GetGateCount(); ++g)
            for (const CPartPin& pin : body->GetGate(g)->Pins()) take(pin);
    }
    for (long n = 1; n <= part->GetPinCount(); ++n) {
        if (used.count(n)) continue;
        const CString number = CString::Formatted("%ld", n);
        part->AddPin(CString(), number, numbered ? number : CString());
    }
}
