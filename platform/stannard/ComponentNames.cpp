/*
 * Looks for a free name by asking a predicate about one candidate after another; the component
 * version supplies a lookup in the design as that predicate.
 */
#include "platform/stannard/ComponentNames.h"

#include "platform/corlow/CDesign.h"
#include "platform/wistram/CNameRange.h"

CString FirstFreeComponentName(const CDesign* design, const CString& name) {
    if (!design) return name;
    return FirstFreeName(name, [design](const CString& candidate) { return design->FindComponent(candidate) != nullptr; });
}

CString FirstFreeName(const CString& name, const std::function<bool(const CString&)>& taken) {
    if (!taken(name)) return name;
    CString stem = name;
    long long number = 0;
    int digits = 0;
    if (!CNameRange::SplitName(name, stem, number, digits)) {
        stem = name;
        number = 0;
        digits = 0;
    }
    // The name itself is known to be taken, so counting starts one past its number: "C9" tries
    // "C10" first.
    for (long long n = number + 1;; ++n) {
        CString candidate = stem + CString::Formatted("%lld", n);
        if (!taken(candidate)) return candidate;
    }
}
