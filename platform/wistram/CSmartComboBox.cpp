/*
 * Defines the run-time classes of the combo box chain, each naming its direct base.
 */
#include "platform/wistram/CSmartComboBox.h"

IMPLEMENT_DYNAMIC(CTTComboBox, CComboBox)
IMPLEMENT_DYNAMIC(COwnComboBox, CTTComboBox)
IMPLEMENT_DYNAMIC(CSmartComboBox, COwnComboBox)
IMPLEMENT_DYNAMIC(CClosedSmartComboBox, CSmartComboBox)
