/*
 * Judges symbols against a set of criterion flags. The two overloads for loaded symbols gather
 * Facts and leave the verdict to MatchFacts; the other two start from index texts and read the
 * symbol only in some cases. The name wildcard is tested ahead of the criteria, and a name it
 * refuses stays refused even with kInvert. With no flags set, the name alone decides.
 */
#include "librarybasics/controls/CSymMatchInfo.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CLibraryIndex.h"

#include <bit>
#include <cstdlib>
#include <memory>

using namespace MatchFlags;

namespace {
int CountBits(int value) { return value < 0 ? 0 : std::popcount(static_cast<unsigned>(value)); }
// The integer of an index text; 0 when it is empty.
int IndexNumber(const CString& text) { return text.IsEmpty() ? 0 : std::atoi(text.GetString()); }
} // namespace

// Without kAll one held criterion is enough. With it the bit counts are compared, which works
// because found takes only requested bits: two requested and one held gives 2 against 1, so the
// match fails.
bool CSymMatchInfo::CheckMatchCount(int found) const {
    if (!(m_flags & kAll)) return true;
    return CountBits(m_flags & kCriteria) == CountBits(found);
}

bool CSymMatchInfo::AttributeHolds(bool present, const CString& value) const {
    return present && (m_attributeValue.IsEmpty() || value.CompareNoCase(m_attributeValue.str()) == 0);
}

bool CSymMatchInfo::MatchCallback(const CString& name, CDesign* symbol) const {
    return m_callback && m_callback(name, symbol, m_callbackData);
}

bool CSymMatchInfo::MatchFacts(const Facts& facts) const {
    if (facts.name && m_nameFilter.IsValidWildcard() && !m_nameFilter.Match(*facts.name)) return false;
    if (m_flags == 0) return true;
    int found = 0;
    if ((m_flags & kPinCount) && facts.pads == m_numPins) found |= kPinCount;
    if ((m_flags & kHasPads) && facts.pads > 0) found |= kHasPads;
    if ((m_flags & kSymbolType) && IsMatchType(facts.type)) found |= kSymbolType;
    if ((m_flags & kAttribute) && facts.attribute) found |= kAttribute;
    if ((m_flags & kCallback) && MatchCallback(facts.callbackName, facts.callbackSymbol)) found |= kCallback;
    return Inverted(found != 0 && CheckMatchCount(found));
}

bool CSymMatchInfo::Match(CBaseDesign* symbol) const {
    if (!symbol) return false;
    Facts facts;
    CString value;
    // The name pointer aims into the symbol, and stays null for a design that is not a CSymbol,
    // which skips the name test.
    if (auto* own = dynamic_cast<CSymbol*>(symbol)) facts.name = &own->GetName();
    facts.pads = static_cast<int>(symbol->Pads().size());
    facts.type = symbol->GetSymbolType();
    if (m_flags & kAttribute) {
        const CAttribute* attribute = symbol->FindAttribute(m_attributeName);
        facts.attribute = AttributeHolds(attribute != nullptr, attribute ? attribute->GetValue() : value);
    }
    return MatchFacts(facts);
}

bool CSymMatchInfo::Match(CDesign* symbol) const {
    if (!symbol) return false;
    Facts facts;
    facts.name = &symbol->GetName();
    facts.pads = static_cast<int>(symbol->PadNames().size());
    facts.type = symbol->GetSymbolType();
    if (m_flags & kAttribute) {
        CString value;
        const bool present = symbol->GetAttributeValue(m_attributeName, value);
        facts.attribute = AttributeHolds(present, value);
    }
    facts.callbackSymbol = symbol;
    return MatchFacts(facts);
}

bool CSymMatchInfo::Match(CSymbolLibrary* library, const CString& name) const {
    if (m_nameFilter.IsValidWildcard() && !m_nameFilter.Match(name)) return false;
    if (m_flags == 0) return true;
    const int requested = m_flags & kCriteria;
    int evaluated = 0;
    int found = 0;
    const CString padText = library ? library->GetIndexAttribute(name, 0) : CString();
    // A missing index text becomes -1, apart from a true 0: it then equals no ordinary pin count,
    // yet passes the kHasPads test below.
    const int pads = padText.IsEmpty() ? -1 : IndexNumber(padText);
    if (requested & kPinCount) {
        evaluated |= kPinCount;
        if (pads == m_numPins) found |= kPinCount;
    }
    if (requested & kHasPads) {
        evaluated |= kHasPads;
        if (pads != 0) found |= kHasPads;
    }
    if (CountBits(requested) > 1) {
        // The design read is owned by this block, so a callback must not keep the pointer, and it
        // must accept null for a symbol that could not be read.
        std::unique_ptr<CDesign> symbol(library ? library->Read(name) : nullptr);
        if (requested & kCallback) {
            evaluated |= kCallback;
            if (MatchCallback(name, symbol.get())) found |= kCallback;
        }
        if (requested & kAttribute) {
            evaluated |= kAttribute;
            CString value;
            if (symbol && AttributeHolds(symbol->GetAttributeValue(m_attributeName, value), value)) found |= kAttribute;
        }
    }
    if (evaluated == 0) return true;
    return Inverted(found != 0 && CheckMatchCount(found));
}

bool CSymMatchInfo::Match(CLibraryIterator* item) const {
    if (!item || !item->GetItem()) return false;
    if (m_nameFilter.IsValidWildcard() && !m_nameFilter.Match(item->GetName())) return false;
    if (m_flags == 0) return true;
    bool result = true;
    int decided = 0;
    CString value;
    if ((m_flags & kPinCount) && item->GetAttribute(0, value)) {
        decided |= kPinCount;
        result = value.Compare(CString::Formatted("%d", m_numPins).str()) == 0;
    }
    if ((m_flags & kHasPads) && item->GetAttribute(0, value)) {
        decided |= kHasPads;
        if (value.Compare("0") == 0) result = false;
    }
    if (m_flags & kSymbolType) {
        // A wrong type settles the item at once, whether or not kAll is set.
        if (!MatchSymbolType(item)) return Inverted(false);
        decided |= kSymbolType;
    }
    // A failed index criterion, or none left undecided, spares the read. With kPinCount and
    // kAttribute, 8 pins wanted and "8" in the index, only kAttribute is open, so the symbol is
    // loaded and judged afresh on both.
    if (!result || (m_flags & kCriteria & ~decided) == 0) return Inverted(result);
    auto* library = dynamic_cast<CSymbolLibrary*>(item->GetLibrary());
    std::unique_ptr<CDesign> symbol(library ? library->Read(item->GetName()) : nullptr);
    // An unreadable symbol is kept, and kInvert does not change that.
    if (!symbol) return true;
    return Match(symbol.get());
}

bool CSymMatchInfo::MatchSymbolType(CBaseDesign* symbol) const {
    return IsMatchingSymbolType() && symbol && IsMatchType(symbol->GetSymbolType());
}

bool CSymMatchInfo::MatchSymbolType(CDesign* symbol) const {
    return IsMatchingSymbolType() && symbol && IsMatchType(symbol->GetSymbolType());
}

bool CSymMatchInfo::MatchSymbolType(CLibraryIterator* item) const {
    // With no type criterion this answers true, whereas the overloads for loaded symbols answer
    // false.
    if (!IsMatchingSymbolType()) return true;
    CString value;
    item->GetAttribute(2, value);
    // An empty type text counts as type 0.
    return IsMatchType(IndexNumber(value));
}
