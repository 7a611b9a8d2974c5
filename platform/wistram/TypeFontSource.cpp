/*
 * Holds the font source shared by the process in a function-local static, together with the mutex
 * that guards the pointer. Get makes the installed source when the holder is empty, and Set swaps
 * in another one.
 */
#include "platform/wistram/TypeFontSource.h"

#include <mutex>

namespace {

struct ProcessTypeFontSource {
    std::mutex lock;
    std::shared_ptr<const ITypeFontSource> source;
};

ProcessTypeFontSource& TheTypeFontSource() {
    static ProcessTypeFontSource holder;
    return holder;
}

} // namespace

std::shared_ptr<const ITypeFontSource> GetTypeFontSource() {
    ProcessTypeFontSource& holder = TheTypeFontSource();
    std::lock_guard<std::mutex> guard(holder.lock);
    if (!holder.source) holder.source = std::make_shared<CInstalledTypeFontSource>();
    // The caller gets shared ownership, so its source lives on even if Set replaces it meanwhile.
    return holder.source;
}

std::shared_ptr<const ITypeFontSource> SetTypeFontSource(std::shared_ptr<const ITypeFontSource> source) {
    ProcessTypeFontSource& holder = TheTypeFontSource();
    std::lock_guard<std::mutex> guard(holder.lock);
    std::shared_ptr<const ITypeFontSource> previous = std::move(holder.source);
    holder.source = std::move(source);
    // Null when the holder was empty; passing that back to Set leads to the installed fonts again.
    return previous;
}
