/*
 * Ties the footprint dialog to CImportDialog in the run-time class information.
 */
#include "platform/dovecrest/CCreateAlienFootprintsDialog.h"

IMPLEMENT_DYNAMIC(CCreateAlienFootprintsDialog, CImportDialog)
