/*
 * Ties differential pairs to their pads and tracks and answers what gap a pair needs on a layer.
 * SetPads and AddTrack write both directions of the link, so a pad or track leads back to its
 * pair. The First and Next walks share one pattern: First resets the position and hands over to
 * Next, which gives null at the end. Tracks also resolve the style of their segments here.
 */
#include "platform/corlow/CDesignSpacingRules.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/VectorPositions.h"

#include <algorithm>

void CDifferentialPair::SetPads(CPad* firstStart, CPad* firstEnd, CPad* secondStart, CPad* secondEnd) {
    CPad* pads[4] = {firstStart, firstEnd, secondStart, secondEnd};
    for (int i = 0; i < 4; ++i) {
        m_pads[i] = pads[i];
        // A null pad still takes its slot, which makes GetPads return false later.
        if (pads[i]) pads[i]->AddDifferentialPair(this);
    }
}

bool CDifferentialPair::GetPads(CPad*& firstStart, CPad*& firstEnd, CPad*& secondStart, CPad*& secondEnd) const {
    firstStart = m_pads[0];
    firstEnd = m_pads[1];
    secondStart = m_pads[2];
    secondEnd = m_pads[3];
    return firstStart && firstEnd && secondStart && secondEnd;
}

namespace {

// Key 3 fits every layer key and an empty layer name fits every name; a gap must pass both tests.
bool GapFitsLayer(const CDifferentialGap& g, int key, const CString& name) {
    return (g.layerKey == 3 || g.layerKey == key) && (g.layerName.IsEmpty() || g.layerName.CompareNoCase(name) == 0);
}

} // namespace

long CDifferentialPair::GetMinimumGap(int layerKey, const CString& layerName, const CString& areaName) const {
    const CDifferentialGap* best = nullptr;
    // A gap for the layer's own key beats one for key 3, whatever their order; between equals the
    // first wins. With 200 on key 3 and 150 on key 5, layer key 5 gets 150 and key 6 gets 200.
    for (const CDifferentialGap& g : m_gaps) {
        // An area gets only gaps that name it: there is no fall back to the gaps without an area,
        // and the caller sees -1.
        const bool area = g.areaName.IsEmpty() ? areaName.IsEmpty() : g.areaName.CompareNoCase(areaName) == 0;
        if (!area || !GapFitsLayer(g, layerKey, layerName)) continue;
        if (!best || (best->layerKey == 3 && g.layerKey != 3)) best = &g;
    }
    return best ? best->gap : -1;
}

long CDifferentialPair::GetWorstMinimumGap(int layerKey, const CString& layerName, bool& areaSpecific) const {
    long worst = -1;
    areaSpecific = false;
    // Takes the largest gap over all areas, unlike GetMinimumGap, and stays at -1 when none fits
    // the layer.
    for (const CDifferentialGap& g : m_gaps) {
        if (!g.areaName.IsEmpty()) areaSpecific = true;
        if (GapFitsLayer(g, layerKey, layerName)) worst = std::max(worst, g.gap);
    }
    return worst;
}

void CDifferentialPair::AddTrack(CTrack* track) {
    m_tracks.push_back(track);
    track->pair = this;
}

CTrack* CDifferentialPair::FirstTrack(POSITION& pos) const {
    pos = vector_positions::Head();
    return NextTrack(pos);
}

CTrack* CDifferentialPair::NextTrack(POSITION& pos) const {
    CTrack* const* track = vector_positions::NextIn(m_tracks, pos);
    return track ? *track : nullptr;
}

CDifferentialPair* CPad::FirstDifferentialPair(POSITION& pos) const {
    pos = vector_positions::Head();
    return NextDifferentialPair(pos);
}

CDifferentialPair* CPad::NextDifferentialPair(POSITION& pos) const {
    CDifferentialPair* const* pair = vector_positions::NextIn(m_pairs, pos);
    return pair ? *pair : nullptr;
}

void CPad::AddDifferentialPair(CDifferentialPair* pair) {
    // One pad may fill two slots of the same pair, or SetPads may run again; the pair is still
    // listed once.
    if (std::find(m_pairs.begin(), m_pairs.end(), pair) == m_pairs.end()) m_pairs.push_back(pair);
}

const CTrackStyle* CTrack::GetSegmentStyle(int index) const {
    if (index >= 0 && index < static_cast<int>(m_segmentStyles.size()) && m_segmentStyles[index])
        return m_segmentStyles[index];
    return style;
}

void CTrack::SetSegmentStyle(int index, const CTrackStyle* segmentStyle) {
    if (index < 0) return;
    // Slots opened on the way stay null, which GetSegmentStyle answers with the track's own style.
    if (index >= static_cast<int>(m_segmentStyles.size())) m_segmentStyles.resize(index + 1, nullptr);
    m_segmentStyles[index] = segmentStyle;
}

double CTrack::Length() const {
    double length = 0;
    POSITION pos = shape.FirstPosn();
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos)) length += s->Length();
    return length;
}

void CDesignSpacingRules::AddAreaRule(const CSpacingRule& rule, const CString& areaName, const CString& layerName) {
    m_areaRules.push_back(AreaRule{rule, areaName, layerName});
}

CString CDesignSpacingRules::GetCommonLayerName(const CLayer* layer) {
    return layer ? layer->GetCommonName() : CString();
}
