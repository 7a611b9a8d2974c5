#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <utility>
#include <vector>

struct CRuntimeClass;

// The display settings of a layer, a layer span or a whole design: a
// visibility word per item class and category (0, 1 and 2), the owner's own
// (general) word, and visible flags by colour index. Words not set read 0:
// shown and pickable.
//
// Threads: like the rest of the data model, one thread at a time.
class CColourSet {
public:
    // Bits of a visibility word.
    static constexpr DWORD kHidden = 0x1000000;
    static constexpr DWORD kPickLocked = 0x2000000;
    static constexpr DWORD kNotPickable = 0x4000000;
    static constexpr DWORD kSetFlag = 0x20000000;

    // The flag is the host's (whether an inherited word is wanted) and is
    // not looked at.
    DWORD GetVisibility(const CRuntimeClass* itemClass, int category, bool inherited = false) const;
    void SetVisibility(const CRuntimeClass* itemClass, DWORD word, int category);

    DWORD GetGeneralVisibility() const { return m_general; }
    void SetGeneralVisibility(DWORD word) { m_general = word; }

    bool IsVisible(int colourIndex) const;
    void SetVisible(int colourIndex, bool visible);

private:
    struct Entry {
        const CRuntimeClass* itemClass;
        int category;
        DWORD word;
    };
    // A short list, looked up by class and category (never ordered by
    // address).
    std::vector<Entry> m_entries;
    DWORD m_general = 0;
    std::vector<int> m_hiddenIndices;

public:
    // Words by colour type (a design's colour set: 0 the sheet's background,
    // 1 its selection) and by attribute name (the texts of that attribute;
    // names compared without regard to case), 0 where not set. The lists
    // keep the order in which each type or name was first set.
    DWORD GetVisibility(int colourType) const;
    void SetVisibility(int colourType, DWORD word);
    DWORD GetVisibility(const CString& attributeName) const;
    void SetVisibility(const CString& attributeName, DWORD word);
    const std::vector<std::pair<int, DWORD>>& GetColourTypeWords() const { return m_typeWords; }
    const std::vector<std::pair<CString, DWORD>>& GetAttributeWords() const { return m_attributeWords; }
    // The words set by item class (category and word per class record).
    struct ClassWord {
        const CRuntimeClass* itemClass;
        int category;
        DWORD word;
    };
    std::vector<ClassWord> GetClassWords() const;

private:
    std::vector<std::pair<int, DWORD>> m_typeWords;
    std::vector<std::pair<CString, DWORD>> m_attributeWords;
};
