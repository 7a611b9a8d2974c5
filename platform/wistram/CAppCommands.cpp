/*
 * Keeps one process-wide map from command number to name; setting a number again replaces its
 * earlier name.
 */
#include "platform/wistram/CAppCommands.h"

#include <map>

namespace {

std::map<UINT, CString>& Names() {
    static std::map<UINT, CString> names;
    return names;
}

} // namespace

CString CAppCommands::GetName(UINT command) {
    auto it = Names().find(command);
    return it == Names().end() ? CString() : it->second;
}

void CAppCommands::SetName(UINT command, const CString& name) {
    Names()[command] = name;
}
