/*
 * Builds an item's name by trying its dynamic type against one kind after another; the first match
 * decides, so the order of the tests counts for an item that fits several. A pad or footprint
 * takes its name from the owning component if it has one, while conductors get a kind word and
 * their net.
 */
#include "platform/corlow/ReferenceName.h"

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"

namespace {

// A missing or unnamed net leaves the bare kind, without a trailing space.
CString WithNet(const char* kind, const CNet* net) {
    CString name(kind);
    if (net && !net->GetName().IsEmpty()) name += CString(" ") + net->GetName();
    return name;
}

} // namespace

CString GetReferenceName(const CDesignItem* item) {
    if (!item) return CString();
    if (const auto* pad = dynamic_cast<const CPad*>(item)) {
        const CSymbolInstance* instance = pad->GetSymbolInstance();
        if (instance && instance->GetOwner()) return instance->GetOwner()->GetName() + "-" + pad->GetName();
        return pad->GetName().IsEmpty() ? CString("Pad") : CString("Pad ") + pad->GetName();
    }
    if (const auto* instance = dynamic_cast<const CSymbolInstance*>(item))
        return instance->GetOwner() ? instance->GetOwner()->GetName() : CString();
    if (dynamic_cast<const CVia*>(item)) return WithNet("Via", item->GetNet());
    if (dynamic_cast<const CMountingHole*>(item)) return CString("Hole");
    if (dynamic_cast<const CTrack*>(item)) return WithNet("Track", item->GetNet());
    if (const auto* copper = dynamic_cast<const CBoardCopper*>(item)) {
        // On a layer that is not electrical, or without a layer, it is a drawing even if it has a
        // net.
        if (copper->layer && copper->layer->IsElectrical()) return WithNet("Copper", copper->net);
        return CString("Shape");
    }
    if (dynamic_cast<const CCopper*>(item)) return WithNet("Copper", item->GetNet());
    if (dynamic_cast<const CDocShape*>(item)) return CString("Shape");
    if (dynamic_cast<const CFreeText*>(item)) return CString("Text");
    return CString();
}
