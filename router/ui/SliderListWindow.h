#pragma once

#include "router/ui/SecondaryWindow.h"

#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QSlider;

namespace marrowick::board {
class DrawingContext;
}
namespace marrowick::interaction {
class BoardController;
}

namespace marrowick::ui {

// A window of one slider (0 to 100) per row, each the visibility factor of
// one row (an object kind, a layer) in percent, with buttons that make
// every row visible or invisible. Every change repaints the board.
class SliderListWindow : public SecondaryWindow {
public:
    SliderListWindow(BoardWindow& boardWindow, SecondaryWindowIndex index, std::string_view titleKey);

    interaction::BoardController& getController() const;
    virtual void setAllVisible();
    virtual void setAllInvisible();
    // The slider shows floor(factor x 100 + 0.5); the factor is not
    // stored.
    void setSliderValue(int row, double factor);
    int sliderValue(int row) const;
    // As a user's move of the slider does: the factor value / 100 is
    // applied and the board repainted.
    void moveSlider(int row, int value);
    int rowCount() const { return static_cast<int>(sliders_.size()); }
    std::string rowLabel(int row) const;

protected:
    // Gives the row's factor to the drawing context.
    virtual void applyValue(int row, double factor) = 0;
    // Builds the rows anew when their labels changed (another board).
    void setRows(const std::vector<std::string>& labels);
    board::DrawingContext* drawingContext() const;
    void repaintBoard();

private:
    QGridLayout* grid_ = nullptr;
    std::vector<QLabel*> labels_;
    std::vector<QSlider*> sliders_;
    std::vector<std::string> rowLabels_;
};

} // namespace marrowick::ui
