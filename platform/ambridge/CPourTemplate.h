#pragma once

#include "platform/mfc/WinTypes.h"

class CPcbItems;
class CTemplate;

// Pours a template of a board: its copper is made again as the template's
// outline on its layer, as copper of its net, with a cut-out round every
// pad, via and track of another net on that layer (the item grown by the
// template's clearance, else by the board's widest copper spacing).
//
// This is the stand-in of the host's pour: cut-outs are the grown item
// outlines one by one (tracks by their straight chords), not merged with
// each other or clipped to the outline.
class CPourTemplate {
public:
    // mode is the host's (1: pour the template's own net).
    explicit CPourTemplate(int mode, CPcbItems& items) : m_mode(mode), m_items(items) {}

    // No message boxes while pouring.
    void SetSilent() { m_silent = true; }
    // Replaces the template's coppers by the new pour; percent is the
    // host's fill factor. False when the template has no net or layer.
    bool Pour(CTemplate* tmpl, int percent);

private:
    int m_mode;
    CPcbItems& m_items;
    bool m_silent = false;
};
