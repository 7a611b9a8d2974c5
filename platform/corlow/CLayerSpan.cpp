/*
 * Answers which layers a via span covers and picks spans for a board. The tests rest on two fields
 * of the end layers: side tells the kind of hole, order tells what lies between. A span that lacks
 * an end counts as running through every layer. CLayer::CoversSpan and CPcbItems::BestFitLayerSpan
 * both build on CLayerSpan::Contains.
 */
#include "platform/corlow/CLayer.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/VectorPositions.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

bool IsOuterSide(const CLayer* layer) {
    return layer && (layer->side == 0 || layer->side == 1);
}

} // namespace

CLayerSpan* CLayerSpan::FirstLayerSpan(POSITION& pos) const {
    pos = vector_positions::Head();
    return NextLayerSpan(pos);
}

CLayerSpan* CLayerSpan::NextLayerSpan(POSITION& pos) const {
    CLayerSpan* const* member = vector_positions::NextIn(members, pos);
    return member ? *member : nullptr;
}

// pos holds the one-based index of the member after the one last given.
CLayerSpan* CLayerSpan::PrevLayerSpan(POSITION& pos) const {
    // With three members and pos at 4, members[2] was given last: this returns members[1] and sets
    // pos to 3, then members[0] with pos at 2, then null.
    const auto index = reinterpret_cast<std::size_t>(pos);
    if (index < 3 || index > members.size() + 1) {
        pos = nullptr;
        return nullptr;
    }
    pos = reinterpret_cast<POSITION>(index - 1);
    return members[index - 3];
}

bool CLayerSpan::IsThroughHoleSpan() const {
    if (!start || !end) return true;
    // The ends may come in either order but must lie on opposite outer sides.
    return start != end && IsOuterSide(start) && IsOuterSide(end) && start->side != end->side;
}

bool CLayerSpan::IsBlindHoleSpan() const {
    // Also true for a span that starts and ends on the same outer layer.
    return !IsThroughHoleSpan() && (IsOuterSide(start) || IsOuterSide(end));
}

bool CLayerSpan::IsBuriedHoleSpan() const {
    return !IsThroughHoleSpan() && !IsOuterSide(start) && !IsOuterSide(end);
}

bool CLayerSpan::Contains(const CLayer* layer) const {
    if (!start || !end) return true;
    if (!layer) return false;
    if (layer == start || layer == end) return true;
    const int low = std::min(start->order, end->order), high = std::max(start->order, end->order);
    // A layer not placed in the order has -1 and is refused here, whatever the range.
    return layer->order >= 0 && layer->order >= low && layer->order <= high;
}

bool CLayerSpan::ContainsLayerSpan(const CLayerSpan* other) const {
    if (!other) return false;
    // A span with both ends cannot hold one that covers every layer.
    if (!other->start || !other->end) return !start || !end;
    // The ends are enough, as the orders between them fall within the same range.
    return Contains(other->start) && Contains(other->end);
}

int CLayerSpan::GetNumberOfLayers() const {
    // Large enough for BestFitLayerSpan to take such a span only when no span with both ends fits.
    if (!start || !end) return INT_MAX / 2;
    // Orders 2 and 5 give 4, whichever end comes first.
    return std::abs(end->order - start->order) + 1;
}

CLayer* CLayer::ResolveLayer(CLayer* layer) {
    if (!layer || layer == this) return this;
    // Tested before the other layer's flag: when both stand for all layers, the one asked about is
    // returned.
    if (allLayers) return layer;
    if (layer->allLayers) return this;
    for (CLayer* member : m_members)
        if (member == layer) return layer;
    return nullptr;
}

bool CLayer::CoversSpan(const CLayerSpan* span) const {
    if (allLayers || !span) return true;
    if (m_members.empty()) return span->Contains(this);
    for (const CLayer* member : m_members)
        if (span->Contains(member)) return true;
    return false;
}

CLayerSpan* CPcbItems::AddCompositeSpan(const CString& name, const std::vector<CLayerSpan*>& members) {
    // Runs from the start of the first member to the end of the last; without members it is given
    // no ends.
    CLayerSpan* span = AddLayerSpan(members.empty() ? nullptr : members.front()->start,
                                    members.empty() ? nullptr : members.back()->end, name);
    span->members = members;
    return span;
}

CLayerSpan* CPcbItems::GetThroughHoleSpan() {
    // The ends are tested because IsThroughHoleSpan also accepts a span without them; m_allSpan
    // serves when nothing else is found.
    for (const auto& s : m_spans)
        if (!s->IsComposite() && s->start && s->end && s->IsThroughHoleSpan()) return s.get();
    return &m_allSpan;
}

CLayerSpan* CPcbItems::BestFitLayerSpan(const CLayer* first, const CLayer* second) const {
    CLayerSpan* best = nullptr;
    // The strict comparison keeps the first of equally short spans; the result is null when none
    // holds both layers.
    for (const auto& s : m_spans)
        if (!s->IsComposite() && s->Contains(first) && s->Contains(second) &&
            (!best || s->GetNumberOfLayers() < best->GetNumberOfLayers()))
            best = s.get();
    return best;
}
