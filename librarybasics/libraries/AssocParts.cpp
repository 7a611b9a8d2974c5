/*
 * Keeps a design's totals of associated parts in step with the parts and symbols its components
 * use. Adding first flattens: Flatten and FlattenPart call each other to fold nested needs into
 * the owning body or symbol, and ApplyAll then adds each entry, times the use count, to the
 * design. Deleting runs only that second half with a negative count, so it takes away matching
 * amounts only from lists that an earlier add has flattened.
 */
#include "librarybasics/libraries/AssocParts.h"

#include "librarybasics/libraries/LibraryLookups.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"

#include <algorithm>
#include <memory>

namespace {

void (*g_assocPartAdded)(CDesignItem*) = nullptr;

// The owner that flattened parts are counted into: a part's body or a
// symbol.
struct Owner {
    CPart* part = nullptr;
    CSymbol* symbol = nullptr;

    // Null when neither is set or the part has no body, so callers must check. The symbol wins if
    // both are set.
    CAssocPartList* List() const {
        if (symbol) return &symbol->AssocParts();
        return part ? part->GetBody() : nullptr;
    }
};

void Flatten(CDesign* design, CAssocPart* assoc, const Owner& owner);

void FlattenPart(CDesign* design, CPart* part) {
    CPartBody* body = part ? part->GetBody() : nullptr;
    if (!body) return;
    POSITION pos;
    for (CAssocPart* assoc = body->FirstAssocPart(pos); assoc; assoc = body->NextAssocPart(pos))
        Flatten(design, assoc, Owner{part, nullptr});
}

void Flatten(CDesign* design, CAssocPart* assoc, const Owner& owner) {
    // The minimum holds what flattening has already folded in, so only the rest is this entry's
    // own need: quantity 5 with minimum 2 leaves 3, and a nested part needed twice then adds 6.
    const int extra = assoc->GetQuantity() - assoc->GetMinQuantity();
    if (assoc->GetExpansion() || extra <= 0) return;
    // The mark is set before the recursion, so that parts naming each other end it: A brings B, B
    // brings A, and the second visit to A's entry for B returns at once.
    assoc->SetExpansion(assoc);
    CPart* assocPart = GetPart(design, assoc->GetPartName(), nullptr);
    if (!assocPart) return;
    // The nested part is flattened first, so its own list already carries the deeper needs and one
    // level of copying is enough.
    FlattenPart(design, assocPart);
    CPartBody* body = assocPart->GetBody();
    if (!body) return;
    POSITION pos;
    for (CAssocPart* nested = body->FirstAssocPart(pos); nested; nested = body->NextAssocPart(pos)) {
        // A part that comes back to itself through a nested one must not be counted as its own
        // need.
        if (owner.part && CDesign::ComparePartNames(owner.part->GetName(), nested->GetPartName()) == 0) continue;
        CAssocPartList* list = owner.List();
        if (!list) continue;
        CAssocPart* entry = list->FindAssocPart(nested->GetPartName());
        if (!entry) entry = list->AddAssocPart(nested->GetPartName(), 0);
        entry->SetQuantity(entry->GetQuantity() + nested->GetQuantity() * extra);
        // Both figures rise by the same amount, so the entry's own need is unchanged and the
        // folded-in share is not expanded a second time.
        entry->SetMinQuantity(entry->GetMinQuantity() + nested->GetQuantity() * extra);
    }
}

void Apply(CDesign* design, const CAssocPart& assoc, bool countMinimum, int count) {
    CAssocPart* entry = design->FindAssocPart(assoc.GetPartName());
    if (!entry) {
        entry = design->AddAssocPart(assoc.GetPartName(), 0);
        if (g_assocPartAdded) g_assocPartAdded(entry);
    }
    // Totals stop at 0 and, unless the minimum is being counted too, at the entry's minimum. With
    // quantity 5, minimum 4 and 3 to take away, the result is 4; with countMinimum it is 2, and
    // the minimum becomes 1.
    int quantity = std::max(0, count * assoc.GetQuantity() + entry->GetQuantity());
    if (!countMinimum) quantity = std::max(quantity, entry->GetMinQuantity());
    if (quantity != 0) {
        entry->SetQuantity(quantity);
        if (countMinimum) entry->SetMinQuantity(std::max(0, count * assoc.GetQuantity() + entry->GetMinQuantity()));
        return;
    }
    // The part goes with its entry only when no component uses it: a part
    // that components still refer to must stay.
    CPart* part = design->FindPart(entry->GetPartName());
    // The part was looked up first, because its name comes from the entry deleted here.
    design->DeleteAssocPart(entry);
    if (part && !design->IsPartInUse(part)) design->DeletePart(part);
}

void ApplyAll(CDesign* design, const CAssocPartList* list, bool countMinimum, int count) {
    if (!list) return;
    POSITION pos;
    for (CAssocPart* assoc = list->FirstAssocPart(pos); assoc; assoc = list->NextAssocPart(pos))
        Apply(design, *assoc, countMinimum, count);
}

} // namespace

void SetAssocPartAddedCallback(void (*callback)(CDesignItem*)) {
    g_assocPartAdded = callback;
}

void AddAssocParts(CDesign* design, CPart* part, CSymbol* symbol, bool countMinimum, int count) {
    if (!design || design->m_bSuppressAssocParts) return;
    FlattenPart(design, part);
    // Applying may delete a part that is unused, this one too when it names
    // itself: its body stays alive for the walk.
    const std::shared_ptr<CPartBody> body = part ? part->GetSharedBody() : nullptr;
    ApplyAll(design, body.get(), countMinimum, count);
    if (!symbol) return;
    POSITION pos;
    // The symbol's entries are flattened before they are applied, just as the part's were, so that
    // the design receives the full counts.
    for (CAssocPart* assoc = symbol->FirstAssocPart(pos); assoc; assoc = symbol->NextAssocPart(pos))
        Flatten(design, assoc, Owner{nullptr, symbol});
    ApplyAll(design, &symbol->AssocParts(), countMinimum, count);
}

void DeleteAssocParts(CDesign* design, CPart* part, CSymbol* symbol, bool countMinimum, int count) {
    if (!design) return;
    // Shares ownership for the walk, since an entry that reaches 0 may take this very part out of
    // the design.
    const std::shared_ptr<CPartBody> body = part ? part->GetSharedBody() : nullptr;
    ApplyAll(design, body.get(), countMinimum, -count);
    if (symbol) ApplyAll(design, &symbol->AssocParts(), countMinimum, -count);
}
