/*
 * Hands the folder question to a replaceable chooser kept in a function-local static, and treats
 * an empty answer like a cancelled one.
 */
#include "platform/wistram/SelectDirectory.h"

#include <utility>

namespace {

DirectoryChooser& InstalledChooser() {
    static DirectoryChooser chooser;
    return chooser;
}

} // namespace

bool SelectDirectory(const CString& startFolder, CString& chosenFolder, const CString& title) {
    if (!InstalledChooser()) return false;
    // The chooser fills a local text, so chosenFolder keeps its old value unless a folder was
    // really chosen.
    CString chosen;
    if (!InstalledChooser()(startFolder, chosen, title) || chosen.IsEmpty()) return false;
    chosenFolder = chosen;
    return true;
}

DirectoryChooser SetDirectoryChooser(DirectoryChooser chooser) {
    return std::exchange(InstalledChooser(), std::move(chooser));
}
