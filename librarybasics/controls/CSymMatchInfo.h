#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "librarybasics/controls/CPartMatchInfo.h"

class CBaseDesign;
class CDesign;
class CSymbolLibrary;

// The filter of the symbol selection controls: pad count, pads at all,
// symbol type, a named attribute and a callback of the host. A symbol is
// judged from a library's item index, from a library and a name, or
// loaded: as a design read from a library (CDesign) or as a symbol of a
// design (CSymbol, a CBaseDesign).
class CADDLESTONE_API CSymMatchInfo {
public:
    using Callback = bool (*)(const CString& name, CDesign* symbol, int data);

    CSymMatchInfo() = default;

    void SetNameFilter(const CString& filter) { m_nameFilter.SetPattern(filter); }
    bool Match(CBaseDesign* symbol) const;
    bool Match(CDesign* symbol) const;
    // From the library's index alone. When a requested criterion was judged
    // and none held, the result is false (inverted by 0x2), as for a loaded
    // symbol; when none could be judged here (a lone attribute, callback or
    // type criterion, for which the symbol is not read) it is true.
    bool Match(CSymbolLibrary* library, const CString& name) const;
    bool Match(CLibraryIterator* item) const;
    bool MatchSymbolType(CBaseDesign* symbol) const;
    bool MatchSymbolType(CDesign* symbol) const;
    bool MatchSymbolType(CLibraryIterator* item) const;
    bool IsMatchingSymbolType() const { return (m_flags & MatchFlags::kSymbolType) != 0; }
    void Check() {}

    int m_flags = 0;
    CString m_attributeName;
    CString m_attributeValue;
    Callback m_callback = nullptr;
    int m_callbackData = 0;
    int m_numPins = 0;
    int m_symbolType = 0;
    int m_symbolType2 = -2;
    CWildcard m_nameFilter;

private:
    // What the full judgement reads of a loaded symbol.
    struct Facts {
        const CString* name = nullptr; // null: no name test
        int pads = 0;
        int type = 0;
        bool attribute = false;
        CString callbackName;
        CDesign* callbackSymbol = nullptr;
    };
    bool MatchFacts(const Facts& facts) const;
    bool IsMatchType(int type) const { return type == m_symbolType || type == m_symbolType2; }
    bool CheckMatchCount(int found) const;
    bool AttributeHolds(bool present, const CString& value) const;
    bool MatchCallback(const CString& name, CDesign* symbol) const;
    bool Inverted(bool result) const { return (m_flags & MatchFlags::kInvert) ? !result : result; }
};
