/*
 * Maps system colour elements to fixed values, whatever colours the desktop itself uses.
 */
#include "platform/mfc/CDC.h"

COLORREF GetSysColor(int element) {
    switch (element) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    default:
        return RGB(0, 0, 0);
    }
}
