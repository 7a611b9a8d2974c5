#pragma once

#include "platform/mfc/CString.h"

#include <functional>

// The suite's folder chooser: shows the folders from the start folder (none:
// the chooser's own start) and answers true with the chosen folder. It runs
// through the installed chooser (a window front end shows a folder dialog, a
// test or tool plays a script); without one nothing is chosen, so that a
// headless host never blocks. User-interface thread only.
bool SelectDirectory(const CString& startFolder, CString& chosenFolder, const CString& title);

using DirectoryChooser = std::function<bool(const CString& startFolder, CString& chosenFolder, const CString& title)>;
// Installs a chooser and returns the previous one; an empty one restores the
// headless default.
DirectoryChooser SetDirectoryChooser(DirectoryChooser chooser);
