/*
 * Keeps the sheet's own objects in owning lists, and extra facts about components, instances, pads
 * and labels in maps keyed by item pointer. The New methods return a raw pointer that stays good
 * as the list grows, since only the owning pointer moves. The Find methods for those facts never
 * add an entry, unlike the header's non-const accessors, which insert a default one.
 */
#include "platform/corlow/ScmSheetDesign.h"

CString CSheetBlock::GetPortName(int port) const {
    return port >= 1 && port <= CountPorts() ? portNames[static_cast<std::size_t>(port - 1)] : CString();
}

CBlockPin* CSheetBlock::FindPortPad(int port) const {
    for (const auto& pin : pins)
        if (pin->GetPortIndex() == port) return pin.get();
    return nullptr;
}

CScmSheetDesign::CScmSheetDesign() = default;

CScmSheetDesign::~CScmSheetDesign() {
    // Pins leave their nets before the nets go with the design.
    for (auto& block : m_blocks)
        for (auto& pin : block->pins)
            if (pin->GetNet()) pin->GetNet()->DeleteNode(pin.get());
    // NewBlockPort leaves the pin null, so it is tested before its net.
    for (auto& port : m_blockPorts)
        if (port->pin && port->pin->GetNet()) port->pin->GetNet()->DeleteNode(port->pin.get());
}

CScmPartType* CScmSheetDesign::NewPartType(const CString& name) {
    m_partTypes.push_back(std::make_unique<CScmPartType>(name));
    return m_partTypes.back().get();
}

CScmPartType* CScmSheetDesign::FindPartType(const CString& name) const {
    // NewPartType accepts a name already present; the earliest added is then found.
    for (const auto& type : m_partTypes)
        if (type->GetName().CompareNoCase(name) == 0) return type.get();
    return nullptr;
}

const CScmComponentInfo* CScmSheetDesign::FindComponentInfo(const CComponent* component) const {
    auto it = m_componentInfo.find(component);
    return it == m_componentInfo.end() ? nullptr : &it->second;
}

const CScmGateInfo* CScmSheetDesign::FindGateInfo(const CSymbolInstance* instance) const {
    auto it = m_gateInfo.find(instance);
    return it == m_gateInfo.end() ? nullptr : &it->second;
}

const CScmPadInfo* CScmSheetDesign::FindPadInfo(const CPad* pad) const {
    auto it = m_padInfo.find(pad);
    return it == m_padInfo.end() ? nullptr : &it->second;
}

void CScmSheetDesign::SetLabelShown(const CScmText* label, bool shown) {
    m_labelShown[label] = shown;
}

bool CScmSheetDesign::IsLabelShown(const CScmText* label) const {
    auto it = m_labelShown.find(label);
    // A label without an entry counts as shown.
    return it == m_labelShown.end() || it->second;
}

CSheetBlock* CScmSheetDesign::NewBlock() {
    m_blocks.push_back(std::make_unique<CSheetBlock>());
    return m_blocks.back().get();
}

CBlockPort* CScmSheetDesign::NewBlockPort() {
    m_blockPorts.push_back(std::make_unique<CBlockPort>());
    return m_blockPorts.back().get();
}

CString CScmSheetDesign::GateString(int index) {
    CString letters;
    // Letters come out last first, and n - 1 is used because there is no zero digit: index 27
    // starts at n = 28, giving B, then n = 1 gives A, so AB. A negative index gives an empty
    // string.
    for (int n = index + 1; n > 0; n = (n - 1) / 26) letters.Insert(0, std::string(1, static_cast<char>('A' + (n - 1) % 26)));
    return letters;
}

const CScmText* CScmSheetDesign::FindNetLabel(const CNode* node) {
    return HasScmItems() ? ScmItems().FindItemText(node, 3) : nullptr;
}
