/*
 * Turns a comma-separated list such as "D[0:7],CLK" into items of a stem and an inclusive number
 * range, and lists or prints them again. Parse cuts the text into items; AddName takes one name at
 * a time and grows or joins the items it touches. A negative first number marks an item without a
 * number, and the width decides how numbers are spelled. Listing keeps its state in two places,
 * the caller's position and the current number inside the items, so it has to begin with
 * FirstName, and two listings of one range disturb each other.
 */
#include "padstranslator/export/CTNameRange.h"

#include <cstdlib>
#include <limits>

namespace {

// The value of the leading digits of a text; values beyond int stop there.
int LeadingValue(const CString& text) {
    // The limit is tested after every digit, so the long long itself cannot overflow:
    // "99999999999" stops at 2147483647. A text that does not begin with a digit gives 0.
    long long value = 0;
    for (char ch : text.str()) {
        if (ch < '0' || ch > '9') break;
        value = value * 10 + (ch - '0');
        if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

int DigitCount(int number) {
    int digits = 1;
    for (; number >= 10; number /= 10) ++digits;
    return digits;
}

// The width a number text asks for: its digit count when it has a leading
// zero, else 1 (the number prints as it is).
int WidthOfText(const CString& text) {
    // "007" gives 3, while "10" and a lone "0" give 1.
    int digits = 0;
    while (digits < text.GetLength() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    return digits > 1 && text[0] == '0' ? digits : 1;
}

} // namespace

CTNameRangeItem::CTNameRangeItem(const CString& stem, const CString& firstText, const CString& lastText)
    : m_stem(stem) {
    // First, last and current all stay at -1, which lets NextName hand out the bare stem once
    // before the current number passes the last.
    if (firstText.IsEmpty()) return;
    m_first = LeadingValue(firstText);
    m_last = LeadingValue(lastText);
    m_current = m_first;
    // The wider text wins, so "D[08:10]" gets width 2 and lists D08, D09, D10.
    m_width = std::max(WidthOfText(firstText), WidthOfText(lastText));
}

bool CTNameRangeItem::NextName(CString& name) {
    name.Empty();
    if (m_current > m_last) return false;
    if (m_first < 0) {
        name = m_stem;
    } else {
        name = CTNameRange::FormatNumbered(m_stem, m_current, m_width);
        name.TrimRight(" ");
    }
    ++m_current;
    return true;
}

bool CTNameRangeItem::RestartAndNext(CString& name) {
    Restart();
    return NextName(name);
}

// Padding fills up to the width and longer numbers keep their own digits: at width 2, 7 must be
// written with two digits and 100 with three; at width 1, "07" does not fit.
bool CTNameRangeItem::TakesDigits(int number, int digits) const {
    return digits == std::max(m_width, DigitCount(number));
}

bool CTNameRangeItem::Contains(const CString& name) const {
    CString stem;
    int number = 0, digits = 0;
    CTNameRange::SplitTrailingNumber(name, stem, number, digits);
    if (stem.CompareNoCase(m_stem) != 0) return false;
    if (m_first < 0) return number < 0;
    return number >= m_first && number <= m_last && TakesDigits(number, digits);
}

CString CTNameRangeItem::Text() const {
    if (m_first < 0) return m_stem;
    if (m_first == m_last) return CTNameRange::FormatNumbered(m_stem, m_first, m_width);
    return m_stem + "[" + CTNameRange::FormatNumbered(CString(), m_first, m_width) + ":" +
           CTNameRange::FormatNumbered(CString(), m_last, m_width) + "]";
}

CTNameRange::CTNameRange(const CString& text) : m_sourceText(text) {
    Parse();
}

// "A1B07" gives "A1B", 7 and 2: digits inside the name stay in the stem.
void CTNameRange::SplitTrailingNumber(const CString& name, CString& stem, int& number, int& digits) {
    int start = name.GetLength();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    digits = name.GetLength() - start;
    if (digits == 0) {
        stem = name;
        number = -1;
        return;
    }
    stem = name.Left(start);
    number = LeadingValue(name.Mid(start));
}

CString CTNameRange::FormatNumbered(const CString& stem, int number, int width) {
    // The width is a number, never a text of the design.
    return stem + CString::Formatted("%0*d", std::max(width, 1), number);
}

bool CTNameRange::Parse() {
    m_items.clear();
    const CString& text = m_sourceText;
    int start = 0;
    while (start <= text.GetLength()) {
        int comma = text.Find(',', start);
        const bool last = comma < 0;
        if (last) comma = text.GetLength();
        CString piece = text.Mid(start, comma - start);
        start = comma + 1;
        // An empty text or a trailing comma leaves one empty last piece, which must not become an
        // item.
        if (last && piece.IsEmpty()) break;
        piece.Trim();
        const int open = piece.Find('['), close = piece.Find(']'), colon = piece.Find(':');
        // The bracket form needs a stem before "[", so "[0:7]" is taken as a plain name.
        if (open >= 1 && close >= 0 && colon >= 0 && open < colon && colon < close) {
            CString first = piece.Mid(open + 1, colon - open - 1);
            CString lastText = piece.Mid(colon + 1, close - colon - 1);
            AddItem(piece.Left(open), first.Trim(), lastText.Trim());
        } else {
            AddPlainName(piece);
        }
        if (last) break;
    }
    m_parsed = true;
    return m_parsed;
}

void CTNameRange::AddItem(const CString& stem, const CString& firstText, const CString& lastText) {
    m_items.push_back(std::make_unique<CTNameRangeItem>(stem, firstText, lastText));
}

void CTNameRange::AddPlainName(const CString& name) {
    CString stem;
    int number = 0, digits = 0;
    SplitTrailingNumber(name, stem, number, digits);
    if (number < 0) {
        AddItem(name, CString(), CString());
        return;
    }
    // The digits as written keep the name's zero padding.
    const CString numberText = name.Mid(name.GetLength() - digits);
    AddItem(stem, numberText, numberText);
}

void CTNameRange::AddName(const CString& name) {
    CString stem;
    int number = 0, digits = 0;
    SplitTrailingNumber(name, stem, number, digits);
    // A name the range stands for already is not added again, with or
    // without a number.
    for (const auto& item : m_items)
        if (item->Contains(name)) return;
    if (number >= 0) {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            CTNameRangeItem& item = *m_items[i];
            // The number must also be spelled the item's way: "D07" does not extend D[0:6], as the
            // range would then list it as D7.
            if (item.GetFirst() < 0 || item.GetStem().CompareNoCase(stem) != 0 || !item.TakesDigits(number, digits))
                continue;
            // Items of different widths stay apart, since joining them could respell the names of
            // one.
            auto sameKind = [&](const CTNameRangeItem& other) {
                return &other != &item && other.GetFirst() >= 0 && other.GetStem().CompareNoCase(stem) == 0 &&
                       other.GetWidth() == item.GetWidth();
            };
            if (number < std::numeric_limits<int>::max() && item.GetFirst() == number + 1) {
                item.SetFirst(number);
                for (std::size_t j = 0; j < m_items.size(); ++j)
                    if (sameKind(*m_items[j]) && m_items[j]->GetLast() + 1 == item.GetFirst()) {
                        item.SetFirst(m_items[j]->GetFirst());
                        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(j));
                        break;
                    }
                return;
            }
            if (item.GetLast() < std::numeric_limits<int>::max() && number == item.GetLast() + 1) {
                item.SetLast(number);
                // The new number may have closed a gap: with D[0:3] and D5, adding D4 gives D[0:4]
                // and then D[0:5]. Erasing the other entry leaves the item reference valid,
                // because the vector holds pointers; the indices do shift, hence the immediate
                // break and return.
                for (std::size_t j = 0; j < m_items.size(); ++j)
                    if (sameKind(*m_items[j]) && m_items[j]->GetFirst() == item.GetLast() + 1) {
                        item.SetLast(m_items[j]->GetLast());
                        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(j));
                        break;
                    }
                return;
            }
        }
    }
    AddPlainName(name);
}

// Goes through AddName name by name, so overlaps vanish: adding "D[2:5]" to D[0:3] gives D[0:5].
void CTNameRange::AddRangeText(const CString& text) {
    CTNameRange other(text);
    CString name;
    int position = 0;
    for (bool more = other.FirstName(name, position); more; more = other.NextName(name, position)) AddName(name);
}

bool CTNameRange::FirstName(CString& name, int& position) {
    // Clears what an unfinished earlier listing left in the items.
    for (auto& item : m_items) item->Restart();
    position = 0;
    return NextName(name, position);
}

bool CTNameRange::NextName(CString& name, int& position) {
    name.Empty();
    while (position < static_cast<int>(m_items.size())) {
        if (m_items[static_cast<std::size_t>(position)]->NextName(name)) return true;
        ++position;
        if (position < static_cast<int>(m_items.size())) m_items[static_cast<std::size_t>(position)]->Restart();
    }
    return false;
}

CString CTNameRange::CompactText() const {
    CString text;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (i > 0) text += ",";
        text += m_items[i]->Text();
    }
    return text;
}
