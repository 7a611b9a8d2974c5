#pragma once

#include "platform/mfc/CObject.h"
#include "tools/hosttool/HostTool.h"

namespace marrowick::hosttool {

// The options of the whole tool, given before the group, taken off args:
//   --settings FILE      the settings file of the host suite
//   --extension KEY=EXT  registers a document template for a library or
//                        document class key (Parts, PcbFootprints, ...)
// kDone, or kBadInput with a message for an option it does not take.
int ApplyToolOptions(std::vector<std::string>& args, HostStreams& streams);

// The document class of a key of --extension; null for an unknown key.
const CRuntimeClass* DocumentClassOfKey(const std::string& key);

} // namespace marrowick::hosttool
