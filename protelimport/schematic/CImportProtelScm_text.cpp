/*
 * Turns text and names from Protel schematics into what the design holds: overlined text with line
 * breaks, the nets of a bus range, and pin counts for parts. The text tests look at the string
 * alone, while the bus and pin helpers read or change m_Design and its items. A pin count comes
 * from the part's footprint where one is found, and otherwise from the part's own pin names.
 */
#include "protelimport/schematic/CImportProtelScm.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CDesignNameRange.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/ScmItems.h"

#include <cstdlib>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// The toggle is written where the overlined state changes, so "R\D\W" becomes toggle, "RD",
// toggle, "W". endRun closes a run still open at a line break or at the end.
CString CImportProtelScm::ConvertProtelText(const CString& text) {
    const CString toggle(kTextEscapeChar, 2);
    const int n = text.GetLength();
    CString out;
    bool overlined = false;
    auto endRun = [&] {
        if (overlined) out += toggle;
        overlined = false;
    };
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        // Backslashes only mark the character before them.
        if (c == '\\') continue;
        if (c == '~') {
            if (i == n - 1) {
                endRun();
                out += c;
                break;
            }
            if (text[i + 1] == '1') {
                endRun();
                out += "\r\n";
                ++i;
                continue;
            }
        }
        const bool over = i + 1 < n && text[i + 1] == '\\';
        if (over != overlined) {
            out += toggle;
            overlined = over;
        }
        out += c;
    }
    endRun();
    return out;
}

// The first point after the bracket decides: "D[0..7]" passes, "D[0.5..7]" does not.
bool CImportProtelScm::IsBusRangeText(const CString& text) {
    const int open = text.Find('[');
    if (open < 0) return false;
    const int point = text.Find('.', open + 1);
    return point >= 0 && point + 1 < text.GetLength() && text[point + 1] == '.';
}

// One character that is no digit is enough, so "-5" gives true; empty text gives false, which is
// why IsNotNumber tests for it separately.
bool CImportProtelScm::IsAlphanumeric(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (!IsDigit(text[i])) return true;
    return false;
}

bool CImportProtelScm::IsNotNumber(const CString& text) {
    return text.IsEmpty() || IsAlphanumeric(text);
}

void CImportProtelScm::AddBusNetNames(CBus* bus, const CString& text) {
    const int dots = text.Find("..");
    if (!bus || dots < 0) return;
    CNetNameRange range(m_Design);
    // CNetNameRange gets a hyphen in place of the two points: "D[0..7]" goes in as "D[0-7]".
    range.SetString(text.Left(dots) + "-" + text.Mid(dots + 2));
    CScmItems& items = Items();
    for (const CString& name : range.GetNames()) {
        items.AddNetName(name);
        if (!bus->FindNetName(name)) bus->AddNetName(name, -1);
    }
}

int CImportProtelScm::GetFootprintPadCount(const CString& footprint) {
    if (footprint.IsEmpty()) return -1;
    if (CSymbol* symbol = m_Design->FindSymbol(footprint))
        return symbol->GetPadCount() ? symbol->GetPadCount() : symbol->CountPads();
    auto it = m_FootprintCache.find(footprint);
    if (it == m_FootprintCache.end()) {
        CDesign* found = FindLibraryFootprint(footprint);
        if (!found) return -1;
        // The cache owns the design from here on. A footprint that was not found is not noted, so
        // the next call searches again.
        it = m_FootprintCache.emplace(footprint, std::unique_ptr<CDesign>(found)).first;
    }
    return static_cast<int>(it->second->PadNames().size());
}

void CImportProtelScm::SetPartPinCount(CPart* part) {
    if (!part) return;
    POSITION pos = nullptr;
    const CString* footprint = part->FirstFootprintName(pos);
    int count = footprint ? GetFootprintPadCount(*footprint) : -1;
    // A count of 0 from the footprint stands; -1 alone leads to the pin names. The highest leading
    // number counts, not the number of pins: 1, 2 and 14 give 14, "3A" counts as 3 and "A1" is
    // passed over.
    if (count == -1) {
        int highest = 0;
        auto take = [&highest](const CPartPin& pin) {
            const CString& name = pin.GetPcbPin();
            if (name.IsEmpty() || !IsDigit(name[0])) return;
            highest = std::max(highest, std::atoi(name.GetString()));
        };
        if (const CPartBody* body = part->GetBody()) {
            for (const auto& pin : body->Pins()) take(*pin);
            for (int g = 0; g < body->GetGateCount(); ++g)
                for (const CPartPin& pin : body->GetGate(g)->Pins()) take(pin);
        }
        count = highest > 0 ? highest : -1;
    }
    part->SetPinCount(count);
}
