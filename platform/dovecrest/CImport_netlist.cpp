/*
 * Finds the pads that pin names or numbers refer to, and warns about board nets that reach just
 * one pad. The lookups answer null when nothing fits.
 */
#include "platform/dovecrest/CImport.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/mfc/StringTable.h"

namespace {

constexpr UINT kSinglePinNet = 17401;

const StringResource kNetlistStrings[] = {
    {kSinglePinNet, "Net \"%1\" has a single pin"},
};
const StringTableRegistration kNetlistStringsRegistration(kNetlistStrings);

} // namespace

CPad* CImport::FindCompPin(CComponent* component, const CString& pin) {
    if (!component) return nullptr;
    CPad* caseless = nullptr;
    POSITION pos = nullptr;
    for (CSymbolInstance* instance = component->FirstSymbolInstance(pos); instance;
         instance = component->NextSymbolInstance(pos))
        for (CPad* pad : instance->Pads()) {
            if (pad->GetName() == pin) return pad;
            // Only remembered, because a later pad or instance may still match exactly. With pads
            // a1 and A1 in that order, A1 finds the second.
            if (!caseless && pad->GetName().CompareNoCase(pin) == 0) caseless = pad;
        }
    return caseless;
}

// A pad named with the number wins over the pad at that place. With pads A and K, 2 matches no
// name and gives K, while 3 gives null.
CPad* CImport::FindSymPin(CSymbolInstance* instance, int number) {
    if (!instance || number < 1) return nullptr;
    const std::vector<CPad*> pads = instance->Pads();
    const CString name = CString::Formatted("%d", number);
    for (CPad* pad : pads)
        if (pad->GetName() == name) return pad;
    return static_cast<std::size_t>(number) <= pads.size() ? pads[static_cast<std::size_t>(number) - 1] : nullptr;
}

int CImport::ReportSinglePinNets() {
    if (!m_Design || !m_Design->HasPcbItems()) return 0;
    int count = 0;
    for (const auto& net : m_Design->PcbItems().Nets()) {
        int pins = 0;
        // Nodes that are not pads do not count, so a net with one pad and other nodes is still
        // reported, and a net without pads is not.
        for (const CNode* node : net->Nodes()) pins += dynamic_cast<const CPad*>(node) ? 1 : 0;
        if (pins != 1) continue;
        Warning(kSinglePinNet, net->GetName());
        ++count;
    }
    return count;
}
