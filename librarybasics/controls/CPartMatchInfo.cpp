/*
 * Decides whether a part passes the name filter and the criteria in m_flags, using the cheapest
 * source that can tell. The iterator version asks the library index first, loads the part only for
 * criteria the index leaves open, and passes the settled bits on as decided. The library version
 * loads the part unless the pin count is the sole criterion. A loaded part goes to the CPart
 * version, which tests the bits still open.
 */
#include "librarybasics/controls/CPartMatchInfo.h"

#include "platform/corlow/CPart.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CLibraryIndex.h"

#include <bit>
#include <memory>

using namespace MatchFlags;

namespace {
// A part marked for both sides, or for neither, is not an "only" part of either kind and so meets
// kBoth.
bool IsScmOnlyPart(const CPart& part) { return part.IsScmOnly() && !part.IsPcbOnly(); }
bool IsPcbOnlyPart(const CPart& part) { return part.IsPcbOnly() && !part.IsScmOnly(); }
bool PinFlagSet(const CPart& part) { return part.HasPinRecord() && part.GetPinFlag() != 0; }
} // namespace

int CPartMatchInfo::CountBits(int value) { return value < 0 ? 0 : std::popcount(static_cast<unsigned>(value)); }

bool CPartMatchInfo::MatchAttribute(CPart* part) const {
    const CAttribute* attribute = part->FindAttribute(m_attributeName);
    if (!attribute) return false;
    return m_attributeValue.IsEmpty() || attribute->GetValue().CompareNoCase(m_attributeValue.str()) == 0;
}

bool CPartMatchInfo::Match(CPart* part, int decided) const {
    if (!part) return false;
    // A name mismatch returns a plain false; kInvert reverses the criteria only.
    if (decided == 0 && m_nameFilter.IsValidWildcard() && !m_nameFilter.Match(part->GetName())) return false;
    if (m_flags == 0) return true;
    const int requested = m_flags & ~decided;
    int found = 0;
    auto test = [&](int bit, bool holds) {
        if ((requested & bit) && holds) found |= bit;
    };
    test(kPinCount, part->GetPinCount() == m_numPins);
    test(kScmOnly, IsScmOnlyPart(*part));
    test(kPcbOnly, IsPcbOnlyPart(*part));
    test(kBoth, !IsScmOnlyPart(*part) && !IsPcbOnlyPart(*part));
    test(kFlagSet, PinFlagSet(*part));
    if (requested & kAttribute) test(kAttribute, MatchAttribute(part));
    test(kNotPcbOnly, !IsPcbOnlyPart(*part));
    test(kNotScmOnly, !IsScmOnlyPart(*part));
    test(kFlagClear, !PinFlagSet(*part));
    bool result = found != 0;
    // With kPinCount and kScmOnly requested (0x30) and just the pin count right, the counts are 2
    // and 1, so kAll fails.
    if (result && (m_flags & kAll)) result = CountBits(requested & kCriteria) == CountBits(found);
    return Inverted(result);
}

bool CPartMatchInfo::Match(CLibraryIterator* item) const {
    if (!item || !item->GetItem()) return false;
    if (m_nameFilter.IsValidWildcard() && !m_nameFilter.Match(item->GetName())) return false;
    if (m_flags == 0) return true;
    int decided = 0;
    CString value;
    // Each check: false once the index shows the criterion fails.
    auto failed = [&]() -> bool {
        if (m_flags & kPinCount)
            if (item->GetAttribute(1, value)) {
                // Settled only if the index has the value; otherwise the loaded part is asked.
                decided |= kPinCount;
                if (value.Compare(CString::Formatted("%d", m_numPins).str()) != 0) return true;
            }
        if (m_flags & kFlagSet)
            if (item->GetAttribute(2, value)) {
                decided |= kFlagSet;
                if (value.Compare("c") != 0) return true;
            }
        if (m_flags & kFlagClear) {
            // Settled either way, as a missing value counts as clear.
            decided |= kFlagClear;
            if (item->GetAttribute(2, value) && value.Compare("c") == 0) return true;
        }
        // The part's kind in attribute 3: "s", "p" or empty.
        struct KindCheck {
            int bit;
            const char* accepted[2];
        };
        // Kind "s" passes kScmOnly and kNotPcbOnly and fails the other three.
        static const KindCheck kKindChecks[] = {
            {kScmOnly, {"s", nullptr}}, {kNotPcbOnly, {"", "s"}}, {kPcbOnly, {"p", nullptr}},
            {kNotScmOnly, {"", "p"}},   {kBoth, {"", nullptr}},
        };
        for (const KindCheck& check : kKindChecks) {
            if (!(m_flags & check.bit)) continue;
            decided |= check.bit;
            // Without attribute 3 the criterion counts as met and is not tested on the loaded
            // part.
            if (!item->GetAttribute(3, value)) continue;
            bool ok = false;
            for (const char* accepted : check.accepted) ok = ok || (accepted && value.Compare(accepted) == 0);
            if (!ok) return true;
        }
        if (m_flags & kAttribute) {
            const int attribute = item->GetIndex().FindAttribute(m_attributeName);
            // A negative number means the index does not carry this attribute, which leaves the
            // criterion to the loaded part.
            if (attribute >= 0) {
                decided |= kAttribute;
                if (!item->GetAttribute(attribute, value) || value.CompareNoCase(m_attributeValue.str()) != 0) return true;
            }
        }
        return false;
    };
    if (failed()) return Inverted(false);
    // With flags 0x210 and an index that has the pin count but not the attribute, decided is 0x10
    // and the remaining 0x200 loads the part.
    if ((m_flags & kCriteria & ~decided) != 0) {
        auto* library = dynamic_cast<CPartLibrary*>(item->GetLibrary());
        std::unique_ptr<CPart> part(library ? library->Read(item->GetName(), false) : nullptr);
        // kInvert is not applied here: an unreadable part passes either way.
        if (!part) return true;
        return Match(part.get(), decided);
    }
    return Inverted(true);
}

bool CPartMatchInfo::Match(CPartLibrary* library, const CString& name) const {
    if (m_nameFilter.IsValidWildcard() && !m_nameFilter.Match(name)) return false;
    if (m_flags == 0) return true;
    if (!library) return true;
    // The kCriteria mask drops kInvert and kAll, so this shortcut, which loads no part, serves
    // inverted pin filters too.
    if ((m_flags & kCriteria) == kPinCount) return Inverted(library->ReadPinCount(name) == m_numPins);
    std::unique_ptr<CPart> part(library->Read(name, false));
    if (!part) return true;
    return Match(part.get(), 0);
}
