/*
 * Shows and changes what a pick on the board may select, and which layer is current. The
 * constructor builds the controls and then calls refresh to fill them. Clicks go to the
 * interactive settings or to the controller, while refresh and selectLayerButton only set the
 * buttons. The kind boxes are found by the kind's ordinal and the layer buttons by signal layer
 * number.
 */
#include "router/ui/SelectionSettingsWindow.h"

#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iostream>

namespace marrowick::ui {

SelectionSettingsWindow::SelectionSettingsWindow(BoardWindow& boardWindow)
    : SettingsWindowBase(boardWindow, SecondaryWindowIndex::SELECTION_SETTINGS) {
    setWindowTitle(text("selection_title"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(text("pick_layers"), this));
    allLayers_ = new QRadioButton(text("all_visible_layers"), this);
    allLayers_->setToolTip(text("all_visible_layers_tip"));
    currentLayerOnly_ = new QRadioButton(text("current_layer_only"), this);
    currentLayerOnly_->setToolTip(text("current_layer_only_tip"));
    // Two groups keep the pick buttons apart from the layer buttons. All share this window as
    // parent, so without groups Qt would treat them as one set and choosing a layer would clear
    // the pick choice.
    auto* pick = new QButtonGroup(this);
    pick->addButton(allLayers_);
    pick->addButton(currentLayerOnly_);
    column->addWidget(allLayers_);
    column->addWidget(currentLayerOnly_);
    connect(allLayers_, &QRadioButton::clicked, this, [this] {
        if (auto* s = settings()) s->setPickOnAllLayers(true);
    });
    connect(currentLayerOnly_, &QRadioButton::clicked, this, [this] {
        if (auto* s = settings()) s->setPickOnAllLayers(false);
    });

    column->addWidget(new QLabel(QStringLiteral("--------------------------------"), this));
    column->addWidget(new QLabel(text("selectable_items"), this));
    for (const board::ItemKind kind : board::itemKindValues()) {
        auto* box = new QCheckBox(text(std::string("kind_") + std::string(board::name(kind))), this);
        // Each kind needs its box before refresh or kindSwitched runs, as kindBox dereferences the
        // slot without a check.
        kindBoxes_[static_cast<std::size_t>(ordinal(kind))] = box;
        column->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, kind](bool on) { kindSwitched(kind, on); });
    }

    column->addWidget(new QLabel(QStringLiteral("--------------------------------"), this));
    auto* layerHeading = new QLabel(text("current_layer"), this);
    layerHeading->setToolTip(text("current_layer_tip"));
    column->addWidget(layerHeading);
    auto* layerGroup = new QButtonGroup(this);
    if (const board::RouterBoard* b = controller().getBoard()) {
        const board::LayerStructure& layers = b->layers();
        for (int i = 0; i < layers.signalLayerCount(); ++i) {
            const int layer = layers.layerOfSignalLayer(i);
            auto* button = new QRadioButton(QString::fromStdString(layers.layer(layer).name), this);
            layerGroup->addButton(button);
            layerButtons_.push_back(button);
            column->addWidget(button);
            // The button's place in layerButtons_ is i, the signal layer number; the controller
            // gets the board layer number.
            connect(button, &QRadioButton::clicked, this, [this, layer] { controller().selectLayer(layer); });
        }
    }
    refresh();
    adjustSize();
}

void SelectionSettingsWindow::kindSwitched(board::ItemKind kind, bool on) {
    controller().setSelectableItemType(kind, on);
    // Locked or unlocked: one of the two always stays selectable.
    if (on || (kind != board::ItemKind::LOCKED && kind != board::ItemKind::UNLOCKED)) return;
    // Switching LOCKED off while UNLOCKED is already off switches UNLOCKED on, and the reverse.
    const board::ItemKind other = kind == board::ItemKind::LOCKED ? board::ItemKind::UNLOCKED : board::ItemKind::LOCKED;
    if (kindBox(other).isChecked()) return;
    kindBox(other).setChecked(true);
    // setChecked does not emit clicked, so the controller has to be told here.
    controller().setSelectableItemType(other, true);
}

// A number outside the buttons is ignored and the earlier choice stays checked.
void SelectionSettingsWindow::selectLayerButton(int signalLayer) {
    if (signalLayer >= 0 && signalLayer < layerButtonCount()) layerButtons_[static_cast<std::size_t>(signalLayer)]->setChecked(true);
}

void SelectionSettingsWindow::refresh() {
    const interaction::InteractiveSettings* s = settings();
    const board::RouterBoard* b = controller().getBoard();
    // Without settings or a board the controls keep their last state.
    if (s == nullptr || b == nullptr) {
        std::cout << "SelectionSettingsWindow.refresh: no settings\n";
        return;
    }
    (s->isPickOnAllLayers() ? allLayers_ : currentLayerOnly_)->setChecked(true);
    for (const board::ItemKind kind : board::itemKindValues()) kindBox(kind).setChecked(s->getSelectionFilter().isSet(kind));
    const int current = s->getCurrentLayer();
    // The settings hold a board layer number, which is turned into a signal layer number to find
    // the button.
    if (current >= 0 && current < b->layerCount()) selectLayerButton(b->layers().signalIndexOf(b->layers().layer(current)));
}

} // namespace marrowick::ui
