/*
 * Instantiates the library item combo over the grid-cell window.
 */
#include "librarybasics/controls/CLibItemComboOG.h"

#include "librarybasics/controls/LibItemComboImpl.h"

template class TLibItemCombo<CClosedSmartComboBoxOG>;

IMPLEMENT_DYNCREATE(CLibItemComboOG, CClosedSmartComboBoxOG)
