/*
 * Builds a temporary design around a footprint so that the ordinary preview can show it. The
 * footprint is copied into a symbol, a part is made to fit that symbol, and one component of the
 * part is placed. The new document stays locked while the preview uses it, and every failure after
 * its creation unlocks and closes it again.
 */
#include "stepexchange/preview/FootprintPreview.h"

#include "stepexchange/preview/COCCSTEPPreviewDoc.h"
#include "stepexchange/preview/PreviewDocuments.h"
#include "designbasics/designhelpers/CIOop.h"
#include "platform/corlow/CBoardStack.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignDocuments.h"

namespace {

// The footprint design as a symbol of the design: its name, version, pads
// and attributes.
CSymbol* AddFootprintSymbol(CDesign& design, const CDesign& footprint) {
    CSymbol* symbol = design.NewSymbol(footprint.GetName(), footprint.GetSymbolType());
    if (!symbol) return nullptr;
    symbol->SetVersion(footprint.GetVersion());
    for (const CString& pad : footprint.PadNames()) symbol->AddPad(pad);
    for (const CString& name : footprint.AttributeNamesInOrder()) {
        CString value;
        // Attributes without a value are left out of the symbol.
        if (!footprint.GetAttributeValue(name, value)) continue;
        const CAttributeName* known = footprint.FindAttributeName(name);
        // The name is defined before it is used, with the footprint's type and id; a definition
        // that the design already has is kept.
        if (known && !design.FindAttributeName(name)) design.AddAttributeName(name, known->type, known->id);
        symbol->SetAttribute(name, known ? known->id : 0, value);
    }
    return symbol;
}

// A part of the symbol's name with one gate and a pin per pad ("1" to n),
// and the placed component "A1" of it.
void AddFootprintComponent(CDesign& design, CSymbol& symbol) {
    CString name = symbol.GetName();
    // The part, its gate and the component all refer to the symbol by this name, so an empty one
    // is replaced in the symbol as well.
    if (name.IsEmpty()) {
        name = "Unnamed Footprint";
        symbol.SetName(name);
    }
    CPart* part = design.NewPart(name);
    if (!part) return;
    part->AddFootprint(name, CString());
    const int pads = symbol.GetPadCount();
    part->SetPinCount(pads);
    part->AddBody()->AddGate(name);
    // Pins are numbered by count, not by pad name: three pads give pins "1", "2" and "3".
    for (int pin = 1; pin <= pads; ++pin) {
        const CString number = CString::Formatted("%d", pin);
        part->AddPin(number, number, number);
    }
    CComponent* component = design.AddComponent("A1", part, nullptr, CString(), name, true, nullptr);
    if (!component) return;
    if (CSymbolInstance* instance = component->FirstSymbolInstance()) {
        instance->SetPlaced(true);
        instance->SetNameDisplayed(false);
    }
}

void DiscardDocument(CTypedDocument* document) {
    document->LockAgainstDelete(false);
    document->OnCloseDocument();
}

} // namespace

COCCSTEPPreviewDoc* CreateFootprintPreview(CDesign* footprint) {
    CTypedDocTemplate* pcbTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CPcbDocument));
    CTypedDocument* made = CIOop::CreateNewDocumentBlind(pcbTemplate, "", "", "", nullptr);
    if (!made) return nullptr;
    // Locked at once; DiscardDocument or the preview document's destructor lifts the lock.
    made->LockAgainstDelete(true);
    auto* document = dynamic_cast<CDesignDocument*>(made);
    CDesign* design = document ? document->GetDesign() : nullptr;
    // A null footprint is noticed only here, when the document exists, so it has to be discarded.
    if (!design || !footprint) {
        DiscardDocument(made);
        return nullptr;
    }

    // The preview finds the design's document to close it.
    if (!design->GetDocument()) design->SetDocument(document);
    design->SetName(footprint->GetName());
    if (footprint->HasPcbItems()) {
        const bool ignore = footprint->PcbItems().Stack().IgnoreSTEPTransformations();
        CBoardStack& stack = design->PcbItems().Stack();
        // Sets or clears the one flag and leaves the stack's other design flags as they are.
        stack.SetDesignFlags(ignore ? stack.GetDesignFlags() | CBoardStack::kIgnoreSTEPTransformations
                                    : stack.GetDesignFlags() & ~CBoardStack::kIgnoreSTEPTransformations);
    }
    // If no symbol can be made, the preview still opens, without a component.
    if (CSymbol* symbol = AddFootprintSymbol(*design, *footprint)) AddFootprintComponent(*design, *symbol);

    COCCSTEPPreviewDoc* preview = OpenPreview(design, true);
    if (!preview) {
        DiscardDocument(made);
        return nullptr;
    }
    // Ownership passes only once the preview is open; until then this function discards the
    // document itself.
    preview->SetOwnsDesign(true);
    return preview;
}
