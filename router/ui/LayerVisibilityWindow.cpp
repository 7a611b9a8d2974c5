/*
 * Shows the board's layer visibility factors as sliders and passes changes back to the controller.
 * Rows and layers share one numbering, so a row number is used directly as the layer index.
 * refresh copies from the drawing context to the sliders, while applyValue and setAllInvisible go
 * the other way.
 */
#include "router/ui/LayerVisibilityWindow.h"

#include "router/board/RouterBoard.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/BoardWindow.h"

namespace marrowick::ui {

LayerVisibilityWindow::LayerVisibilityWindow(BoardWindow& boardWindow)
    : SliderListWindow(boardWindow, SecondaryWindowIndex::LAYER_VISIBILITY, "layer_visibility_title") {
    setObjectName("layer_visibility_window");
    refresh();
}

void LayerVisibilityWindow::refresh() {
    const board::RouterBoard* board = getController().getBoard();
    const board::DrawingContext* context = drawingContext();
    // Without a board or context the rows stay as they are.
    if (board == nullptr || context == nullptr) return;
    // A board read later (a snapshot) brings its own layers.
    std::vector<std::string> labels;
    for (int layer = 0; layer < board->layerCount(); ++layer) labels.push_back(board->layers().layer(layer).name);
    setRows(labels);
    for (int layer = 0; layer < rowCount(); ++layer) setSliderValue(layer, context->getRawLayerFactor(layer));
}

void LayerVisibilityWindow::applyValue(int row, double factor) { getController().setLayerVisibility(row, factor); }

void LayerVisibilityWindow::setAllInvisible() {
    const interaction::InteractiveSettings* settings = getController().getSettings();
    // Without settings, -1 matches no row, so every layer is hidden.
    const int current = settings != nullptr ? settings->getCurrentLayer() : -1;
    for (int layer = 0; layer < rowCount(); ++layer) {
        // The current layer keeps whatever factor it has; it is not raised to full visibility.
        if (layer == current) continue;
        setSliderValue(layer, 0.0);
        getController().setLayerVisibility(layer, 0.0);
    }
}

} // namespace marrowick::ui
