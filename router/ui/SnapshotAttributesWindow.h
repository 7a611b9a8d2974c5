#pragma once

#include "router/ui/AppDialogBase.h"

#include <array>

class QCheckBox;

namespace marrowick::interaction {
class SnapshotInput;
class SnapshotOutput;
} // namespace marrowick::interaction

namespace marrowick::ui {

class BoardWindow;

// The 15 switches of the live settings that say what a view snapshot made
// from now on restores; a tick takes effect at once (nothing is logged).
class SnapshotAttributesWindow final : public AppDialogBase {
public:
    static constexpr int SWITCH_COUNT = 15;

    SnapshotAttributesWindow(BoardWindow& boardWindow, QWidget* parent);

    // The boxes show the live switches.
    void refresh();
    // As a user's tick does.
    void setSwitch(int index, bool on);
    bool isSwitchBoxChecked(int index) const;

private:
    BoardWindow& boardWindow_;
    std::array<QCheckBox*, SWITCH_COUNT> boxes_{};
};

} // namespace marrowick::ui
