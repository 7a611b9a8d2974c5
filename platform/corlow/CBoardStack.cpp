/*
 * Answers questions about a board's layer stack and keeps the list of its boards. Thickness and
 * hole-span tests all start from Layers, which gives the explicit stack or, while that is empty,
 * the design's electrical layers. The stack holds a reference to the CPcbItems that made it, so it
 * must not outlive them.
 */
#include "platform/corlow/CBoardStack.h"

#include "platform/corlow/CPcbItems.h"

CBoardStack& CPcbItems::Stack() {
    if (!m_stack) m_stack = std::make_shared<CBoardStack>(*this);
    return *m_stack;
}

std::vector<CLayer*> CBoardStack::Layers() const {
    // A single appended layer, even a dielectric one, switches the fallback off, so the copper
    // layers then have to be appended too.
    if (!m_stack.empty()) return m_stack;
    std::vector<CLayer*> copper;
    for (CLayer* layer : m_items.OrderedLayers())
        if (layer->IsElectrical()) copper.push_back(layer);
    return copper;
}

CLayer* CBoardStack::AppendDielectric(const CString& name, long thickness) {
    m_dielectrics.push_back(std::make_unique<CLayer>(name, kDielectricType));
    CLayer* layer = m_dielectrics.back().get();
    layer->SetThickness(thickness);
    // m_stack only refers to the layer; m_dielectrics owns it.
    m_stack.push_back(layer);
    return layer;
}

long CBoardStack::GetThickness() const {
    long sum = 0;
    for (const CLayer* layer : Layers()) sum += layer->GetThickness();
    return sum;
}

// With a single electrical layer, top and bottom are the same layer.
void CBoardStack::OuterLayers(const CLayer*& top, const CLayer*& bottom) const {
    top = bottom = nullptr;
    for (const CLayer* layer : Layers()) {
        if (layer->GetEffectiveType() != CLayer::kElectricalType) continue;
        if (!top) top = layer;
        bottom = layer;
    }
}

bool CBoardStack::IsThroughHoleSpan(const CLayerSpan& span) const {
    const CLayer* top = nullptr;
    const CLayer* bottom = nullptr;
    OuterLayers(top, bottom);
    // Without this test a span with two null ends would match the null outer layers.
    if (!top) return false;
    return (span.start == top && span.end == bottom) || (span.start == bottom && span.end == top);
}

// With copper layers A, B, C and D from top to bottom, A to B is blind, A to D is a through hole
// and B to C is neither.
bool CBoardStack::IsBlindHoleSpan(const CLayerSpan& span) const {
    const CLayer* top = nullptr;
    const CLayer* bottom = nullptr;
    OuterLayers(top, bottom);
    if (!top || IsThroughHoleSpan(span)) return false;
    const auto outer = [&](const CLayer* l) { return l == top || l == bottom; };
    return outer(span.start) || outer(span.end);
}

CBoard* CBoardStack::AddBoard(const CBoundaryShape& outline) {
    m_boards.push_back(std::make_unique<CBoard>(outline));
    return m_boards.back().get();
}

bool CBoardStack::DeleteBoard(CBoard* board) {
    std::size_t index = 0;
    // The returned pointer is a temporary, so the board is freed when this statement ends.
    return DetachBoard(board, index) != nullptr;
}

// The index is written only when the board is found. Passed to RestoreBoard with the other boards
// unchanged, it restores the old order.
std::unique_ptr<CBoard> CBoardStack::DetachBoard(CBoard* board, std::size_t& index) {
    for (std::size_t i = 0; i < m_boards.size(); ++i)
        if (m_boards[i].get() == board) {
            std::unique_ptr<CBoard> taken = std::move(m_boards[i]);
            m_boards.erase(m_boards.begin() + static_cast<std::ptrdiff_t>(i));
            index = i;
            return taken;
        }
    return nullptr;
}

void CBoardStack::RestoreBoard(std::unique_ptr<CBoard> board, std::size_t index) {
    if (!board) return;
    // Boards may have gone since the detach: index 3 with one board left becomes 1, which appends.
    if (index > m_boards.size()) index = m_boards.size();
    m_boards.insert(m_boards.begin() + static_cast<std::ptrdiff_t>(index), std::move(board));
}
