/*
 * Builds one slider row per object kind and ties each row to the kind's visibility factor in the
 * drawing context. Values are read from the context by refresh and written back by applyValue;
 * without a context both do nothing.
 */
#include "router/ui/ObjectVisibilityWindow.h"

#include "router/board/output/DrawingContext.h"
#include "router/board/output/DrawingKinds.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/DisplayWindowTexts.h"

namespace marrowick::ui {

ObjectVisibilityWindow::ObjectVisibilityWindow(BoardWindow& boardWindow)
    : SliderListWindow(boardWindow, SecondaryWindowIndex::OBJECT_VISIBILITY, "object_visibility_title") {
    setObjectName("object_visibility_window");
    std::vector<std::string> labels;
    for (board::ObjectKind kind : board::objectKindValues())
        labels.push_back(displayText(boardWindow.getLocale(), "kind_" + std::string(board::name(kind))));
    setRows(labels);
    // The rows must exist by now, since refresh runs over rowCount().
    refresh();
}

void ObjectVisibilityWindow::refresh() {
    const board::DrawingContext* context = drawingContext();
    if (context == nullptr) return;
    // The row number is itself the index of the factor, here and in applyValue, so rows and
    // factors must keep the same order.
    for (int kind = 0; kind < rowCount(); ++kind) setSliderValue(kind, context->getObjectVisibility().get(kind));
}

void ObjectVisibilityWindow::applyValue(int row, double factor) {
    if (board::DrawingContext* context = drawingContext()) context->getObjectVisibility().set(row, factor);
}

} // namespace marrowick::ui
