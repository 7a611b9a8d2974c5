// CDesign: components, their symbols and the design's pin limit.
#include "platform/corlow/CDesign.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/CorlowStrings.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CAppError.h"

#include "platform/corlow/VectorPositions.h"

#include <algorithm>


// Pads are counted for each instance, not each symbol: a symbol of 14 pads placed twice makes 28
// pins, and a symbol without instances adds none.
int CDesign::CountPins() const {
    int pins = 0;
    for (const auto& instance : m_ownInstances) pins += instance->GetSymbol()->GetPadCount();
    for (const auto& component : m_components) {
        POSITION pos;
        for (CSymbolInstance* instance = component->FirstSymbolInstance(pos); instance;
             instance = component->NextSymbolInstance(pos))
            pins += instance->GetSymbol()->GetPadCount();
    }
    return pins;
}

// Must be asked before the new instances exist, since pins is added to what CountPins finds. A
// limit of 0 or less means no limit. With a limit of 100 and 90 pins present, 10 more pass (100 is
// not above 100) and 11 are refused. The flag is written either way, so a success clears an
// earlier refusal.
bool CDesign::AllowPins(int pins) {
    m_pinLimitExceeded = m_pinLimit > 0 && CountPins() + pins > m_pinLimit;
    if (m_pinLimitExceeded) CAppError::SetLastError(IDS_CORLOW_PIN_LIMIT, CString::Formatted("%d", m_pinLimit));
    return !m_pinLimitExceeded;
}

// The index is keyed by lower-case names, so U1 and u1 name the same component. MakeLower changes
// the string it is called on, hence the copy.
CComponent* CDesign::FindComponent(const CString& name) const {
    CString key = name;
    const auto it = m_componentIndex.find(key.MakeLower().str());
    return it == m_componentIndex.end() || it->second.empty() ? nullptr : it->second.front();
}

bool CDesign::DeleteComponent(CComponent* component) {
    if (!component) return false;
    CString key = component->GetName();
    const auto it = m_componentIndex.find(key.MakeLower().str());
    // The index holds plain pointers, so the component leaves it before EraseOwned frees it. An
    // emptied list stays under its key, which FindComponent takes as not found.
    if (it != m_componentIndex.end()) std::erase(it->second, component);
    return vector_positions::EraseOwned(m_components, component);
}

CComponent* CDesign::AddComponent(const CString& name, CPart* part, const CPartRep* rep,
                                  CLibraryList* symbolLibraries, bool allowMissing, CStringList* gates) {
    // Cleared first, so that a failure for another reason is not taken for a pin limit refusal.
    m_pinLimitExceeded = false;
    if (!part) return nullptr;
    if (FindComponent(name)) {
        CAppError::SetLastError(IDS_CORLOW_COMPONENT_EXISTS, name);
        return nullptr;
    }
    if (!rep) {
        CAppError::SetLastError(IDS_CORLOW_NO_REPRESENTATION, part->GetName());
        return nullptr;
    }
    // The symbol of each gate, found or loaded; what this call loaded goes
    // again when the component cannot be made.
    std::vector<CString> chosen;
    // Names in gates go by position; an empty or absent one falls back to the gate's default.
    // Given A and an empty name for three gates, gate 0 takes A, gates 1 and 2 their defaults.
    if (gates)
        for (POSITION pos = gates->GetHeadPosition(); pos;) chosen.push_back(gates->GetNext(pos));
    std::vector<CSymbol*> symbols;
    std::vector<CSymbol*> loaded;
    // Must run before any instance of these symbols is made, since DeleteSymbol refuses a symbol
    // in use.
    auto undo = [&] {
        for (CSymbol* symbol : loaded) DeleteSymbol(symbol);
    };
    int pins = 0;
    for (int i = 0; i < rep->CountGates(); ++i) {
        const CGate* gate = rep->GetGate(i);
        CString symbolName = static_cast<std::size_t>(i) < chosen.size() && !chosen[static_cast<std::size_t>(i)].IsEmpty()
                                 ? chosen[static_cast<std::size_t>(i)]
                                 : gate->GetDefaultSymbolName();
        CSymbol* symbol = FindSymbol(symbolName);
        if (!symbol && symbolLibraries)
            for (const CString& file : symbolLibraries->GetFiles()) {
                CSymbolLibrary* library = CSymbolLibrary::OpenReadOnly(file);
                if (!library) continue;
                const bool holds = library->Contains(symbolName);
                library->OnCloseDocument();
                if (!holds) continue;
                symbol = LoadSymbol(symbolName, file, false);
                if (symbol) loaded.push_back(symbol);
                // The first library that holds the name ends the search, even when loading from it
                // fails.
                break;
            }
        if (!symbol) {
            // Where missing symbols are allowed, the gate simply gets no instance and adds no
            // pins.
            if (allowMissing) continue;
            undo();
            CAppError::SetLastError(IDS_CORLOW_SYMBOL_NOT_FOUND, symbolName);
            return nullptr;
        }
        symbols.push_back(symbol);
        pins += symbol->GetPadCount();
    }
    // The total of all gates is checked once here, so the instances below can go straight to the
    // component.
    if (!AllowPins(pins)) {
        undo();
        return nullptr;
    }
    CComponent* component = NewComponent(name);
    component->SetPart(part);
    component->SetPartRep(rep);
    for (CSymbol* symbol : symbols) component->AddSymbolInstance(symbol)->SetPlaced(false);
    return component;
}

CComponent* CDesign::AddComponent(const CString& name, CPart* part, const CPartRep* rep, const CString& libraryFile,
                                  const CString& footprint, bool allowMissing, CPage*) {
    m_pinLimitExceeded = false;
    if (!part) return nullptr;
    if (FindComponent(name)) {
        CAppError::SetLastError(IDS_CORLOW_COMPONENT_EXISTS, name);
        return nullptr;
    }
    const CString footprintName = footprint.IsEmpty() ? part->GetDefaultFootprintName() : footprint;
    CSymbol* symbol = footprintName.IsEmpty() ? nullptr : FindSymbol(footprintName);
    // Tells a symbol loaded by this call from one the design already had; only the former may be
    // deleted again when the pins are refused.
    bool loadedNow = false;
    if (!symbol && !footprintName.IsEmpty() && !libraryFile.IsEmpty()) {
        symbol = LoadSymbol(footprintName, libraryFile, false);
        loadedNow = symbol != nullptr;
    }
    // With allowMissing the component is still made: it keeps the footprint name but gets no
    // instance.
    if (!symbol && !allowMissing) {
        CAppError::SetLastError(IDS_CORLOW_FOOTPRINT_NOT_FOUND, footprintName);
        return nullptr;
    }
    if (!AllowPins(symbol ? symbol->GetPadCount() : 0)) {
        if (loadedNow) DeleteSymbol(symbol);
        return nullptr;
    }
    CComponent* component = NewComponent(name);
    component->SetPart(part);
    component->SetPartRep(rep);
    component->SetFootprintName(footprintName);
    if (symbol) component->AddSymbolInstance(symbol)->SetPlaced(false);
    return component;
}

CBlock* CDesign::CreateBlockInfo() {
    if (!m_blockInfo) m_blockInfo = std::make_unique<CBlock>();
    return m_blockInfo.get();
}

CBlock* CDesign::NewBlock(const CString& name) {
    m_blockDefinitions.push_back(std::make_unique<CBlock>());
    m_blockDefinitions.back()->SetName(name);
    return m_blockDefinitions.back().get();
}

CBlock* CDesign::FirstBlock(POSITION& pos) const {
    pos = nullptr;
    return NextBlock(pos);
}

// The position is the index of the next block stored as a pointer, null being 0. After the last
// block it is not null, so a walk must end on the returned null, not on the position.
CBlock* CDesign::NextBlock(POSITION& pos) const {
    const auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index >= m_blockDefinitions.size()) return nullptr;
    pos = reinterpret_cast<POSITION>(index + 1);
    return m_blockDefinitions[index].get();
}
