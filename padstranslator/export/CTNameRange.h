#pragma once

#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

// One stem with an optional inclusive range of trailing numbers: "CLK",
// "D7", "D[0:7]". Numbers are printed with at least `width` digits, so an
// item made from zero-padded names (D00 .. D07) stands for exactly those
// names and prints as D[00:07].
class CTNameRangeItem {
public:
    // Empty first text: an item without a number. Otherwise the numbers are
    // the values of the leading digits of the texts, and the width the
    // digit count of a text with a leading zero (1 without one).
    CTNameRangeItem(const CString& stem, const CString& firstText, const CString& lastText);
    virtual ~CTNameRangeItem() = default;

    int GetFirst() const { return m_first; }
    void SetFirst(int first) { m_first = first; }
    int GetLast() const { return m_last; }
    void SetLast(int last) { m_last = last; }
    int GetWidth() const { return m_width; }
    const CString& GetStem() const { return m_stem; }

    void Restart() { m_current = m_first; }
    // The next name; false, with the name empty, when none is left.
    bool NextName(CString& name);
    bool RestartAndNext(CString& name);
    // Whether the item stands for the name (stems without regard to case).
    bool Contains(const CString& name) const;
    // Whether a number written with that many digits is one of this item's
    // spellings: the width decides the digit count.
    bool TakesDigits(int number, int digits) const;
    CString Text() const;

private:
    int m_width = 1;
    int m_first = -1;
    int m_current = -1;
    CString m_stem;
    int m_last = -1;
};

// A comma-separated set of names that share stems and differ by a trailing
// number, such as the nets of a bus: "D[0:7],CLK" stands for D0 to D7 and
// CLK. Names added one by one are merged into ranges where they extend one.
class CTNameRange {
public:
    explicit CTNameRange(const CString& text = CString());
    virtual ~CTNameRange() = default;
    CTNameRange(const CTNameRange&) = delete;
    CTNameRange& operator=(const CTNameRange&) = delete;

    bool Parse();
    bool IsParsed() const { return m_parsed; }
    void AddItem(const CString& stem, const CString& firstText, const CString& lastText);
    void AddPlainName(const CString& name);
    void AddName(const CString& name);
    void AddRangeText(const CString& text);
    // Every name, item by item; the end is an empty name (and false).
    bool FirstName(CString& name, int& position);
    bool NextName(CString& name, int& position);
    CString CompactText() const;
    int CountItems() const { return static_cast<int>(m_items.size()); }

    // The name without its trailing digits, their value and their count;
    // -1 and 0 for a name without trailing digits.
    static void SplitTrailingNumber(const CString& name, CString& stem, int& number, int& digits);
    // The stem and the number with at least width digits, zero-filled.
    static CString FormatNumbered(const CString& stem, int number, int width);

private:
    std::vector<std::unique_ptr<CTNameRangeItem>> m_items;
    CString m_sourceText;
    bool m_parsed = false;
};
