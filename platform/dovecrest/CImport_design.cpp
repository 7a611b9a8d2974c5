// The framework's helpers that touch design items: components and their
// placement, footprints and the library set, text styles.
#include "platform/dovecrest/CImport.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/mfc/StringTable.h"
#include "platform/wistram/CAppError.h"

namespace {

CImport::LibrarySink& Sink() {
    static CImport::LibrarySink sink;
    return sink;
}

// The instance's pad of that name as a copy of the footprint's pad.
void CopyPad(CSymbolInstance& instance, const CPad& pad) {
    CPad* copy = instance.AddPad(pad.GetName());
    copy->SetStyle(pad.GetStyle());
    copy->SetPosition(pad.GetPosition());
    copy->SetLayer(pad.GetLayer());
    copy->SetRotation(pad.GetRotation());
}

} // namespace

// Installs the sink for the whole process and hands back the previous one, so that a caller can
// restore it later.
CImport::LibrarySink CImport::SetLibrarySink(LibrarySink sink) {
    LibrarySink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

// A board component: the part and the footprint must be the design's; the
// instance takes the footprint's pads and attribute positions.
CComponent* CImport::AddComponent(const CString& partName, const CString& name, const CString& footprint) {
    if (!m_Design || name.IsEmpty()) return nullptr;
    CPart* part = partName.IsEmpty() ? nullptr : m_Design->FindPart(partName);
    // Without a known part the component is created from its name alone; the footprint argument is
    // not used and no pads are copied here.
    if (!part) return m_Design->NewComponent(name);
    CComponent* component = m_Design->AddComponent(name, part, nullptr, CString(), footprint, false, nullptr);
    if (!component) return nullptr;
    // Only the first symbol instance receives the pads and value positions; a component without
    // one is returned as it is.
    if (CSymbolInstance* instance = component->FirstSymbolInstance()) {
        for (const CPad* pad : instance->GetSymbol()->Pads()) CopyPad(*instance, *pad);
        for (const CValuePosition& v : instance->GetSymbol()->ValuePositions().Values())
            instance->ValuePositions().Add(v);
    }
    return component;
}

// Moves the first symbol instance only and marks it as placed. A null component, or one without an
// instance, is ignored.
void CImport::PlaceComponent(CComponent* component, const CPoint& position) {
    if (!component) return;
    if (CSymbolInstance* instance = component->FirstSymbolInstance()) {
        instance->SetPosition(position);
        instance->SetPlaced(true);
    }
}

// Brings existing components up to date when a footprint has pads their instances lack, since
// AddComponent copies pads only at creation. An instance with pads 1 and 2 of a footprint with 1,
// 2 and 3 receives 3; the pads it already has keep their own style and position.
void CImport::TopUpMissingPads(CSymbol* footprint) {
    if (!m_Design || !footprint) return;
    for (int i = 0; i < m_Design->GetComponentCount(); ++i) {
        POSITION pos = nullptr;
        for (CSymbolInstance* instance = m_Design->GetComponentAt(i)->FirstSymbolInstance(pos); instance;
             instance = m_Design->GetComponentAt(i)->NextSymbolInstance(pos)) {
            // Symbols are compared by address, so an instance of another symbol with the same name
            // is not touched.
            if (instance->GetSymbol() != footprint) continue;
            for (const CPad* pad : footprint->Pads())
                if (!instance->FindPad(pad->GetName())) CopyPad(*instance, *pad);
        }
    }
}

// Offers the footprint to the installed sink, which may refuse it. A refusal is reported with the
// sink's reason, or a general text when it gives none, and the name is not recorded. Without a
// sink the name is recorded at once.
bool CImport::AddSymbolToLibrary(CSymbol* footprint, bool libraryMode) {
    if (!m_Design || !footprint) return false;
    if (Sink()) {
        CString reason;
        if (!Sink()(*m_Design, *footprint, libraryMode, reason)) {
            ErrorText(reason.IsEmpty() ? CString::Formatted("Footprint %s could not be added to the library.",
                                                            footprint->GetName().str().c_str())
                                       : reason);
            return false;
        }
    }
    m_LibraryFootprints.push_back(footprint->GetName());
    return true;
}

int CImport::GetFootprintPadCount(const CString& footprint) const {
    const CSymbol* symbol = m_Design ? m_Design->FindSymbol(footprint) : nullptr;
    // -1 tells an unknown footprint, or a missing design, from a footprint that has no pads.
    return symbol ? symbol->GetPadCount() : -1;
}

// Reuses a style of the same height and width before adding one. A new style is named after the
// count, so with three styles present it becomes Text4. Null is returned only without a design or
// when adding gives null.
CTextStyle* CImport::FindTextStyle(int height, int width) {
    if (!m_Design) return nullptr;
    CDesignStyles& styles = m_Design->Styles();
    if (CTextStyle* style = styles.FindTextStyle(height, width)) return style;
    return styles.AddTextStyle(CString::Formatted("Text%d", static_cast<int>(styles.TextStyles().size()) + 1), height,
                               width);
}
