/*
 * Defines the runtime class data that DECLARE_DYNAMIC declares for both classes.
 */
#include "platform/wistram/CTypedDocument.h"

IMPLEMENT_DYNAMIC(CTypedDocument, COleDocument)
IMPLEMENT_DYNAMIC(CTypedDocTemplate, CDocTemplate)
