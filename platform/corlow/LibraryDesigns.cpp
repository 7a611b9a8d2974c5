/*
 * Supplies the run-time classes of the library designs and recognises panels by the class of the
 * document holding the design. A null design, or one without a document, is not a panel.
 */
#include "platform/corlow/LibraryDesigns.h"

#include "platform/corlow/DesignDocuments.h"

IMPLEMENT_DYNAMIC(CPcbSymDesign, CSymbolDesign)
IMPLEMENT_DYNAMIC(CPcbDocSymDesign, CSymbolDesign)
IMPLEMENT_DYNAMIC(CScmSymDesign, CSymbolDesign)
IMPLEMENT_DYNAMIC(CScmDocSymDesign, CSymbolDesign)
IMPLEMENT_DYNAMIC(CPackageLibrary, CTypedDocument)

bool IsPanelDesign(const CDesign* design) {
    return design && design->GetDocument() && design->GetDocument()->IsKindOf(RUNTIME_CLASS(CPanelDocument));
}

bool IsPanelProfile(const CDesign* design) {
    return design && design->GetDocument() && design->GetDocument()->IsKindOf(RUNTIME_CLASS(CPanelProfileDocument));
}
