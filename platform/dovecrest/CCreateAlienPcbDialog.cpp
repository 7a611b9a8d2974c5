/*
 * Supplies run-time class information for the layered dialog and its PCB variant.
 */
#include "platform/dovecrest/CCreateAlienPcbDialog.h"

IMPLEMENT_DYNAMIC(CCreateAlienLayeredDialog, CImportDialog)
IMPLEMENT_DYNAMIC(CCreateAlienPcbDialog, CCreateAlienLayeredDialog)
