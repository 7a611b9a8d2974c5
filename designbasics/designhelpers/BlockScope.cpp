/*
 * Ties unplaced symbol instances to the blocks whose nets their pads touch, and answers questions
 * that depend on that tie. SetSymInstBinScope stores the result on the instance as a used flag and
 * a scope, and BlockHasUsedSymInstInBin later reads both back. IsSymInstInScope works from the
 * pads' nets instead of the stored scope, and CountUnplacedSymbolInstancesInScope builds on it.
 * Nesting is tested throughout with CNet::GetCommonOwner: when the common owner of two items is
 * the first one, the second lies in it. The remaining functions are independent lookups on pages,
 * pins and attributes.
 */
#include "designbasics/designhelpers/BlockScope.h"

#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"

namespace {

// Gives null both for a missing net and for a net whose owner is not a block, so callers treat
// such nets as setting no limit.
CBlockInstance* BlockOwning(const CNet* net) {
    return net ? dynamic_cast<CBlockInstance*>(net->GetOwner()) : nullptr;
}

// An unplaced, used instance waiting for the block or one inside it.
bool WaitsForBlock(const CSymbolInstance* instance, const CBlockInstance* block) {
    // The common owner equals the block when the scope is the block itself or lies deeper inside
    // it; an instance without a scope waits for no block.
    return !instance->IsPlaced() && instance->IsUsed() && instance->GetScope() &&
           CNet::GetCommonOwner(block, instance->GetScope()) == block;
}

// The node at the other end of a connection.
CNode* OtherEnd(const CConnection* connection, const CNode* node) {
    return connection->GetStartNode() == node ? connection->GetEndNode() : connection->GetStartNode();
}

} // namespace

void SetSymInstBinScope(CSymbolInstance* instance) {
    if (!instance) return;
    CBlockInstance* candidate = nullptr;
    bool onNet = false;
    POSITION pos = nullptr;
    for (CPad* pad = instance->FirstPad(pos); pad; pad = instance->NextPad(pos)) {
        if (!pad->GetNet()) continue;
        onNet = true;
        CBlockInstance* block = BlockOwning(pad->GetNet());
        if (!block || block == candidate) continue;
        // The candidate only ever moves inwards. If block A holds block B, pads met in the order
        // A, B replace A with B, while in the order B, A the common owner is A, not B, so B stays.
        if (!candidate || CNet::GetCommonOwner(block, candidate) == candidate) candidate = block;
    }
    // Without any net the used flag and scope keep their earlier values.
    if (!onNet) return;
    instance->SetIsUsed(true);
    // Nets that belong to no block still mark the instance as used, but leave its scope as it was.
    if (candidate) instance->SetScope(candidate);
}

// One pad on a block that does not hold scopeItem is enough to refuse. Pads without a net, or on a
// net outside any block, are passed over, so an unconnected instance is in scope everywhere.
bool IsSymInstInScope(CDesignItem* scopeItem, CSymbolInstance* instance) {
    if (!instance) return true;
    POSITION pos = nullptr;
    for (CPad* pad = instance->FirstPad(pos); pad; pad = instance->NextPad(pos)) {
        CBlockInstance* block = BlockOwning(pad->GetNet());
        if (block && CNet::GetCommonOwner(block, scopeItem) != block) return false;
    }
    return true;
}

int CountUnplacedSymbolInstancesInScope(CComponent* component, CDesignItem* scopeItem, int& outOfScope) {
    // Set before the null check, so the caller gets a defined number even without a component.
    outOfScope = 0;
    int count = 0;
    if (!component) return count;
    POSITION pos = nullptr;
    for (CSymbolInstance* i = component->FirstSymbolInstance(pos); i; i = component->NextSymbolInstance(pos)) {
        if (i->IsPlaced()) continue;
        // An unused instance counts without a scope test. With five instances, one placed, two
        // unused and two used of which one fits, the result is 3 and outOfScope is 1.
        if (!i->IsUsed() || IsSymInstInScope(scopeItem, i)) ++count;
        else ++outOfScope;
    }
    return count;
}

bool BlockHasUsedSymInstInBin(CBlockInstance* block) {
    const CDesign* design = block ? block->GetDesign() : nullptr;
    if (!design) return false;
    POSITION pos = nullptr;
    for (CSymbolInstance* i = design->FirstSymbolInstance(pos); i; i = design->NextSymbolInstance(pos))
        if (WaitsForBlock(i, block)) return true;
    // The second pass covers instances reached through components, after those the design lists
    // itself; the first match ends the search.
    POSITION c = nullptr;
    for (CComponent* component = design->FirstComponent(c); component; component = design->NextComponent(c)) {
        POSITION p = nullptr;
        for (CSymbolInstance* i = component->FirstSymbolInstance(p); i; i = component->NextSymbolInstance(p))
            if (WaitsForBlock(i, block)) return true;
    }
    return false;
}

bool IsCompOnLockedPage(CDesign* design, CComponent* component) {
    if (!design || !component || design->IsLayeredDesign()) return false;
    POSITION pos = nullptr;
    for (CSymbolInstance* i = component->FirstSymbolInstance(pos); i; i = component->NextSymbolInstance(pos))
        if (i->IsPlaced() && i->GetPage() && i->GetPage()->IsLocked(1)) return true;
    return false;
}

bool NetPassedInToBlockInst(CBlockInstance* block, CNet* net) {
    if (!block || !net) return false;
    POSITION pos = nullptr;
    for (CPad* pin = block->FirstPad(pos); pin; pin = block->NextPad(pos)) {
        bool carries = false;
        if (pin->GetNet()) {
            // A pin with its own net is compared by net identity; only a pin without one is
            // followed along its bus line, where the net is looked up by name.
            carries = pin->GetNet() == net;
        } else if (const CConnection* busLine = pin->FirstConnection(ConnectionKind::kBus)) {
            const auto* bus = dynamic_cast<const CBus*>(OtherEnd(busLine, pin));
            carries = bus && bus->FindNetName(net->GetNetName());
        }
        if (!carries) continue;
        // The pin's counterpart inside the block must have a connection of some kind. If not, the
        // loop goes on, since another pin may carry the same net.
        const CPad* inside = pin->GetHierConnectedPad();
        if (inside && inside->FirstConnection(ConnectionKind::kAllConnections)) return true;
    }
    return false;
}

bool GetDesignItemDBKeyValue(CDesignItem* item, CString& value) {
    if (!item || !item->FindAttribute(DesignAttributeId::kDatabaseKeyTable)) return false;
    const CAttribute* keyName = item->FindAttribute(DesignAttributeId::kDatabaseKeyName);
    if (!keyName) return false;
    // The lookup is indirect: the value of the key-name attribute serves as the name of the
    // attribute that holds the key.
    const CAttribute* key = item->FindAttribute(keyName->GetValue());
    if (!key) return false;
    // An empty key is still written to value although the result is false; the earlier exits leave
    // value untouched.
    value = key->GetValue();
    return !value.IsEmpty();
}
