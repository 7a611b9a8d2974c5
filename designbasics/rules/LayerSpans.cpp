/*
 * Picks the layer span for a via between two layers and finds the stack of vias that a via belongs
 * to. The choice starts from the smallest ordinary span; where some net styles entry forbids vias,
 * blind and buried spans are first checked against the table for the net class and point.
 * Composite spans named by matching entries can then replace that result. The stack search goes
 * the other way, from a placed via through zero-length connections to its neighbours, and shares
 * one workspace slot for its marks. Both public stack functions run the same search, with or
 * without marks.
 */
#include "designbasics/rules/LayerSpans.h"

#include "designbasics/rules/NetStyles.h"
#include "designbasics/rules/RuleAreas.h"
#include "platform/corlow/CPcbItems.h"

#include <climits>
#include <vector>

using namespace rules_detail;

namespace {

// Whether the entry speaks for the net class (an entry of every class, no
// class given, or the same id) and the span.
bool TakesPart(const CNetStyles& e, const CString& name, int id, const CLayerSpan* span) {
    // An id of -1 on either side leaves the id open, so an entry for id 5 also speaks for a class
    // given as -1. The name and the span must still match.
    return (e.netClassId == -1 || id == -1 || e.netClassId == id) && e.MatchNetClassName(name) && e.MatchSpan(span);
}

// Whether the net class may use vias of the span at the point: the first
// entry that speaks for it decides; an area entry only where an area of
// its name holds the point.
bool ViasAllowed(CDesign* design, const CNetClass* netClass, const CLayerSpan* span, const CPoint* point) {
    const CString name = NetClassName(netClass);
    const int id = NetClassId(netClass);
    const CNetStylesTable& table = design->NetStyles();
    POSITION pos = nullptr;
    for (CNetStyles* e = table.FirstNetStyles(pos); e; e = table.NextNetStyles(pos)) {
        if (!TakesPart(*e, name, id, span)) continue;
        // An entry with no via styles that allows vias says nothing about them. It is skipped, so
        // that a later entry which does speak about vias can still decide.
        if (!e->viaStyle && e->netViaStyles.empty() && e->viasAllowed) continue;
        if (e->IsGeneral()) return e->viasAllowed;
        if (point && NamedAreaHoldsPoint(design, e->areaName, span, *point)) return e->viasAllowed;
    }
    return true;
}

bool AnyViasForbidden(CDesign* design) {
    const CNetStylesTable& table = design->NetStyles();
    POSITION pos = nullptr;
    for (CNetStyles* e = table.FirstNetStyles(pos); e; e = table.NextNetStyles(pos))
        if (!e->viasAllowed) return true;
    return false;
}

bool IsPartialSpan(const CLayerSpan* span) {
    return span->IsBlindHoleSpan() || span->IsBuriedHoleSpan();
}

// Each segment has to end where the track starts, so a track that leaves the point and comes back
// is not zero-length.
bool IsZeroLength(const CTrack* t) {
    if (t->shape.IsEmpty()) return true;
    POSITION pos = nullptr;
    const CPoint start = t->shape.StartPoint();
    for (const CSegment* s = t->shape.FirstSegment(pos); s; s = t->shape.NextSegment(pos))
        if (s->End() != start) return false;
    return true;
}

// A step of a stack from one via to a via of the member span through a
// zero-length connection; null when there is none.
CVia* StepTo(CVia* via, const CLayerSpan* member, int slot, bool skipConnections) {
    for (CTrack* t : NodeTracks(*via)) {
        CConnectPoint* other = t->start == via ? t->end : t->start;
        auto* next = dynamic_cast<CVia*>(other);
        if (!next || next->GetLayerSpan() != member || !IsZeroLength(t)) continue;
        // Vias reached by a step get the value 0, while FindStack gives the starting via 1, so the
        // marks also tell where the search began.
        if (slot != -1) {
            next->Workspace().SetValue(slot, 0, false);
            if (!skipConnections) t->Workspace().SetValue(slot, 0, false);
        }
        return next;
    }
    return nullptr;
}

// The items are gathered before the first one is reset, so the walk over the slot is finished when
// its marks start to change.
void ClearSlot(int slot) {
    std::vector<CDesignItem*> marked;
    POSITION pos = nullptr;
    for (CDesignItem* item = CWorkspace::First(slot, pos); item; item = CWorkspace::Next(slot, pos)) marked.push_back(item);
    for (CDesignItem* item : marked) item->Workspace().Reset(slot);
}

// The stack search; marks in *slot when a slot is given.
CLayerSpan* FindStack(CDesign* design, CVia* via, int* slot, bool skipConnections) {
    if (slot) *slot = -1;
    if (!design || !via || !design->HasPcbItems()) return nullptr;
    CPcbItems& items = design->PcbItems();
    CLayerSpan* span = via->GetLayerSpan();
    if (!span || span == items.GetThroughHoleSpan() || span->IsThroughHoleSpan()) return nullptr;
    // A span can be a member of several composites, so a failed stack does not end the search.
    // Each candidate starts again from the given via.
    for (const auto& c : items.Spans()) {
        CLayerSpan* composite = c.get();
        if (!composite->IsComposite() || !composite->ContainsLayerSpan(span)) continue;
        const std::vector<CLayerSpan*>& members = composite->members;
        std::size_t at = 0;
        while (at < members.size() && members[at] != span) ++at;
        if (at == members.size()) continue;
        // The slot is allocated at the first composite that has the span as a member and is reused
        // for later ones.
        const int mark = slot ? (*slot == -1 ? (*slot = CWorkspace::Allocate()) : *slot) : -1;
        if (slot) via->Workspace().SetValue(mark, 1, false);
        bool complete = true;
        CVia* v = via;
        // The stack is followed to the end of the members first, then from the via back to the
        // first member. With members A, B, C and a via on B, `at` is 1: C is looked for, then A.
        // One missing via makes the stack incomplete.
        for (std::size_t i = at + 1; i < members.size() && complete; ++i) complete = (v = StepTo(v, members[i], mark, skipConnections));
        v = via;
        for (std::size_t i = at; i-- > 0 && complete;) complete = (v = StepTo(v, members[i], mark, skipConnections));
        if (complete) return composite;
        // Marks of an incomplete stack must go before the next composite is tried, or the slot
        // would hold vias of two stacks.
        if (slot) ClearSlot(mark);
    }
    if (slot && *slot != -1) {
        CWorkspace::Free(*slot);
        *slot = -1;
    }
    return nullptr;
}

} // namespace

bool UsingCompositeLayerSpans(CDesign* design) {
    if (!design || !design->HasPcbItems()) return false;
    for (const auto& s : design->PcbItems().Spans())
        if (s->IsComposite()) return true;
    return false;
}

CLayerSpan* GetBestFitLayerSpan(CDesign* design, CNetClass* netClass, CLayer* layer1, CLayer* layer2, CPoint* point,
                                CNetStyles** entry) {
    if (entry) *entry = nullptr;
    if (!design) return nullptr;
    CPcbItems& items = design->PcbItems();
    const bool usingStyles = UsingNetStyles(design);
    const bool restricted = usingStyles && AnyViasForbidden(design);
    CLayerSpan* result = nullptr;
    if (restricted) {
        for (const auto& s : items.Spans()) {
            CLayerSpan* span = s.get();
            // Composite spans are left to the entry loop below, because only a net styles entry
            // can choose one. Ordinary spans compete by layer count, and on a tie the first one
            // stays.
            if (span->IsComposite() || !span->Contains(layer1) || !span->Contains(layer2)) continue;
            if (IsPartialSpan(span) && !ViasAllowed(design, netClass, span, point)) continue;
            if (!result || span->GetNumberOfLayers() < result->GetNumberOfLayers()) result = span;
        }
        if (!result) result = items.GetThroughHoleSpan();
    } else {
        result = items.BestFitLayerSpan(layer1, layer2);
        if (!result) result = items.GetThroughHoleSpan();
    }
    if (!usingStyles || !UsingCompositeLayerSpans(design)) return result;

    int best = result ? result->GetNumberOfLayers() : INT_MAX;
    bool compositeChosen = false;
    const CString name = NetClassName(netClass);
    const int id = NetClassId(netClass);
    const CNetStylesTable& table = design->NetStyles();
    POSITION pos = nullptr;
    for (CNetStyles* e = table.FirstNetStyles(pos); e; e = table.NextNetStyles(pos)) {
        CLayerSpan* span = e->layerSpan;
        if (!span || !span->IsComposite() || !span->Contains(layer1) || !span->Contains(layer2) ||
            !TakesPart(*e, name, id, span))
            continue;
        const int layers = span->GetNumberOfLayers();
        // On a tie a composite replaces an ordinary span but not an earlier composite. Against an
        // ordinary span of 4 layers, a composite of 4 wins; a second composite of 4 is passed
        // over, and one of 3 wins again.
        if (layers > best || (layers == best && compositeChosen)) continue;
        const bool here = e->IsGeneral() || (point && NamedAreaHoldsPoint(design, e->areaName, span, *point));
        if (!here || !(restricted || !IsPartialSpan(span) || e->viasAllowed)) continue;
        best = layers;
        result = span;
        compositeChosen = true;
        if (entry) *entry = e;
    }
    return result;
}

CLayerSpan* MarkCompositeVias(CDesign* design, CVia* via, int& slot, bool skipConnections) {
    return FindStack(design, via, &slot, skipConnections);
}

// With no slot given, nothing is allocated or marked, so there is nothing for the caller to free.
bool IsViaInCompositeStack(CDesign* design, CVia* via) {
    return FindStack(design, via, nullptr, true) != nullptr;
}
