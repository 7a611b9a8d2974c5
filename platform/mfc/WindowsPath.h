#pragma once

#include <string>
#include <string_view>

// Paths of the Windows world on this system: they may use backslashes and
// name files in another case than the disk does.

// Backslashes become slashes.
std::string ToNativePath(std::string_view path);

// The native form of the path, with every leading part that exists on disk
// only in another case replaced by the name found on disk (the first in byte
// order when several differ in case alone). Parts behind the first one that
// cannot be found are kept as given.
std::string ResolvePathCase(std::string_view path);
