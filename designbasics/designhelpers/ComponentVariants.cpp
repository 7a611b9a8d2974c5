/*
 * Works out how the components of a variant group relate: whether two items can occur together,
 * which components can use one set of symbol instances, and which associated parts remain for a
 * variant. CanShareVariants is the gate for sharing: ShareVariants then detaches and deletes the
 * component's own instances where it may, while UpdateSharedVariants picks a keeper per group and
 * moves the connections over to it. In both, the old instances leave their nets before
 * ShareSymbolInstances makes the link. Fitting is read per variant through IsFitted, over the
 * design's variant list.
 */
#include "designbasics/designhelpers/ComponentVariants.h"

#include "designbasics/FenmarchStrings.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CDesignNameRange.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/wistram/CAppError.h"

#include <vector>

namespace {

// Returns a snapshot, since ShareWithFirst deletes instances while it goes through them. The order
// is that of the component's own walk, and the code that pairs two components' instances by index
// relies on it.
std::vector<CSymbolInstance*> Instances(const CComponent* component) {
    std::vector<CSymbolInstance*> instances;
    POSITION pos = nullptr;
    for (CSymbolInstance* i = component->FirstSymbolInstance(pos); i; i = component->NextSymbolInstance(pos))
        instances.push_back(i);
    return instances;
}

// Walks one kind of item through a first/next pair given as member function pointers. Item is
// deduced from that pair, so a new kind needs no more than a one-line wrapper like those below.
template <class Item>
std::vector<Item*> Collect(Item* (CBaseDesign::*first)(POSITION&) const, Item* (CBaseDesign::*next)(POSITION&) const,
                           const CBaseDesign* owner) {
    std::vector<Item*> items;
    POSITION pos = nullptr;
    for (Item* item = (owner->*first)(pos); item; item = (owner->*next)(pos)) items.push_back(item);
    return items;
}

std::vector<CPad*> Pads(const CBaseDesign* b) {
    return b->Pads();
}
std::vector<CBondPad*> BondPads(const CBaseDesign* b) {
    return Collect(&CBaseDesign::FirstBondPad, &CBaseDesign::NextBondPad, b);
}
std::vector<CMountingHole*> Holes(const CBaseDesign* b) {
    return Collect(&CBaseDesign::FirstMountingHole, &CBaseDesign::NextMountingHole, b);
}
std::vector<CCopper*> Coppers(const CBaseDesign* b) {
    return Collect(&CBaseDesign::FirstCopper, &CBaseDesign::NextCopper, b);
}

std::vector<CComponent*> VariantComponents(const CComponent* component) {
    std::vector<CComponent*> components;
    POSITION pos = nullptr;
    for (CComponent* c = component->FirstVariantComponent(pos); c; c = component->NextVariantComponent(pos))
        components.push_back(c);
    return components;
}

// A null design gives an empty list. IsIdenticalVariants then finds two varying components alike,
// and IsCommonVariant, having examined fewer than two variants, answers true.
std::vector<CVariant*> Variants(const CDesign* design) {
    std::vector<CVariant*> variants;
    if (!design) return variants;
    POSITION pos = nullptr;
    for (CVariant* v = design->FirstVariant(pos); v; v = design->NextVariant(pos)) variants.push_back(v);
    return variants;
}

// Takes the pads of an instance off their nets: a pad with a
// symbol-instance net takes that net's nodes, breakouts, wires and copper
// terminals along.
void DetachPads(CSymbolInstance* instance) {
    for (CPad* pad : Pads(instance)) {
        CNet* net = pad->GetNet();
        if (!net) continue;
        CSymInstNet* inner = pad->GetSymInstNet();
        // Without a symbol-instance net the pad is a single node on the net, and deleting that
        // node is enough.
        if (!inner) {
            net->DeleteNode(pad);
            continue;
        }
        for (CDesignItem* breakout : inner->Breakouts()) net->RemoveItem(breakout);
        for (CNode* node : inner->Nodes()) net->DeleteNode(node);
        for (CDesignItem* wire : inner->Wires()) net->RemoveItem(wire);
        for (CCopper* copper : inner->Coppers()) {
            // The terminals are gathered before any is deleted, because the loop below changes the
            // very list that FirstTerminal and NextTerminal walk.
            std::vector<CNode*> terminals;
            POSITION pos = nullptr;
            for (CNode* t = copper->FirstTerminal(pos); t; t = copper->NextTerminal(pos)) terminals.push_back(t);
            for (CNode* terminal : terminals) {
                net->DeleteNode(terminal);
                copper->DeleteTerminal(terminal);
            }
            copper->SetNetName(CString());
        }
    }
}

void DetachCoppers(CSymbolInstance* instance) {
    for (CCopper* copper : Coppers(instance))
        if (CNet* net = copper->GetNet()) {
            // The link is held on both sides: the net lets go of the copper, and the copper's own
            // net pointer is cleared as well.
            net->RemoveItem(copper);
            copper->SetNet(nullptr);
        }
}

// Takes a whole instance off its nets before it goes or is shared.
void DetachInstance(CSymbolInstance* instance) {
    DetachPads(instance);
    // Bond pads and mounting holes are plain nodes here, with no symbol-instance net to follow, so
    // one DeleteNode per item does it.
    for (CBondPad* pad : BondPads(instance))
        if (CNet* net = pad->GetNet()) net->DeleteNode(pad);
    for (CMountingHole* hole : Holes(instance))
        if (CNet* net = hole->GetNet()) net->DeleteNode(hole);
    DetachCoppers(instance);
}

// The connections of the old node, but those drawn inside a symbol
// instance, now end at the new one.
void MoveConnections(CNode* oldNode, CNode* newNode) {
    for (CConnection* c : oldNode->Connections(ConnectionKind::kAllConnections)) {
        if (c->IsInSymbolInstance()) continue;
        // An end at the old node moves to the new one. A connection that joins the old node to the
        // new one keeps its ends, as moving it would leave both at the new node.
        if (c->GetStartNode() == oldNode && c->GetEndNode() != newNode) c->SetStartNode(newNode);
        else if (c->GetStartNode() != newNode) c->SetEndNode(newNode);
    }
}

// Bond pads or mounting holes of E move their connections to K's partner in
// order and leave their nets.
template <class Item>
void MovePoints(const std::vector<Item*>& keeper, const std::vector<Item*>& other) {
    // Points are paired by index. Surplus ones, beyond the keeper's count, have no partner: their
    // connections are not moved, but they still leave their nets. Points without a net are skipped
    // altogether.
    for (std::size_t i = 0; i < other.size(); ++i) {
        CNet* net = other[i]->GetNet();
        if (!net) continue;
        if (i < keeper.size()) MoveConnections(other[i], keeper[i]);
        net->DeleteNode(other[i]);
    }
}

// Compares instances by index. Two unplaced instances match whatever their positions, and two
// components without instances count as placed alike.
bool PlacedAlike(const CComponent* a, const CComponent* b) {
    const auto x = Instances(a), y = Instances(b);
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i]->IsPlaced() != y[i]->IsPlaced()) return false;
        if (x[i]->IsPlaced() && (!(x[i]->GetPosition() == y[i]->GetPosition()) || x[i]->GetRotation() != y[i]->GetRotation()))
            return false;
    }
    return true;
}

bool HasRoutedPad(const CComponent* component) {
    for (CSymbolInstance* instance : Instances(component))
        for (CPad* pad : Pads(instance))
            if (pad->FirstConnection(ConnectionKind::kRouted)) return true;
    return false;
}

// E's pads, bond pads and mounting holes hand their connections to K's and
// leave their nets; then E shares K's instances.
void HandOver(CComponent* keeper, CComponent* other) {
    const auto kept = Instances(keeper), given = Instances(other);
    for (std::size_t i = 0; i < kept.size() && i < given.size(); ++i) {
        // Pads are paired by index here, not by name as in CanShareVariants. Callers have checked
        // that paired instances use the same symbol.
        const auto keptPads = Pads(kept[i]), givenPads = Pads(given[i]);
        for (std::size_t p = 0; p < keptPads.size() && p < givenPads.size(); ++p)
            if (givenPads[p]->GetNet()) MoveConnections(givenPads[p], keptPads[p]);
        // Detaching comes after the moves above: it takes the given pads off their nets, and a pad
        // without a net would no longer pass the test that lets its connections move.
        DetachPads(given[i]);
        MovePoints(BondPads(kept[i]), BondPads(given[i]));
        MovePoints(Holes(kept[i]), Holes(given[i]));
        DetachCoppers(given[i]);
    }
    other->ShareSymbolInstances(keeper);
}

// Tries the group's components in order and settles for the first that passes; a slot of -1 means
// no slot filter. The reason from CanShareVariants is dropped, so null just says that no partner
// was found.
CComponent* ShareWithFirst(CComponent* component, int slot) {
    if (!component) return nullptr;
    for (CComponent* candidate : VariantComponents(component)) {
        // A component is never its own partner.
        if (candidate == component) continue;
        if (slot != -1 && !candidate->Workspace().HasValue(slot)) continue;
        UINT reason = 0;
        if (!CanShareVariants(component, candidate, reason)) continue;
        // The component's own instances go only if it owns them, no other component shares them
        // and the candidate does not already use them. Otherwise the deletion would take away
        // instances still in use, perhaps the very ones about to be shared.
        if (candidate->GetSymbolInstanceOwner() != component && component->IsSymbolInstanceOwner() &&
            !component->IsSharedSymbolInstance()) {
            for (CSymbolInstance* instance : Instances(component)) {
                DetachInstance(instance);
                component->DeleteSymbolInstance(instance);
            }
        }
        component->ShareSymbolInstances(candidate);
        return candidate;
    }
    return nullptr;
}

} // namespace

// Answers true unless a conflict can be shown: missing items, items outside a symbol instance,
// items of one component and two components that do not vary all count as common.
bool IsCommonVariant(const CDesign* design, const CDesignItem* a, const CDesignItem* b) {
    if (a == b || !a || !b) return true;
    const CSymbolInstance* ia = a->GetSymbolInstance();
    const CSymbolInstance* ib = b->GetSymbolInstance();
    if (!ia || !ib || !ia->GetOwner() || !ib->GetOwner()) return true;
    const CComponent* ca = ia->GetOwner();
    const CComponent* cb = ib->GetOwner();
    if (ca == cb || (!ca->IsVariant() && !cb->IsVariant())) return true;
    int examined = 0;
    for (CVariant* variant : Variants(design)) {
        ++examined;
        if (ca->IsFitted(variant) && cb->IsFitted(variant)) return true;
    }
    // With no variant or just one, the answer is true even if the two are not fitted together.
    // With two variants, one component fitted in the first and the other in the second, examined
    // is 2 and the answer is false.
    return examined < 2;
}

// Two null components are identical, one null is not. Components that do not vary are alike
// without a look at the variants, while a varying one never equals one that does not vary.
bool IsIdenticalVariants(const CDesign* design, const CComponent* a, const CComponent* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    const bool varies = a->IsVariant();
    if (varies != b->IsVariant()) return false;
    if (!varies) return true;
    for (CVariant* variant : Variants(design))
        if (a->IsFitted(variant) != b->IsFitted(variant)) return false;
    return true;
}

void CopyCompVariants(CDesign* design, CComponent* to, const CComponent* from) {
    if (!design || !to || !from) return;
    POSITION pos = nullptr;
    // Variants are matched by name, so the source may belong to another design. A variant without
    // a namesake in the design is skipped, and the target's fitting in variants the source lacks
    // stays as it was.
    for (CVariant* own = from->FirstVariant(pos); own; own = from->NextVariant(pos))
        if (CVariant* same = design->FindVariant(own->GetName())) to->SetFitted(same, from->IsFitted(own));
}

void SetFittedExclusive(CDesign* design, CAttribute* attribute, CVariant* variant) {
    if (!attribute) return;
    // A null variant equals none in the list, so the attribute ends up fitted nowhere.
    for (CVariant* v : Variants(design)) attribute->SetFitted(v, v == variant);
}

// The test runs from a to b: a pad of a with no namesake in b is accepted, and extra pads of b are
// not looked at. Nets are compared as pointers, so two pads without a net agree.
bool CanShareVariants(CComponent* a, CComponent* b, UINT& reason) {
    if (!a || !b) return false;
    const auto x = Instances(a), y = Instances(b);
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (x[i]->GetSymbol() != y[i]->GetSymbol()) {
            reason = IDS_VARIANT_DIFFERENT_SYMBOLS;
            return false;
        }
        for (CPad* pad : Pads(x[i])) {
            const CPad* partner = y[i]->FindPad(pad->GetName());
            if (partner && partner->GetNet() != pad->GetNet()) {
                reason = IDS_VARIANT_DIFFERENT_CONNECTIVITY;
                return false;
            }
        }
    }
    // Differing instance counts fail here without setting reason, so a caller must give it a value
    // beforehand. A symbol or net mismatch among the paired instances is found first and does set
    // it.
    return x.size() == y.size();
}

CComponent* ShareVariants(CComponent* component) {
    return ShareWithFirst(component, -1);
}

CComponent* ShareVariantsWithWs(CComponent* component, int slot) {
    // ShareWithFirst takes -1 as no filter, so it is turned away here; otherwise a caller without
    // a slot would get partners of any kind.
    return slot == -1 ? nullptr : ShareWithFirst(component, slot);
}

void UpdateSharedVariants(CDesign* design, int slot) {
    if (!design || slot == -1) return;
    // A temporary workspace slot records which group a component was put in, so that a component
    // already handled does not start a group of its own. It must be freed on the way out.
    const int marks = CWorkspace::Allocate();
    std::vector<CComponent*> components;
    POSITION pos = nullptr;
    for (CComponent* c = design->FirstComponent(pos); c; c = design->NextComponent(pos)) components.push_back(c);

    for (CComponent* first : components) {
        if (!first->Workspace().HasValue(slot) || first->Workspace().HasValue(marks)) continue;
        // The address of the first component serves as the group's mark, which keeps groups apart
        // within this run.
        const INT_PTR group = reinterpret_cast<INT_PTR>(first);
        first->Workspace().SetValue(marks, group, true);
        CComponent* keeper = first;
        for (CComponent* other : components) {
            UINT reason = 0;
            // Group id 0 is no group: such components never share.
            if (other == first || first->GetVariantGroupId() == 0 ||
                other->GetVariantGroupId() != first->GetVariantGroupId() || !other->IsSymbolInstanceOwner() ||
                !CanShareVariants(first, other, reason) || !PlacedAlike(first, other))
                continue;
            other->Workspace().SetValue(marks, group, true);
            // The first matching component with a routed pad replaces the starting one, and later
            // ones change nothing. If A, B and C match and only C is routed, C becomes the keeper
            // and both A and B hand over to it.
            if (keeper == first && HasRoutedPad(other)) keeper = other;
        }
        // Handing over waits until the whole group is marked and the keeper is settled, so the
        // matching above sees instances that this group has not yet changed.
        for (CComponent* other : components)
            if (other != keeper && other->Workspace().HasValue(marks) && other->Workspace().GetValue(marks) == group)
                HandOver(keeper, other);
    }
    CWorkspace::Free(marks);
}

bool ValidateVariant(CComponent* component) {
    if (!component) return true;
    for (CComponent* other : VariantComponents(component)) {
        // The component itself is not checked, nor are those with the same part as it has.
        if (other == component || other->GetPart() == component->GetPart()) continue;
        const CSymbolInstance* instance = other->FirstSymbolInstance();
        // Without an instance there is no footprint to conflict with.
        if (!instance || !instance->GetSymbol()) continue;
        const CString& footprint = instance->GetSymbol()->GetName();
        const CPart* part = other->GetPart();
        bool supported = false;
        if (part) {
            POSITION pos = nullptr;
            // One matching footprint name is enough, compared by the design's own rule for symbol
            // names. A component without a part has no names to offer and so fails, with an empty
            // part name in the error.
            for (const CString* name = part->FirstFootprintName(pos); name && !supported; name = part->NextFootprintName(pos))
                supported = other->GetDesign()->CompareSymbolNames(*name, footprint) == 0;
        }
        if (!supported) {
            CAppError::SetLastError(IDS_VARIANT_FOOTPRINT_NOT_SUPPORTED, other->GetName(), part ? part->GetName() : CString(),
                                    footprint);
            return false;
        }
    }
    return true;
}

CComponent* GetOtherSharedInstanceComponent(CComponent* component) {
    if (!component || !(component->GetFlags() & CComponent::kSharingFlag)) return nullptr;
    CComponent* owner = component->GetSymbolInstanceOwner();
    // A borrower gets the owner. An owner has to search its group for a component that borrows
    // from it.
    if (owner != component) return owner;
    for (CComponent* other : VariantComponents(component))
        if (other != component && other->GetSymbolInstanceOwner() == component) return other;
    return nullptr;
}

CComponent* GetMostFittedVariantComponent(CComponent* component) {
    if (!component || !component->IsVariant() || !component->GetDesign()) return component;
    const std::vector<CVariant*> variants = Variants(component->GetDesign());
    CComponent* best = nullptr;
    std::size_t bestCount = 0, bestFirst = 0;
    for (CComponent* candidate : VariantComponents(component)) {
        // The variant count serves as "fitted nowhere", one past the last index; such candidates
        // are dropped below.
        std::size_t count = 0, first = variants.size();
        for (std::size_t i = 0; i < variants.size(); ++i)
            if (candidate->IsFitted(variants[i])) {
                if (count++ == 0) first = i;
            }
        if (count == 0) continue;
        // Strict comparisons let the earlier candidate win a full tie. Of three variants, a
        // candidate fitted in the second and third (count 2, first 1) loses to one fitted in the
        // first and third (count 2, first 0).
        if (!best || count > bestCount || (count == bestCount && first < bestFirst)) {
            best = candidate;
            bestCount = count;
            bestFirst = first;
        }
    }
    return best ? best : component;
}

void GetVariantAssocParts(CDesign* design, CVariant* variant, CList<CAssocPart, CAssocPart&>& list) {
    if (!design) return;
    auto find = [&](const CString& name) -> POSITION {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            // GetNext moves pos on to the following entry, so the position of the entry being
            // compared is kept beforehand.
            POSITION at = pos;
            if (design->ComparePartNames(list.GetNext(pos).GetPartName(), name) == 0) return at;
        }
        return nullptr;
    };
    POSITION pos = nullptr;
    for (CAssocPart* own = design->FirstAssocPart(pos); own; own = design->NextAssocPart(pos)) {
        // Entries already in the list are added to, not replaced, so a second call with the same
        // list counts the design's parts again.
        if (POSITION at = find(own->GetPartName())) {
            CAssocPart& entry = list.GetAt(at);
            entry.SetQuantity(entry.GetQuantity() + own->GetQuantity());
            entry.SetMinQuantity(entry.GetMinQuantity() + own->GetMinQuantity());
        } else {
            CAssocPart copy = *own;
            copy.SetSource(own);
            list.AddTail(copy);
        }
    }
    if (!variant) return;

    auto takeAway = [&](const CAssocPartList& sources, int times) {
        POSITION p = nullptr;
        for (CAssocPart* source = sources.FirstAssocPart(p); source; source = sources.NextAssocPart(p)) {
            POSITION at = find(source->GetPartName());
            if (!at) continue;
            CAssocPart& entry = list.GetAt(at);
            // Both figures drop by the source's quantity times the count. With quantity 10,
            // minimum 12 and a source of 2, a range of 4 leaves 2 and 4; a range of 6 gives -2 and
            // 0, and the entry goes.
            const int quantity = entry.GetQuantity() - source->GetQuantity() * times;
            const int minimum = entry.GetMinQuantity() - source->GetQuantity() * times;
            if (quantity <= 0 && minimum <= 0) {
                list.RemoveAt(at);
            } else {
                entry.SetQuantity(quantity);
                entry.SetMinQuantity(minimum);
            }
        }
    };
    POSITION c = nullptr;
    for (CComponent* component = design->FirstComponent(c); component; component = design->NextComponent(c)) {
        if (component->IsFitted(variant)) continue;
        // A component whose name denotes a range stands for several, so its parts are taken away
        // once for each of them.
        const int times = CDesignNameRange::IsRange(component->GetName())
                              ? CComponentNameRange(design, component->GetName()).Count()
                              : 1;
        if (component->GetPart() && component->GetPart()->GetBody()) takeAway(*component->GetPart()->GetBody(), times);
        if (design->IsLayeredDesign())
            if (const CSymbolInstance* instance = component->FirstSymbolInstance(); instance && instance->GetSymbol())
                takeAway(*instance->GetSymbol(), times);
    }
}
