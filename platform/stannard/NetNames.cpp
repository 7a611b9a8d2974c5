/*
 * Gathers the design's net names into a set once, so that each candidate FirstFreeName tries costs
 * a set lookup and not another walk over the nets.
 */
#include "platform/stannard/NetNames.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CNet.h"
#include "platform/stannard/ComponentNames.h"

#include <set>

CString FindFreeNetName(const CDesign* design, const CString& name) {
    if (!design) return name;
    std::set<CString> names;
    POSITION pos = nullptr;
    for (CNet* net = design->FirstNet(pos); net; net = design->NextNet(pos)) names.insert(net->GetName());
    return FirstFreeName(name, [&names](const CString& candidate) { return names.count(candidate) != 0; });
}
