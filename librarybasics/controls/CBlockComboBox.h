#pragma once

#include "librarybasics/controls/CLibItemCombo.h"

// The combo of schematic blocks: block files of a folder or a file (listed
// by file name, shown as NAME {FOLDER} with library names), or the blocks
// of a design, through a name filter and a pin count. An empty block filter
// passes every block.
class CADDLESTONE_API CBlockComboBox : public CLibItemCombo {
public:
    CBlockComboBox();
    // Hides the base's name filter: this one filters block names.
    void SetFilter(const CString& filter) { m_blockFilter = filter; }
    // -1 for any pin count.
    void SetNumOfPins(int pins) { m_blockPins = pins; }
    void ListItem(const CString& file);

protected:
    void ListItemsInDesign(CDesign* design) override;
    void ListItemsInLibrary(const CString& library) override;
    CString FormatString(const CString& name, const CString& library) const override;

private:
    bool NameAccepted(const CString& name) const;

    CString m_blockFilter;
    int m_blockPins = -1;
};
