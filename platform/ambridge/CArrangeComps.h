#pragma once

class CDesign;

// Arranges the components of a board that have no place yet.
class CArrangeComps {
public:
    explicit CArrangeComps(CDesign* design) : m_design(design) {}
    // Puts every unplaced component (its first instance) in a row from the
    // origin, in design order, each one its own width and a gap of 100 thou
    // right of the one before. The arguments are the host's (the layer, and
    // whether to select, redraw and record undo) and are not read.
    void Stack(int, bool, bool, bool);

private:
    CDesign* m_design;
};
