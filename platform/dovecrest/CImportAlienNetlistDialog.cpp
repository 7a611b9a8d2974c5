/*
 * Passes a request for part mappings on to the reader, and copes with a missing one.
 */
#include "platform/dovecrest/CImportAlienNetlistDialog.h"

#include "platform/dovecrest/CImport.h"

IMPLEMENT_DYNAMIC(CImportAlienNetlistDialog, CImportDialog)

CPartMapList* CImportAlienNetlistDialog::GetPartMappings() {
    return m_reader ? m_reader->GetPartMappings() : nullptr;
}
