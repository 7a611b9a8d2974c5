#include "platform/wistram/CNameRange.h"

#include <string>

namespace {

// Runs longer than this are refused as runs: a typing slip such as
// "R1-R1000000000" must not fill memory.
constexpr long long kMaxRun = 100000;

struct Run {
    CString stem;
    long long first = 0;
    long long last = 0;
    int digits = 0;
};

bool ParseRun(const CString& item, Run& run) {
    int dash = item.Find('-');
    if (dash <= 0 || dash == item.GetLength() - 1) return false;
    CString from = item.Left(dash);
    CString to = item.Mid(dash + 1);
    from.Trim();
    to.Trim();
    CString toStem;
    long long toNumber = 0;
    int toDigits = 0;
    if (!CNameRange::SplitName(from, run.stem, run.first, run.digits)) return false;
    if (!CNameRange::SplitName(to, toStem, toNumber, toDigits)) return false;
    if (!toStem.IsEmpty() && toStem.CompareNoCase(run.stem) != 0) return false;
    if (toNumber < run.first || toNumber - run.first >= kMaxRun) return false;
    run.last = toNumber;
    return true;
}

CString NameOf(const CString& stem, long long number, int digits) {
    CString text = CString::Formatted("%lld", number);
    while (text.GetLength() < digits) text.Insert(0, "0");
    return stem + text;
}

template <typename Visit>
void ForEachItem(const CString& text, Visit visit) {
    int start = 0;
    while (start <= text.GetLength()) {
        int comma = text.Find(',', start);
        int end = comma < 0 ? text.GetLength() : comma;
        CString item = text.Mid(start, end - start);
        item.Trim();
        if (!item.IsEmpty()) visit(item);
        if (comma < 0) break;
        start = comma + 1;
    }
}

} // namespace

bool CNameRange::SplitName(const CString& name, CString& stem, long long& number, int& digits) {
    int end = name.GetLength();
    int first = end;
    while (first > 0 && name[first - 1] >= '0' && name[first - 1] <= '9') --first;
    digits = end - first;
    if (digits == 0 || digits > 15) return false;
    stem = name.Left(first);
    number = std::stoll(name.Mid(first).str());
    return true;
}

void CNameRange::SetString(const CString& text) {
    m_names.clear();
    ForEachItem(text, [this](const CString& item) {
        Run run;
        if (!ParseRun(item, run)) {
            m_names.push_back(item);
            return;
        }
        for (long long n = run.first; n <= run.last; ++n) m_names.push_back(NameOf(run.stem, n, run.digits));
    });
}

void CNameRange::Add(const CString& name) {
    m_names.push_back(name);
}

CString CNameRange::GetString() const {
    CString text;
    std::size_t i = 0;
    while (i < m_names.size()) {
        CString stem;
        long long number = 0;
        int digits = 0;
        std::size_t j = i + 1;
        if (SplitName(m_names[i], stem, number, digits)) {
            // Extend the run while the next name is the next number of the stem.
            for (; j < m_names.size(); ++j) {
                CString nextStem;
                long long next = 0;
                int nextDigits = 0;
                if (!SplitName(m_names[j], nextStem, next, nextDigits) || nextStem != stem ||
                    next != number + static_cast<long long>(j - i) || nextDigits != digits)
                    break;
            }
        }
        if (!text.IsEmpty()) text += ",";
        if (j - i >= 3) {
            text += m_names[i] + "-" + m_names[j - 1];
            i = j;
        } else {
            text += m_names[i];
            ++i;
        }
    }
    return text;
}

bool CNameRange::IsRangeText(const CString& text) {
    bool range = false;
    int items = 0;
    ForEachItem(text, [&](const CString& item) {
        ++items;
        Run run;
        if (ParseRun(item, run)) range = true;
    });
    return range || items > 1;
}
