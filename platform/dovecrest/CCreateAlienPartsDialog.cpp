/*
 * Ties the part dialog to CImportDialog in the run-time class information.
 */
#include "platform/dovecrest/CCreateAlienPartsDialog.h"

IMPLEMENT_DYNAMIC(CCreateAlienPartsDialog, CImportDialog)
