#pragma once

#include "platform/dovecrest/CImportDialog.h"

class CImport;
class CPartMapList;

// The import dialog of a netlist: the (part, footprint) pairs of the file
// and what each is to become, taken from the reader's mapping pass when the
// dialog first asks for them. The reader is borrowed.
class CImportAlienNetlistDialog : public CImportDialog {
    DECLARE_DYNAMIC(CImportAlienNetlistDialog)
public:
    CImportAlienNetlistDialog(UINT titleId, CImport* reader, CWnd* parent = nullptr)
        : CImportDialog(titleId, parent), m_reader(reader) {}

    CImport* GetReader() const { return m_reader; }
    // The reader's mapping list (its mapping pass runs on the first call);
    // null without a reader.
    CPartMapList* GetPartMappings();

private:
    CImport* m_reader;
};
