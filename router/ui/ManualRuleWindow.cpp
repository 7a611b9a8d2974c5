/*
 * Edits the manual routing rules kept in the interactive settings, so the window holds no copy of
 * them itself. A pick in the via rule or clearance class box goes straight to the settings, while
 * a typed width goes through the board controller for the layer entry chosen at that moment. In
 * the other direction refresh() reads board and settings back into the controls, and
 * showWidthForEntry() reduces the half widths of the chosen layers to the one full width in the
 * field.
 */
#include "router/ui/ManualRuleWindow.h"

#include "router/board/RouterBoard.h"
#include "router/board/ViaPolicy.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ClassComboBox.h"
#include "router/ui/LayerComboBox.h"
#include "router/ui/NumberField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <cmath>

namespace marrowick::ui {

ManualRuleWindow::ManualRuleWindow(BoardWindow& boardWindow)
    : SettingsWindowBase(boardWindow, SecondaryWindowIndex::MANUAL_ROUTE_SETTINGS) {
    setWindowTitle(text("manual_rule_title"));
    // The board must exist before this window is built, since the class and layer boxes take their
    // entries from it here; refresh() just returns when there is none.
    board::RouterBoard& b = *controller().getBoard();
    auto* grid = new QGridLayout(this);
    viaRuleBox_ = new QComboBox(this);
    classBox_ = new ClassComboBox(b.rules().clearanceTable(), this);
    widthField_ = new NumberField(boardWindow.getLocale(), 7, this);
    layerBox_ = new LayerComboBox(b.layers(), boardWindow.getLocale(), this);
    grid->addWidget(new QLabel(text("via_rule"), this), 0, 0);
    grid->addWidget(viaRuleBox_, 0, 1);
    grid->addWidget(new QLabel(text("clearance_class"), this), 1, 0);
    grid->addWidget(classBox_, 1, 1);
    grid->addWidget(new QLabel(text("trace_width"), this), 2, 0);
    grid->addWidget(widthField_, 2, 1);
    grid->addWidget(new QLabel(text("on_layer"), this), 3, 0);
    grid->addWidget(layerBox_, 3, 1);

    // activated fires on a user's pick and not on setCurrentIndex(), so refresh() cannot write its
    // own selection back to the settings.
    connect(viaRuleBox_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (interaction::InteractiveSettings* s = settings()) s->setManualViaRuleIndex(index);
    });
    connect(classBox_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        interaction::InteractiveSettings* s = settings();
        if (s == nullptr || index < 0 || index >= classBox_->entryCount()) return;
        s->setManualTraceClass(classBox_->entries()[static_cast<std::size_t>(index)].classIndex);
    });
    connect(layerBox_, qOverload<int>(&QComboBox::activated), this,
            [this] { showWidthForEntry(layerBox_->selectedLayerIndex()); });
    widthField_->setCommitHandler([this](std::optional<double> typed) {
        if (!typed || !(*typed > 0.0)) return;
        // The field holds a full width, the settings a half width in whole board units, rounded
        // half up: a width of 25 board units gives floor(12.5 + 0.5) = 13, one of 24 gives 12.
        const int halfWidth = static_cast<int>(std::floor(userToBoard(*typed) * 0.5 + 0.5));
        controller().setManualTraceHalfWidth(layerBox_->selectedLayerIndex(), halfWidth);
    });
    widthField_->setValueSource([this] {
        const int h = halfWidthForEntry(layerBox_->selectedLayerIndex());
        return h < 0 ? -1.0 : boardToUser(2.0 * h);
    });
    refresh();
    adjustSize();
}

// For an entry that covers several layers the first one is compared with the others, and one
// mismatch is enough for -1: half widths 100, 100, 120 give -1 for all layers. With four layers
// the inner entry compares only layers 1 and 2. Without settings the result is 0.
int ManualRuleWindow::halfWidthForEntry(int layerIndex) const {
    const interaction::InteractiveSettings* s = settings();
    if (s == nullptr) return 0;
    const int count = controller().getLayerCount();
    if (layerIndex == LayerComboEntry::ALL_LAYERS) {
        const int first = s->getManualHalfWidth(0);
        for (int layer = 1; layer < count; ++layer)
            if (s->getManualHalfWidth(layer) != first) return -1;
        return first;
    }
    if (layerIndex == LayerComboEntry::INNER_LAYERS) {
        const int first = s->getManualHalfWidth(1);
        for (int layer = 2; layer < count - 1; ++layer)
            if (s->getManualHalfWidth(layer) != first) return -1;
        return first;
    }
    return s->getManualHalfWidth(layerIndex);
}

void ManualRuleWindow::showWidth(int halfWidth) {
    if (halfWidth < 0) {
        widthField_->setValue(-1.0);
        // The text is set after the value, so that the message and not the number -1 stays in the
        // field.
        widthField_->setText(text("widths_differ"));
        return;
    }
    widthField_->setValue(boardToUser(2.0 * halfWidth));
}

void ManualRuleWindow::showWidthForEntry(int layerIndex) { showWidth(halfWidthForEntry(layerIndex)); }

void ManualRuleWindow::refresh() {
    const interaction::InteractiveSettings* s = settings();
    const board::RouterBoard* b = controller().getBoard();
    if (s == nullptr || b == nullptr) return;
    {
        const QSignalBlocker quiet(viaRuleBox_);
        viaRuleBox_->clear();
        for (const board::ViaPolicyPtr& rule : b->rules().viaPolicies()) viaRuleBox_->addItem(QString::fromStdString(rule->name()));
        // Refilling the box lost the selection, so it is taken from the settings again. If the
        // stored index lies past the end of the list, the box stays on its first rule, which Qt
        // selects when an empty box gets an item.
        if (s->getManualViaRuleIndex() < viaRuleBox_->count()) viaRuleBox_->setCurrentIndex(s->getManualViaRuleIndex());
    }
    if (classBox_->entryCount() != b->rules().clearanceTable().classCount()) classBox_->rebuild(b->rules().clearanceTable());
    {
        const QSignalBlocker quiet(classBox_);
        classBox_->setCurrentIndex(s->getManualTraceClass());
    }
    showWidthForEntry(layerBox_->selectedLayerIndex());
}

} // namespace marrowick::ui
