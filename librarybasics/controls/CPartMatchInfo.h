#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/mfc/CString.h"
#include "platform/wistram/CWildcard.h"

class CLibraryIterator;
class CPart;
class CPartLibrary;

// Criteria and behaviour bits of the part and symbol filters.
namespace MatchFlags {
inline constexpr int kInvert = 0x2;      // inverts the result of the criteria
inline constexpr int kAll = 0x4;         // every requested criterion must hold
inline constexpr int kCriteria = 0xFFFF0;
inline constexpr int kPinCount = 0x10;
inline constexpr int kScmOnly = 0x20;
inline constexpr int kPcbOnly = 0x40;
inline constexpr int kBoth = 0x80;
inline constexpr int kFlagSet = 0x100;
inline constexpr int kAttribute = 0x200;
inline constexpr int kCallback = 0x400;
inline constexpr int kNotPcbOnly = 0x800;
inline constexpr int kNotScmOnly = 0x1000;
inline constexpr int kFlagClear = 0x2000;
inline constexpr int kHasPads = 0x4000;
inline constexpr int kSymbolType = 0x8000;
} // namespace MatchFlags

// The filter of the part selection controls. The host sets the public
// fields; a part is judged from a library's item index (what the index
// decides is required whatever bit 0x4 says; the rest from the loaded part),
// from a library and a name, or loaded. A part that cannot be read counts
// as matching.
class CADDLESTONE_API CPartMatchInfo {
public:
    CPartMatchInfo() = default;

    void SetNameFilter(const CString& filter) { m_nameFilter.SetPattern(filter); }
    // decided: criteria bits already judged (from the index); 0 also runs
    // the name test.
    bool Match(CPart* part, int decided) const;
    bool Match(CPartLibrary* library, const CString& name) const;
    bool Match(CLibraryIterator* item) const;
    void Check() {}

    int m_flags = 0;
    CString m_attributeName;
    CString m_attributeValue;
    int m_numPins = 0;
    CWildcard m_nameFilter;

private:
    static int CountBits(int value);
    bool MatchAttribute(CPart* part) const;
    bool Inverted(bool result) const { return (m_flags & MatchFlags::kInvert) ? !result : result; }
};
