/*
 * Lays the unplaced components of a design out in one row along y 0 and marks them placed, so that
 * a later call passes over them.
 */
#include "platform/ambridge/CArrangeComps.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbolInstance.h"

namespace {

// 100 thou in design units.
constexpr long long kGap = 254000;

} // namespace

void CArrangeComps::Stack(int, bool, bool, bool) {
    if (!m_design) return;
    long long x = 0;
    for (int i = 0; i < m_design->GetComponentCount(); ++i) {
        CSymbolInstance* instance = m_design->GetComponentAt(i)->FirstSymbolInstance();
        if (!instance || instance->IsPlaced()) continue;
        // The instance's pads stand about its position.
        CBox box;
        for (const CPad* pad : instance->Pads()) box.Include(pad->GetPosition());
        // Pads at -100 to 300 give left -100 and width 400; with x at 0 the instance goes to 100,
        // its leftmost pad to 0, and x moves on to 400 plus the gap.
        const long long left = box.IsEmpty() ? 0 : box.left;
        const long long width = box.IsEmpty() ? 0 : box.Width();
        instance->SetPosition(CPoint(static_cast<int>(x - left), 0));
        instance->SetPlaced(true);
        x += width + kGap;
    }
}
