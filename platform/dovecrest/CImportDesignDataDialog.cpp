/*
 * Supplies the MFC run-time class data of the design data options dialog.
 */
#include "platform/dovecrest/CImportDesignDataDialog.h"

IMPLEMENT_DYNAMIC(CImportDesignDataDialog, CImportDialog)
