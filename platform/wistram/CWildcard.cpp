/*
 * Matches whole texts against the stored pattern through StringMatch.
 */
#include "platform/wistram/CWildcard.h"

#include "platform/wistram/TextUtilities.h"

bool CWildcard::Match(const CString& text) const {
    return StringMatch(m_pattern, text, false);
}
