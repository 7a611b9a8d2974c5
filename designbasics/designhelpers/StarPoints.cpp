/*
 * Finds, extends and tidies star points, the symbol instances on which several nets meet. Queries
 * typically go from a design item to its symbol instance and compare the nets of that instance's
 * pads, with a missing item or instance answered by null or false. Pads added here get a null
 * style, and RepairStarPoint relies on that mark to tell them from the symbol's own pad. The two
 * net repairs collect the pads to merge first and then join them through MergePad, because a merge
 * deletes pads from the lists being walked.
 */
#include "designbasics/designhelpers/StarPoints.h"

#include "designbasics/FenmarchStrings.h"
#include "platform/corlow/CDesignNameRange.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPad.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/wistram/CSortedStringList.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Returns the list by value, so RepairStarPoint can delete pads of the instance while looping over
// the copy.
std::vector<CPad*> PadsOf(const CBaseDesign* owner) {
    return owner->Pads();
}

// Takes a null owner, so callers can pass an item's instance unchecked.
CPad* FirstPad(const CBaseDesign* owner) {
    POSITION pos = nullptr;
    return owner ? owner->FirstPad(pos) : nullptr;
}

// The old pad's connections move to the new pad; the old pad leaves its net
// and its instance.
void MergePad(CPad* oldPad, CNode* newPad) {
    // Only the end that sits on the old pad is moved; the connection's other end stays where it
    // is.
    for (CConnection* c : oldPad->Connections(ConnectionKind::kAllConnections)) {
        if (c->GetStartNode() == oldPad) c->SetStartNode(newPad);
        else c->SetEndNode(newPad);
    }
    // The pad leaves its net before its owner deletes it, so that the net does not go on listing a
    // deleted pad.
    if (CNet* net = oldPad->GetNet()) net->DeleteNode(oldPad);
    oldPad->GetOwner()->DeletePad(oldPad);
}

// The pad is its net's one member and the net's name was made up.
bool IsOnlyMemberOfMadeUpNet(CPad* pad, const CNet* net) {
    if (net->IsUserDefinedName() || net->HasMembersBesideNodes()) return false;
    POSITION pos = nullptr;
    // The order matters: FirstNode sets pos, and NextNode then looks from there for a second
    // member.
    return net->FirstNode(pos) == pad && !net->NextNode(pos);
}

} // namespace

CSymbolInstance* GetStarPointSymbol(CDesignItem* item) {
    CSymbolInstance* instance = item ? item->GetSymbolInstance() : nullptr;
    return instance && instance->GetSymbolType() == SymbolType::kStarPoint ? instance : nullptr;
}

CSymbolInstance* GetStarPoint(CDesignItem* item) {
    CSymbolInstance* instance = GetStarPointSymbol(item);
    if (!instance || !instance->GetSymbol()) return nullptr;
    // The symbol's pads are counted, not the instance's, so pads added to the instance do not stop
    // it from being a proper star point.
    return PadsOf(instance->GetSymbol()).size() == 1 ? instance : nullptr;
}

CPad* AddStarPointPad(CDesignItem* item) {
    CSymbolInstance* instance = item ? item->GetSymbolInstance() : nullptr;
    const CPad* first = FirstPad(instance);
    if (!first) return nullptr;
    CPad* pad = instance->AddPad(nullptr, first->GetPosition(), first->GetLayer());
    // The null style is the mark by which RepairStarPoint knows an added pad.
    pad->SetStyle(nullptr);
    return pad;
}

CPad* FindStarPointPad(CDesignItem* item, CNet* net, bool add) {
    CSymbolInstance* instance = item ? item->GetSymbolInstance() : nullptr;
    if (!instance) return nullptr;
    for (CPad* pad : PadsOf(instance))
        if (pad->GetNet() == net) return pad;
    // The new pad is not put on the net here; that is left to the caller.
    return net && add ? AddStarPointPad(item) : nullptr;
}

CPad* FindStarPointPad(CTypedSortedList<void*>* items, CNet* net, CLayer* layer, const CPoint& point) {
    if (!items) return nullptr;
    for (POSITION pos = items->GetHeadPosition(); pos;) {
        // The list holds untyped pointers and the static_cast cannot check them, so they must have
        // been stored as CDesignItem pointers. Items other than pads drop out at the dynamic_cast.
        auto* pad = dynamic_cast<CPad*>(static_cast<CDesignItem*>(items->GetNext(pos)));
        // This asks about the star point as a whole: one of its pads being on the net is enough,
        // whichever pad is in the list.
        if (!pad || !IsStarPointOnThisNet(pad, net)) continue;
        // The first pad's shape stands for the whole star point, since added pads share its spot
        // and have no style of their own.
        const CPad* first = FirstPad(pad->GetSymbolInstance());
        const CBoundaryShape* shape = first ? first->GetShape(layer, false) : nullptr;
        if (shape && shape->Contains(CLargePoint(point), true, false)) return pad;
    }
    return nullptr;
}

// The symbol type is not looked at, so an instance that is no star point can answer true as well.
bool IsStartPointOnNet(CDesignItem* item) {
    CSymbolInstance* instance = item ? item->GetSymbolInstance() : nullptr;
    if (!instance) return false;
    for (CPad* pad : PadsOf(instance))
        if (pad->GetNet()) return true;
    return false;
}

bool IsStarPointOnThisNet(CSymbolInstance* instance, CNet* net) {
    if (!instance) return false;
    for (CPad* pad : PadsOf(instance))
        if (pad->GetNet() == net) return true;
    return false;
}

bool IsStarPointOnThisNet(CPad* pad, CNet* net) {
    return IsStarPointOnThisNet(GetStarPointSymbol(pad), net);
}

bool ArePadsOnSameStarPoint(CPad* a, CPad* b) {
    CSymbolInstance* starPoint = GetStarPoint(a);
    // Only the first pad is tested for being on a star point; for the second, sharing the instance
    // is proof enough.
    return starPoint && b && starPoint == b->GetSymbolInstance();
}

bool IsStarPointConnected(const CDesignItem* item, bool netCounts) {
    const CSymbolInstance* starPoint = GetStarPoint(const_cast<CDesignItem*>(item));
    if (!starPoint) return false;
    for (CPad* pad : PadsOf(starPoint))
        if (pad->FirstConnection(ConnectionKind::kAllConnections) || (netCounts && pad->GetNet())) return true;
    return false;
}

CString GetStarPointNetNames(CDesign* design, CSymbolInstance* instance, int maxLength, int* count) {
    CSortedStringList names;
    int onNets = 0;
    if (instance)
        for (CPad* pad : PadsOf(instance))
            if (const CNet* net = pad->GetNet()) {
                names.Add(net->GetName());
                // Pads are counted, not nets: two pads on GND and one on VCC give 3.
                ++onNets;
            }
    // Written before the early return, so the caller gets 0 for a null instance too.
    if (count) *count = onNets;
    if (onNets == 0) return CString();
    CNetNameRange range(design);
    POSITION pos = nullptr;
    for (const CString* name = names.FirstString(pos); name && !name->IsEmpty(); name = names.NextString(pos))
        range.Add(*name);
    CString text = range.GetString();
    // A text of exactly maxLength characters is kept; with a limit of 5, one of 7 characters is
    // replaced.
    if (maxLength != -1 && text.GetLength() > maxLength) text.LoadString(IDS_STARPOINT_MULTIPLE_NETS);
    return text;
}

void RepairStarPoint(CDesignItem* item) {
    CSymbolInstance* instance = GetStarPointSymbol(item);
    if (!instance) return;
    for (CPad* pad : PadsOf(instance)) {
        if (pad->GetStyle()) continue; // the symbol's own pad
        CNet* net = pad->GetNet();
        if (!net) {
            instance->DeletePad(pad);
        } else if (IsOnlyMemberOfMadeUpNet(pad, net)) {
            net->DeleteNode(pad);
            instance->DeletePad(pad);
        }
    }
}

void RepairStarPointAtStart(CConnection* connection) {
    CNode* start = connection ? connection->GetStartNode() : nullptr;
    CSymbolInstance* starPoint = start ? GetStarPoint(start->GetSymbolInstance()) : nullptr;
    if (!starPoint || !connection->GetNet()) return;
    // The pads to merge are chosen before any goes.
    std::vector<CPad*> others;
    // Pads on other nets keep their place. If the connection starts at pad A on GND, and the star
    // point also has B on GND and C on VCC, B is merged into A and C stays.
    for (CPad* pad : PadsOf(starPoint))
        if (pad != start && pad->GetNet() == connection->GetNet()) others.push_back(pad);
    for (CPad* pad : others) MergePad(pad, start);
}

void RepairNetsStarPoints(CNet* net) {
    if (!net) return;
    // The merges are chosen before any pad goes; a pair one of whose pads an
    // earlier merge removed is skipped.
    std::vector<std::pair<CNode*, CPad*>> merges;
    POSITION pos = nullptr;
    for (CNode* node = net->FirstNode(pos); node; node = net->NextNode(pos)) {
        CSymbolInstance* starPoint = GetStarPoint(node->GetSymbolInstance());
        if (!starPoint) continue;
        for (CPad* pad : PadsOf(starPoint))
            if (pad != node && pad->GetNet() == net) {
                // Each node is paired with one other pad at most. Two pads A and B of one star
                // point give the pairs (A, B) and (B, A); the first merge removes B, and the
                // second pair is then skipped.
                merges.emplace_back(node, pad);
                break;
            }
    }
    // These pointers are kept for comparison only and must not be followed, as their pads have
    // been deleted.
    std::vector<const CNode*> gone;
    auto isGone = [&gone](const CNode* n) { return std::find(gone.begin(), gone.end(), n) != gone.end(); };
    for (auto [keeper, pad] : merges) {
        if (isGone(keeper) || isGone(pad)) continue;
        gone.push_back(pad);
        MergePad(pad, keeper);
    }
}
