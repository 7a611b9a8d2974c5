/*
 * Builds a window of labelled percent sliders and carries values between them and the subclass. A
 * user's move goes through the slider's signal to applyValue() and then to a board repaint, while
 * a factor shown by the program is set with signals blocked and is not passed on. There are no
 * rows until setRows() is called; from then on labels, sliders and row texts share one row index.
 */
#include "router/ui/SliderListWindow.h"

#include "router/interaction/BoardController.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/DisplayWindowTexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace marrowick::ui {

SliderListWindow::SliderListWindow(BoardWindow& boardWindow, SecondaryWindowIndex index, std::string_view titleKey)
    : SecondaryWindow(boardWindow, index) {
    const board::Locale& locale = boardWindow.getLocale();
    setWindowTitle(displayQText(locale, titleKey));
    auto* layout = new QVBoxLayout(this);
    auto* rows = new QWidget(this);
    grid_ = new QGridLayout(rows);
    grid_->setContentsMargins(10, 5, 10, 5);
    grid_->setVerticalSpacing(10);
    grid_->setHorizontalSpacing(20);
    layout->addWidget(rows);
    auto* buttons = new QWidget(this);
    auto* buttonLayout = new QHBoxLayout(buttons);
    auto* visible = new QPushButton(displayQText(locale, "all_visible"), buttons);
    visible->setObjectName("all_visible");
    visible->setToolTip(displayQText(locale, "all_visible_tip"));
    auto* invisible = new QPushButton(displayQText(locale, "all_invisible"), buttons);
    invisible->setObjectName("all_invisible");
    invisible->setToolTip(displayQText(locale, "all_invisible_tip"));
    connect(visible, &QPushButton::clicked, this, [this] {
        setAllVisible();
        repaintBoard();
    });
    connect(invisible, &QPushButton::clicked, this, [this] {
        setAllInvisible();
        repaintBoard();
    });
    buttonLayout->addWidget(visible);
    buttonLayout->addWidget(invisible);
    layout->addWidget(buttons);
}

interaction::BoardController& SliderListWindow::getController() const { return boardWindow().controller(); }

board::DrawingContext* SliderListWindow::drawingContext() const { return getController().getDrawingContext(); }

void SliderListWindow::repaintBoard() { boardWindow().requestRepaint(); }

// New sliders stand at 0 and building them applies nothing, so after a rebuild the real factors
// have to be shown through setSliderValue(). Equal labels keep the present sliders and their
// values. Deleting a widget also takes it out of the grid, so the rows can be numbered from 0
// again.
void SliderListWindow::setRows(const std::vector<std::string>& labels) {
    if (labels == rowLabels_) return;
    for (QLabel* label : labels_) delete label;
    for (QSlider* slider : sliders_) delete slider;
    labels_.clear();
    sliders_.clear();
    rowLabels_ = labels;
    for (int row = 0; row < static_cast<int>(labels.size()); ++row) {
        auto* label = new QLabel(QString::fromStdString(labels[static_cast<std::size_t>(row)]), this);
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 100);
        connect(slider, &QSlider::valueChanged, this, [this, row](int value) {
            // Dividing by 100.0 keeps the fraction: 35 gives 0.35, where an integer division would
            // give 0.
            applyValue(row, value / 100.0);
            repaintBoard();
        });
        grid_->addWidget(label, row, 0);
        grid_->addWidget(slider, row, 1);
        labels_.push_back(label);
        sliders_.push_back(slider);
    }
    adjustSize();
}

std::string SliderListWindow::rowLabel(int row) const { return rowLabels_.at(static_cast<std::size_t>(row)); }

void SliderListWindow::setSliderValue(int row, double factor) {
    if (row < 0 || row >= rowCount()) return;
    QSlider* slider = sliders_[static_cast<std::size_t>(row)];
    // Showing a factor must not store its rounded value.
    const QSignalBlocker blocker(slider);
    // 0.336 gives floor(34.1), so 34; a factor outside 0 to 1 ends at the slider's limit of 0 or
    // 100.
    slider->setValue(static_cast<int>(std::floor(factor * 100.0 + 0.5)));
}

// Throws for an unknown row, unlike the two setters, which ignore it.
int SliderListWindow::sliderValue(int row) const { return sliders_.at(static_cast<std::size_t>(row))->value(); }

void SliderListWindow::moveSlider(int row, int value) {
    // Signals stay on here, so the change runs through the connected handler; moving to the value
    // already shown emits nothing and applies nothing.
    if (row >= 0 && row < rowCount()) sliders_[static_cast<std::size_t>(row)]->setValue(value);
}

void SliderListWindow::setAllVisible() {
    for (int row = 0; row < rowCount(); ++row) {
        setSliderValue(row, 1.0);
        // Called directly because the blocked slider emits nothing. It also passes on a full 1.0
        // where a factor of 0.997 already showed as 100.
        applyValue(row, 1.0);
    }
}

void SliderListWindow::setAllInvisible() {
    for (int row = 0; row < rowCount(); ++row) {
        setSliderValue(row, 0.0);
        applyValue(row, 0.0);
    }
}

} // namespace marrowick::ui
