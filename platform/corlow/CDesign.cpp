/*
 * Makes, owns, finds and walks the objects of a design. The New methods put a unique_ptr at the
 * end of a vector and return the plain pointer, which stays valid as the vector grows. The First
 * methods set pos to null and hand over to their Next, so null means the start of a walk here.
 * Schematic and board items are made when first asked for. The last method expands numbered net
 * name ranges.
 */
#include "platform/corlow/CDesign.h"

#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesignNameRange.h"
#include "platform/corlow/CLayer.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CorlowStrings.h"
#include "platform/corlow/DesignBitmaps.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/OwnedItems.h"
#include "platform/corlow/ScmItems.h"
#include "platform/corlow/VectorPositions.h"
#include "platform/mfc/StringTable.h"

IMPLEMENT_DYNAMIC(CDesign, CObject)
IMPLEMENT_DYNAMIC(CPcbDesign, CDesign)
IMPLEMENT_DYNAMIC(CScmDesign, CDesign)
IMPLEMENT_DYNAMIC(CSymbolDesign, CDesign)
IMPLEMENT_DYNAMIC(CPartDesign, CDesign)

namespace {

// Both the component index and the attribute values are stored under this key, so every access to
// them has to go through it to ignore case.
CString Key(const CString& name) {
    CString key = name;
    return key.MakeLower();
}

} // namespace

CString CVariant::GetMasterName() {
    return LoadStringResource(IDS_CORLOW_MASTER_VARIANT);
}

CDesign::CDesign() = default;
// Everything that refers to nets, pads or instances goes before them.
CDesign::~CDesign() {
    // Left alone, members are destroyed in reverse order of declaration, which would free m_nets
    // before m_pcbItems and m_components. The index holds plain pointers and is emptied before the
    // components they point to.
    m_scmItems.reset();
    m_pcbItems.reset();
    m_ownInstances.clear();
    m_componentIndex.clear();
    m_components.clear();
    m_blocks.clear();
    m_nets.clear();
}

bool CDesign::IsMissingClassDerivedFrom(const CRuntimeClass* base) const {
    // A design without a missing class answers false for any base.
    return m_missingClass && m_missingClass->IsDerivedFrom(base);
}

CVariant* CDesign::AddVariant(const CString& name) {
    m_variants.push_back(std::make_unique<CVariant>(name));
    return m_variants.back().get();
}

CVariant* CDesign::FirstVariant(POSITION& pos) const {
    pos = nullptr;
    return NextVariant(pos);
}

CVariant* CDesign::NextVariant(POSITION& pos) const {
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    // pos is the index of the next variant. With two variants it goes from null to 1 and then to
    // 2, where it stays, so the end shows in the null result and not in pos.
    if (index >= m_variants.size()) return nullptr;
    pos = reinterpret_cast<POSITION>(index + 1);
    return m_variants[index].get();
}

CVariant* CDesign::FindVariant(const CString& name) const {
    for (const auto& variant : m_variants)
        if (variant->GetName().CompareNoCase(name) == 0) return variant.get();
    return nullptr;
}

void CDesign::AddAttributeName(const CString& name, int type, int id) {
    // Names are stored by value, so adding one can move the others and leave pointers from
    // FindAttributeName dangling. Duplicates are not refused; the searches give the first match.
    m_attributeNames.push_back(CAttributeName{name, type, id});
}

const CAttributeName* CDesign::FindAttributeName(int id) const {
    // Id 0 is shared by all names without a fixed meaning, so asking for 0 gives the first of
    // those.
    for (const auto& attribute : m_attributeNames)
        if (attribute.id == id) return &attribute;
    return nullptr;
}

CSymbol* CDesign::NewSymbol(const CString& name, int symbolType) {
    m_symbols.push_back(std::make_unique<CSymbol>(name, symbolType));
    return m_symbols.back().get();
}

CComponent* CDesign::NewComponent(const CString& name) {
    m_components.push_back(std::make_unique<CComponent>(this, name));
    // Names that differ only in case share one list, in the order made. The index has to change
    // together with m_components.
    m_componentIndex[Key(name).str()].push_back(m_components.back().get());
    return m_components.back().get();
}

const CAttributeName* CDesign::FindAttributeName(const CString& name) const {
    for (const auto& attribute : m_attributeNames)
        if (attribute.name.CompareNoCase(name) == 0) return &attribute;
    return nullptr;
}

void CDesign::SetAttributeValue(const CString& name, const CString& value) {
    m_attributeValues[Key(name)] = value;
}

bool CDesign::GetAttributeValue(const CString& name, CString& value) const {
    auto it = m_attributeValues.find(Key(name));
    // When the name is missing, the caller's value is left as it was.
    if (it == m_attributeValues.end()) return false;
    value = it->second;
    return true;
}

void CDesign::SetUnits(const CString& name, int precision) {
    m_unitName = name;
    m_unitPrecision = precision;
}

CDesignStyles& CDesign::Styles() {
    if (!m_styles) m_styles = std::make_unique<CDesignStyles>();
    return *m_styles;
}

CPcbItems& CDesign::PcbItems() {
    // Calling this creates the items, so code that only wants to know whether there are some asks
    // HasPcbItems.
    if (!m_pcbItems) m_pcbItems = std::make_unique<CPcbItems>();
    return *m_pcbItems;
}

CComponent* CDesign::FirstComponent(POSITION& pos) const {
    pos = nullptr;
    return NextComponent(pos);
}

CComponent* CDesign::NextComponent(POSITION& pos) const {
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index >= m_components.size()) return nullptr;
    pos = reinterpret_cast<POSITION>(index + 1);
    return m_components[index].get();
}

CPart* CDesign::NewPart(const CString& name) {
    m_parts.push_back(std::make_unique<CPart>(name));
    return m_parts.back().get();
}

using owned_items::Next;

CNet* CDesign::NewNet(const CString& name, bool userDefinedName) {
    m_nets.push_back(std::make_unique<CNet>(name, userDefinedName));
    return m_nets.back().get();
}

CNet* CDesign::FirstNet(POSITION& pos) const {
    pos = nullptr;
    return NextNet(pos);
}

CNet* CDesign::NextNet(POSITION& pos) const {
    return Next(m_nets, pos);
}

CBlockInstance* CDesign::NewBlockInstance(CBlockInstance* parent) {
    m_blocks.push_back(std::make_unique<CBlockInstance>(this, parent));
    return m_blocks.back().get();
}

CPage* CDesign::NewPage() {
    m_pages.push_back(std::make_unique<CPage>());
    return m_pages.back().get();
}

CLayer* CDesign::NewLayer(const CString& name) {
    m_layers.push_back(std::make_unique<CLayer>(name));
    return m_layers.back().get();
}

CSymbolInstance* CDesign::NewSymbolInstance(CSymbol* symbol) {
    // The null owner marks an instance that belongs to no component.
    m_ownInstances.push_back(std::make_unique<CSymbolInstance>(nullptr, symbol));
    return m_ownInstances.back().get();
}

CSymbolInstance* CDesign::FirstSymbolInstance(POSITION& pos) const {
    pos = nullptr;
    return NextSymbolInstance(pos);
}

CSymbolInstance* CDesign::NextSymbolInstance(POSITION& pos) const {
    return Next(m_ownInstances, pos);
}

CScmItems& CDesign::ScmItems() {
    if (!m_scmItems) m_scmItems = std::make_unique<CScmItems>(this);
    return *m_scmItems;
}

bool CDesign::DeleteSymbolInstance(CSymbolInstance* instance) {
    // Tests the member and does not call ScmItems(), which would create the items just to clean
    // them. The pads and their texts must be dropped while the instance still exists, and instance
    // must not be null here because its pads are read before the lookup below.
    if (m_scmItems)
        for (CPad* pad : instance->Pads()) {
            m_scmItems->ForgetNode(pad);
            for (CScmText* text : m_scmItems->ItemTexts(pad)) m_scmItems->DeleteText(text);
        }
    return vector_positions::EraseOwned(m_ownInstances, static_cast<const CSymbolInstance*>(instance));
}

CPage* CDesign::FirstPage(POSITION& pos) const {
    pos = nullptr;
    return NextPage(pos);
}

CPage* CDesign::NextPage(POSITION& pos) const {
    return Next(m_pages, pos);
}

CBlockInstance* CDesign::FirstBlockInstance(POSITION& pos) const {
    pos = nullptr;
    return NextBlockInstance(pos);
}

CBlockInstance* CDesign::NextBlockInstance(POSITION& pos) const {
    return Next(m_blocks, pos);
}

void CNetNameRange::SetString(const CString& text) {
    // Each search starts where the one before ended, so the brackets and dash must come in order.
    // In D[0-7] they are at 1, 3 and 5.
    const int open = text.Find('[');
    const int dash = open < 0 ? -1 : text.Find('-', open);
    const int close = dash < 0 ? -1 : text.Find(']', dash);
    auto number = [](const CString& digits, long long& value) {
        // Fifteen digits stay well within a long long. An empty number, as in D[-7], is refused.
        if (digits.IsEmpty() || digits.GetLength() > 15) return false;
        value = 0;
        for (int i = 0; i < digits.GetLength(); ++i) {
            if (digits[i] < '0' || digits[i] > '9') return false;
            value = value * 10 + (digits[i] - '0');
        }
        return true;
    };
    long long first = 0;
    long long last = 0;
    // The closing bracket must be the last character. The difference is one less than the number
    // of names: 0 to 7 differs by 7 and gives 8, so at most kMaxRangeCount names are made.
    if (close == text.GetLength() - 1 && number(text.Mid(open + 1, dash - open - 1), first) &&
        number(text.Mid(dash + 1, close - dash - 1), last) && (first > last ? first - last : last - first) < kMaxRangeCount) {
        RemoveAll();
        const CString stem = text.Left(open);
        // A range may run down: D[7-0] gives D7 first and D0 last. Leading zeros are lost, so
        // D[00-07] also starts at D0.
        const long long step = first <= last ? 1 : -1;
        for (long long n = first;; n += step) {
            Add(stem + CString::Formatted("%lld", n));
            // Testing after the add includes the last number, gives one name when both ends are
            // equal, and serves both directions.
            if (n == last) break;
        }
        return;
    }
    // Any text that is not such a range goes to the base class unchanged, with the list not yet
    // touched.
    CNameRange::SetString(text);
}
