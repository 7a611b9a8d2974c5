/*
 * Supplies the run-time class data that ties CLibraryDocument to its base CTypedDocument.
 */
#include "platform/wistram/CLibraryDocument.h"

IMPLEMENT_DYNAMIC(CLibraryDocument, CTypedDocument)
