#include "platform/stannard/ComponentNames.h"

#include "platform/corlow/CDesign.h"
#include "platform/wistram/CNameRange.h"

CString FirstFreeComponentName(const CDesign* design, const CString& name) {
    if (!design || !design->FindComponent(name)) return name;
    CString stem = name;
    long long number = 0;
    int digits = 0;
    if (!CNameRange::SplitName(name, stem, number, digits)) {
        stem = name;
        number = 0;
        digits = 0;
    }
    for (long long n = number + 1;; ++n) {
        CString candidate = stem + CString::Formatted("%lld", n);
        if (!design->FindComponent(candidate)) return candidate;
    }
}
