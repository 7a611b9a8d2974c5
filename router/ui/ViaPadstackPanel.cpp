/*
 * Builds a grid with one row per layer from the first to the last, both included, each with a
 * caption naming the layer and a radius field.
 */
#include "router/ui/ViaPadstackPanel.h"

#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/NumberField.h"
#include "router/ui/ViaWindow.h"

#include <QGridLayout>
#include <QLabel>

namespace marrowick::ui {

ViaPadstackPanel::ViaPadstackPanel(int firstLayer, int lastLayer, double defaultRadius, ViaWindow& window)
    : firstLayer_(firstLayer) {
    auto* grid = new QGridLayout(this);
    // The window's controller must have a board here, since the layer names come from it.
    const board::LayerStructure& layers = window.controller().getBoard()->layers();
    for (int layer = firstLayer; layer <= lastLayer; ++layer) {
        auto* field = new NumberField(window.boardWindow().getLocale(), 7, this);
        field->setValue(defaultRadius);
        fields_.push_back(field);
        // Rows count from zero whatever layer the range starts with: for layers 2 to 4 the rows
        // are 0 to 2, and field(1) belongs to layer 3.
        const int row = layer - firstLayer;
        grid->addWidget(new QLabel(window.text("radius_on_layer") + ' ' + QString::fromStdString(layers.layer(layer).name), this),
                        row, 0);
        grid->addWidget(field, row, 1);
    }
}

} // namespace marrowick::ui
