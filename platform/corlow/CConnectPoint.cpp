/*
 * Places the pad shape of a connect point, keeps track of the layers on which its land is hidden,
 * and finds the tracks that end on it. It also adds and looks up the net classes and differential
 * pairs of a board.
 */
#include "platform/corlow/CPcbItems.h"

#include <algorithm>

void CConnectPoint::PlaceShape() {
    if (!m_style) {
        m_placed.reset();
        return;
    }
    m_placed = std::make_unique<CPadShape>(m_style->Placed(m_position));
    // A new shape is built on each call, so its owner has to be set again.
    m_placed->SetOwner(this);
}

bool CConnectPoint::IsLandShown(const CLayer* layer, bool land) const {
    if (!land) return true;
    return std::find(m_hiddenLands.begin(), m_hiddenLands.end(), layer) == m_hiddenLands.end();
}

void CConnectPoint::SetLandShown(const CLayer* layer, bool shown) {
    auto it = std::find(m_hiddenLands.begin(), m_hiddenLands.end(), layer);
    if (shown && it != m_hiddenLands.end()) m_hiddenLands.erase(it);
    else if (!shown && it == m_hiddenLands.end()) m_hiddenLands.push_back(layer);
}

long CConnectPoint::GetMinWidth() const {
    // Zero stands for no track seen yet: widths 300, 200 and 250 give 200, and a point without
    // tracks gives 0.
    long narrowest = 0;
    for (const CTrack* t : NodeTracks(*this))
        if (narrowest == 0 || t->width < narrowest) narrowest = t->width;
    return narrowest;
}

std::vector<CTrack*> NodeTracks(const CConnectPoint& point) {
    std::vector<CTrack*> tracks;
    const CNet* net = point.GetNet();
    if (!net) return tracks;
    // Only tracks of the point's own net are looked at. One that starts and ends on the point is
    // listed once.
    for (CDesignItem* item : net->Items(CNet::kTrack)) {
        auto* t = static_cast<CTrack*>(item);
        if (t->start == &point || t->end == &point) tracks.push_back(t);
    }
    return tracks;
}

CNetClass* CPcbItems::AddNetClass(const CString& name) {
    m_netClasses.push_back(std::make_unique<CNetClass>(name));
    // The id is the index in the list, so the first class gets 0.
    m_netClasses.back()->id = static_cast<int>(m_netClasses.size()) - 1;
    return m_netClasses.back().get();
}

CNetClass* CPcbItems::FindNetClass(const CString& name) const {
    for (const auto& c : m_netClasses)
        if (c->GetName().CompareNoCase(name) == 0) return c.get();
    return nullptr;
}

CDifferentialPair* CPcbItems::AddDifferentialPair(CNet* first, CNet* second) {
    m_pairs.push_back(std::make_unique<CDifferentialPair>(first, second));
    return m_pairs.back().get();
}
