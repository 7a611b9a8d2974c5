/*
 * Keeps the help topics on one stack shared by the whole process, a vector whose back is the
 * innermost topic. Each Push needs its own Pop, while Remove can take a topic out from the middle.
 */
#include "platform/wistram/CHelpContext.h"

#include <algorithm>

namespace {
std::vector<UINT>& Contexts() {
    static std::vector<UINT> contexts;
    return contexts;
}
} // namespace

void CHelpContext::Push(UINT context) { Contexts().push_back(context); }

void CHelpContext::Pop() {
    if (!Contexts().empty()) Contexts().pop_back();
}

UINT CHelpContext::Current() { return Contexts().empty() ? 0 : Contexts().back(); }

int CHelpContext::Depth() { return static_cast<int>(Contexts().size()); }

void CHelpContext::Remove(UINT context) {
    auto& contexts = Contexts();
    contexts.erase(std::remove(contexts.begin(), contexts.end(), context), contexts.end());
}
