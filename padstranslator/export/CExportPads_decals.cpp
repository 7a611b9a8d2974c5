// Part decals and the part decal library (.d).

#include "padstranslator/export/CExportPads.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>

namespace {

// The pads a decal writes, by number: pads without a usable number are
// numbered on from the highest, and of two pads sharing a number the later
// one is written.
std::map<int, CFreePad*> NumberPads(CSymbol& symbol) {
    int highest = -1;
    for (int i = 0; i < symbol.CountPads(); ++i) highest = std::max(highest, symbol.GetPad(i)->GetNumber());
    // Numbers go on from 1 even when every number is below it.
    int next = std::max(highest, 0);
    std::map<int, CFreePad*> byNumber;
    for (int i = 0; i < symbol.CountPads(); ++i) {
        CFreePad* pad = symbol.GetPad(i);
        // Past the largest number there is none left to give.
        if (pad->GetNumber() < 1 && next < INT_MAX) pad->SetNumber(++next);
        if (pad->GetNumber() >= 1) byNumber[pad->GetNumber()] = pad;
    }
    return byNumber;
}

// How the written pads share pad stacks: one default stack (pin text "0")
// for the most used style when no pad is rotated, else one per pad.
struct StackPlan {
    const CPadStyle* defaultStyle = nullptr;
    int count = 0;
};

StackPlan PlanStacks(const std::map<int, CFreePad*>& pads) {
    std::vector<std::pair<const CPadStyle*, int>> uses; // in the order first met
    bool rotated = false;
    for (const auto& [number, pad] : pads) {
        auto it = std::find_if(uses.begin(), uses.end(), [&](const auto& u) { return u.first == pad->GetStyle(); });
        if (it == uses.end()) uses.emplace_back(pad->GetStyle(), 1);
        else ++it->second;
        rotated = rotated || pad->GetAngle().Value() != 0;
    }
    StackPlan plan;
    plan.count = static_cast<int>(pads.size());
    if (rotated || uses.empty()) return plan;
    auto most = uses.begin();
    for (auto it = uses.begin(); it != uses.end(); ++it)
        if (it->second > most->second) most = it;
    plan.defaultStyle = most->first;
    plan.count = plan.count - most->second + 1;
    return plan;
}

} // namespace

void CExportPads::WritePartDecal(CSymbol& symbol) {
    const std::map<int, CFreePad*> pads = NumberPads(symbol);
    const StackPlan stacks = PlanStacks(pads);
    const CPoint& origin = symbol.GetOrigin();

    m_writer->WriteToken(symbol.GetName(), true);
    WriteDecalHead(symbol, static_cast<int>(pads.size()), stacks.count);
    WriteDecalDrawing(symbol);
    for (const auto& [number, pad] : pads) WriteTerminal(*pad, origin);
    bool defaultWritten = false;
    char pinText[16];
    for (const auto& [number, pad] : pads) {
        const CPadStyle* style = pad->GetStyle();
        if (!style) continue;
        if (style == stacks.defaultStyle) {
            if (defaultWritten) continue;
            WritePadStack(*style, false, "0", CAngle());
            defaultWritten = true;
        } else {
            const int n = std::snprintf(pinText, sizeof pinText, "%d", number);
            WritePadStack(*style, false, std::string_view(pinText, static_cast<std::size_t>(n)), pad->GetAngle());
        }
    }
    m_writer->EndLine();
}

void CExportPads::WriteDecalHead(const CSymbol& symbol, int terminals, int stacks) {
    const CPoint& origin = symbol.GetOrigin();
    const bool metric =
        m_exportType == ExportPcbDesign && m_design && m_design->GetUnitName().CompareNoCase("mm") == 0;
    m_writer->WriteToken(metric ? "M" : "I");
    WritePoint(origin);
    if (const CValuePosition* label = symbol.FindValuePosition(1, false)) {
        WritePoint(label->GetPosition() - origin);
        WriteInt(label->GetAngle().Value() / 100000);
    } else {
        WritePoint(CPoint(0, 0));
        WriteInt(0);
    }
    WriteInt(CountDrawingPieces(symbol));
    WriteInt(terminals);
    WriteInt(stacks);
    WriteInt(CountTextItems(symbol));
    m_writer->EndLine();
}

void CExportPads::WriteDecalDrawing(const CSymbol& symbol) {
    const CPoint& origin = symbol.GetOrigin();
    for (int i = 0; i < symbol.CountCoppers(); ++i) {
        const CFreeCopper& copper = *symbol.GetCopper(i);
        if (copper.GetShape().CountSegments() == 0) continue;
        WriteDrawingPiece(copper.GetShape(), copper.GetLineStyle(), copper.GetLayer(), origin, copper.IsFilled(), {});
    }
    for (int i = 0; i < symbol.CountTexts(); ++i) WriteTextItem(*symbol.GetText(i), origin);
}

std::map<int, CFreePad*> CExportPads::NumberedPads(CSymbol& symbol) {
    return NumberPads(symbol);
}

bool CExportPads::WriteDecalLibrary() {
    return WriteSymbolLibrary(false);
}
