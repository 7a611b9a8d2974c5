/*
 * Defines the runtime class data of the three window classes.
 */
#include "platform/mfc/CWnd.h"

IMPLEMENT_DYNAMIC(CWnd, CObject)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)
