/*
 * Connects document classes to makers that build an editor document together with a new design of
 * the matching kind.
 */
#include "platform/corlow/EditorDocuments.h"

#include "platform/corlow/LibraryDesigns.h"

namespace {

template <class Document, class Design>
CTypedDocument* MakeEditor(const CRuntimeClass*) {
    // The new design passes straight to the document, whose unique_ptr deletes it.
    return new CEditorDocument<Document>(new Design);
}

// The lambda runs during static initialisation for its registrations alone; the flag just gives it
// something to initialise and is not read.
[[maybe_unused]] const bool kMakersRegistered = [] {
    CTypedDocTemplate::RegisterDocumentMaker(RUNTIME_CLASS(CPartDocument), &MakeEditor<CPartDocument, CPartDesign>);
    CTypedDocTemplate::RegisterDocumentMaker(RUNTIME_CLASS(CPcbSymDocument), &MakeEditor<CPcbSymDocument, CPcbSymDesign>);
    CTypedDocTemplate::RegisterDocumentMaker(RUNTIME_CLASS(CScmSymDocument), &MakeEditor<CScmSymDocument, CScmSymDesign>);
    CTypedDocTemplate::RegisterDocumentMaker(RUNTIME_CLASS(CPcbDocSymDocument),
                                             &MakeEditor<CPcbDocSymDocument, CPcbDocSymDesign>);
    CTypedDocTemplate::RegisterDocumentMaker(RUNTIME_CLASS(CScmDocSymDocument),
                                             &MakeEditor<CScmDocSymDocument, CScmDocSymDesign>);
    return true;
}();

} // namespace
