/*
 * Shows the live snapshot switches as check boxes and writes a tick back to them. Box k, its text
 * key and switch k share one index from 0 to 14. The settings are fetched from the controller at
 * each use and may be null, so no pointer to them is kept. A user's tick and a call of setSwitch()
 * end in the same code, while refresh() goes the other way with signals blocked.
 */
#include "router/ui/SnapshotAttributesWindow.h"

#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/DisplayWindowTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSignalBlocker>

namespace marrowick::ui {

SnapshotAttributesWindow::SnapshotAttributesWindow(BoardWindow& boardWindow, QWidget* parent)
    : AppDialogBase(parent), boardWindow_(boardWindow) {
    setObjectName("snapshot_attributes_window");
    const board::Locale& locale = boardWindow.getLocale();
    setWindowTitle(displayQText(locale, "attributes_title"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 1, 10, 1);
    // An empty line after these boxes groups them: view display, mode,
    // picking, manual routing values, the extra values, list windows.
    constexpr std::array<int, 5> GROUP_ENDS = {3, 4, 7, 12, 13};
    int row = 0;
    for (int k = 0; k < SWITCH_COUNT; ++k) {
        auto* box = new QCheckBox(displayQText(locale, "switch_" + std::to_string(k)), this);
        box->setObjectName(QString("switch_%1").arg(k));
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) { setSwitch(k, on); });
        boxes_[static_cast<std::size_t>(k)] = box;
        grid->addWidget(box, row++, 0);
        // A group end uses up one more grid row: box 3 stands in row 3, row 4 stays empty and box
        // 4 follows in row 5.
        if (std::find(GROUP_ENDS.begin(), GROUP_ENDS.end(), k) != GROUP_ENDS.end()) grid->setRowMinimumHeight(row++, 10);
    }
    refresh();
    adjustSize();
}

void SnapshotAttributesWindow::refresh() {
    const interaction::InteractiveSettings* settings = boardWindow_.controller().getSettings();
    if (settings == nullptr) return;
    for (int k = 0; k < SWITCH_COUNT; ++k) {
        QCheckBox* box = boxes_[static_cast<std::size_t>(k)];
        const QSignalBlocker blocker(box);
        box->setChecked(settings->getSnapshotAttributes().get(k));
    }
}

// After a user's tick the box already has its state; setChecked() matters for calls from code, and
// the blocker keeps it from calling back into this method. Without settings only the box changes,
// until a refresh() with settings shows the live switch.
void SnapshotAttributesWindow::setSwitch(int index, bool on) {
    if (index < 0 || index >= SWITCH_COUNT) return;
    {
        QCheckBox* box = boxes_[static_cast<std::size_t>(index)];
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
    if (interaction::InteractiveSettings* settings = boardWindow_.controller().getSettings())
        settings->snapshotAttributes().set(index, on);
}

bool SnapshotAttributesWindow::isSwitchBoxChecked(int index) const {
    return boxes_.at(static_cast<std::size_t>(index))->isChecked();
}

} // namespace marrowick::ui
