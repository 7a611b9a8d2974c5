#pragma once

#include <bitset>

// The classes of design items that manufacturing output (post-processing)
// can be told to leave out.
enum class ECAMItemClass {
    Area,
    Board,
    Connection,
    Pad,
    MountingHole,
    Via,
    Track,
    Copper,
    DocShape,
    Text,
    Count
};

// A set of item classes that post-processing leaves out: a class is
// selected when its items are not output.
class CCAMSelections {
public:
    void SetSelected(ECAMItemClass itemClass, bool selected) { m_selected.set(Index(itemClass), selected); }
    bool IsSelected(ECAMItemClass itemClass) const { return m_selected.test(Index(itemClass)); }

private:
    static std::size_t Index(ECAMItemClass itemClass) { return static_cast<std::size_t>(itemClass); }
    std::bitset<static_cast<std::size_t>(ECAMItemClass::Count)> m_selected;
};
