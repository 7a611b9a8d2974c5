/*
 * Bounds scope recursion through a count in the shared context, raised when a guard enters and
 * lowered when that guard dies.
 */
#include "router/designfile/ReadContext.h"

#include "router/designfile/Keyword.h"

namespace marrowick::designfile {

ReadContext::NestedScope::NestedScope(ReadContext& context, const Keyword& keyword)
    : context_(context), entered_(context.nesting_ < MAX_SCOPE_NESTING) {
    if (entered_) {
        ++context_.nesting_;
    } else {
        context_.report("scope '" + std::string(keyword.name()) + "' nested deeper than " +
                        std::to_string(MAX_SCOPE_NESTING) + " levels");
    }
}

ReadContext::NestedScope::~NestedScope() {
    // A refused guard never raised the count, so lowering it would loosen the bound.
    if (entered_) --context_.nesting_;
}

} // namespace marrowick::designfile
