/*
 * Gives access to the design's display data and walks its layers and layer spans. Colours,
 * selection and defaults sit in one object made on first request, so the getters work in any
 * order. The walks draw on the PCB items where the design has them; otherwise layers come from the
 * plain list and there are no spans.
 */
#include "platform/corlow/CDesign.h"

#include "platform/corlow/CDesignDisplay.h"
#include "platform/corlow/CLayer.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/VectorPositions.h"

using vector_positions::Head;
using vector_positions::NextIn;
using vector_positions::NextOwned;

namespace {

CDesignDisplay& DesignDisplayOf(std::shared_ptr<CDesignDisplay>& display) {
    if (!display) display = std::make_shared<CDesignDisplay>();
    return *display;
}

} // namespace

CColourSet* CDesign::GetDesignColours() {
    return &DesignDisplayOf(m_display).colours;
}

CSelectionOverview* CDesign::GetSelectionOverview() {
    return &DesignDisplayOf(m_display).selection;
}

CDesignDefaults* CDesign::GetDesignDefaults() {
    return &DesignDisplayOf(m_display).defaults;
}

CLayer* CDesign::FirstLayer(POSITION& pos) const {
    pos = Head();
    return NextLayer(pos);
}

CLayer* CDesign::NextLayer(POSITION& pos) const {
    if (!m_pcbItems) return NextOwned(m_layers, pos);
    // Few layers: the order is taken afresh at every step, so that a walk
    // sees the order as it stands.
    const std::vector<CLayer*> ordered = m_pcbItems->OrderedLayers();
    // The ordered list ends with this call, so the layer pointer is copied out of it before
    // returning.
    CLayer* const* layer = NextIn(ordered, pos);
    return layer ? *layer : nullptr;
}

CLayerSpan* CDesign::FirstLayerSpan(POSITION& pos, bool composite) const {
    pos = Head();
    return NextLayerSpan(pos, composite);
}

CLayerSpan* CDesign::NextLayerSpan(POSITION& pos, bool composite) const {
    if (!m_pcbItems) {
        pos = nullptr;
        return nullptr;
    }
    // Skipped composite spans move the position on too, so the next call resumes after the span
    // returned here.
    for (CLayerSpan* span = NextOwned(m_pcbItems->Spans(), pos); span; span = NextOwned(m_pcbItems->Spans(), pos))
        if (composite || !span->IsComposite()) return span;
    return nullptr;
}
