#pragma once

#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CLayer.h"

#include <memory>
#include <vector>

class CPcbItems;

// A board of a design: its outline with its cut-outs and line width (the
// outline is widened by half of it). A board on a span of layers that does
// not run through the stack is only as thick as that span.
class CBoard : public CBoundaryShape {
public:
    CBoard() = default;
    explicit CBoard(const CBoundaryShape& outline) : CBoundaryShape(outline) {}
    // Null: the board runs through the whole stack.
    CLayerSpan* GetSpan() const { return m_span; }
    void SetSpan(CLayerSpan* span) { m_span = span; }

private:
    CLayerSpan* m_span = nullptr;
};

// What the 3D model of a board needs beside its copper: the layer stack
// from top to bottom (the copper layers and the dielectric layers between
// them, each with its thickness), the boards, and the design parameters'
// flag word. Owned by the board's items (CPcbItems::Stack).
//
// Threads: like the rest of the data model, one thread at a time.
class CBoardStack {
public:
    // Type of the layers between the copper layers.
    static constexpr int kDielectricType = 64;
    // Design parameter flag: component models are placed without the
    // transformations stored with them.
    static constexpr unsigned kIgnoreSTEPTransformations = 1u << 15;

    explicit CBoardStack(CPcbItems& items) : m_items(items) {}
    CBoardStack(const CBoardStack&) = delete;
    CBoardStack& operator=(const CBoardStack&) = delete;

    // The stack from top to bottom. Without a stack of its own the design's
    // copper layers in their order make it.
    std::vector<CLayer*> Layers() const;
    bool HasOwnStack() const { return !m_stack.empty(); }
    // Appends a layer of the design to the stack.
    void Append(CLayer* layer) { m_stack.push_back(layer); }
    // Appends a dielectric layer, owned by the stack.
    CLayer* AppendDielectric(const CString& name, long thickness);
    // The sum of the thicknesses of the stack's layers.
    long GetThickness() const;

    // A span from the top copper layer to the bottom one (either way round).
    bool IsThroughHoleSpan(const CLayerSpan& span) const;
    // A span that reaches one outer copper layer but not both.
    bool IsBlindHoleSpan(const CLayerSpan& span) const;

    CBoard* AddBoard(const CBoundaryShape& outline);
    const std::vector<std::unique_ptr<CBoard>>& Boards() const { return m_boards; }
    int CountBoards() const { return static_cast<int>(m_boards.size()); }

    unsigned GetDesignFlags() const { return m_designFlags; }
    void SetDesignFlags(unsigned flags) { m_designFlags = flags; }
    bool IgnoreSTEPTransformations() const { return (m_designFlags & kIgnoreSTEPTransformations) != 0; }

private:
    // The outer copper layers of the stack (null when it has none).
    void OuterLayers(const CLayer*& top, const CLayer*& bottom) const;

    CPcbItems& m_items;
    std::vector<CLayer*> m_stack;
    std::vector<std::unique_ptr<CLayer>> m_dielectrics;
    std::vector<std::unique_ptr<CBoard>> m_boards;
    unsigned m_designFlags = 0;

public:
    // Takes the board out of the design and frees it; false when the design
    // does not hold it.
    bool DeleteBoard(CBoard* board);
    // Takes the board out without freeing it (undo keeps it), and puts such
    // a board back at its place in the order.
    std::unique_ptr<CBoard> DetachBoard(CBoard* board, std::size_t& index);
    void RestoreBoard(std::unique_ptr<CBoard> board, std::size_t index);
};
