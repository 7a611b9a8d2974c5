/*
 * Instantiates the library item combo over the dialog's combo window.
 */
#include "librarybasics/controls/LibItemComboImpl.h"

template class TLibItemCombo<CClosedSmartComboBox>;

IMPLEMENT_DYNCREATE(CLibItemCombo, CClosedSmartComboBox)
