/*
 * Ties the netlist dialog to CImportDialog in the run-time class information.
 */
#include "platform/dovecrest/CCreateAlienPcbNetlistDialog.h"

IMPLEMENT_DYNAMIC(CCreateAlienPcbNetlistDialog, CImportDialog)
