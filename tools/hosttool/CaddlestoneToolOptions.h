#pragma once

#include "platform/mfc/CObject.h"
#include "tools/hosttool/HostTool.h"

#include <span>

namespace marrowick::hosttool {

// The options of the whole tool, given before the group, taken off args:
//   --settings FILE      the settings file of the host suite
//   --extension KEY=EXT  registers a document template for a library or
//                        document class key (Parts, PcbFootprints, ...)
// kDone, or kBadInput with a message for an option it does not take.
int ApplyToolOptions(std::vector<std::string>& args, HostStreams& streams);

// The document class of a key of --extension; null for an unknown key.
const CRuntimeClass* DocumentClassOfKey(const std::string& key);

struct ClassKey {
    const char* key;
    const CRuntimeClass* documentClass;
};
// The keys of the library classes (Parts, PcbFootprints, ...), in the order
// the host lists them.
std::span<const ClassKey> LibraryClassKeys();

// A whole number of an option (decimal, or hexadecimal after 0x); false for
// a text that is not one.
bool ParseToolNumber(const std::string& text, int& value);

} // namespace marrowick::hosttool
