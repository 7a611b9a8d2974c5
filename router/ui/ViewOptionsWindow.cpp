/*
 * Lets the user choose the cursor style, the rotation and mirroring of the board view and how far
 * other layers are dimmed. Each control calls a setter that writes straight to the canvas or the
 * drawing context, and the window keeps no copy of these settings. In the other direction, refresh
 * reads them back and sets the controls. The drawing context may be absent; the setters that need
 * it then do nothing, and refresh stops after the cursor buttons.
 */
#include "router/ui/ViewOptionsWindow.h"

#include "router/board/output/DrawingContext.h"
#include "router/interaction/BoardController.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/DisplayWindowTexts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>
#include <iostream>
#include <numbers>

namespace marrowick::ui {

// Builds the controls from top to bottom, with one grid row counter shared by the two helpers and
// the slider. refresh comes last because it uses every button and the slider.
ViewOptionsWindow::ViewOptionsWindow(BoardWindow& boardWindow)
    : SecondaryWindow(boardWindow, SecondaryWindowIndex::VIEW_OPTIONS) {
    setObjectName("view_options_window");
    const board::Locale& locale = boardWindow.getLocale();
    setWindowTitle(displayQText(locale, "view_title"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 5, 10, 5);
    grid->setVerticalSpacing(10);
    int row = 0;
    const auto heading = [&](std::string_view key) {
        auto* label = new QLabel(displayQText(locale, key), this);
        grid->addWidget(label, row++, 0);
        return label;
    };
    // Radio buttons with the same parent exclude each other by default. Since all of them are
    // children of this window, each set needs its own group, or choosing a rotation would clear
    // the cursor choice. The text key doubles as the object name.
    const auto radio = [&](QButtonGroup* group, std::string_view key) {
        auto* button = new QRadioButton(displayQText(locale, key), this);
        button->setObjectName(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        group->addButton(button);
        grid->addWidget(button, row++, 0);
        return button;
    };
    heading("cursor");
    auto* cursorGroup = new QButtonGroup(this);
    smallCursor_ = radio(cursorGroup, "small_cursor");
    fullCrosshair_ = radio(cursorGroup, "full_crosshair");
    // clicked is emitted for user action but not for setChecked, so refresh can set the buttons
    // without calling the setters.
    connect(smallCursor_, &QRadioButton::clicked, this, [this] { setCrosshair(false); });
    connect(fullCrosshair_, &QRadioButton::clicked, this, [this] { setCrosshair(true); });
    heading("rotation");
    auto* rotationGroup = new QButtonGroup(this);
    const std::array<const char*, 4> rotationKeys = {"rotation_0", "rotation_90", "rotation_180", "rotation_270"};
    for (int turns = 0; turns < 4; ++turns) {
        rotation_[static_cast<std::size_t>(turns)] = radio(rotationGroup, rotationKeys[static_cast<std::size_t>(turns)]);
        // turns is captured by value, so each button keeps its own number after the loop has
        // ended.
        connect(rotation_[static_cast<std::size_t>(turns)], &QRadioButton::clicked, this,
                [this, turns] { setQuarterTurns(turns); });
    }
    heading("mirroring");
    auto* mirrorGroup = new QButtonGroup(this);
    const std::array<const char*, 3> mirrorKeys = {"mirror_none", "mirror_left_right", "mirror_top_bottom"};
    // The loop index is cast to Mirror, so the enum values must follow the order of these keys:
    // none, left-right, top-bottom. refresh relies on the same order when it indexes mirror_.
    for (int m = 0; m < 3; ++m) {
        mirror_[static_cast<std::size_t>(m)] = radio(mirrorGroup, mirrorKeys[static_cast<std::size_t>(m)]);
        connect(mirror_[static_cast<std::size_t>(m)], &QRadioButton::clicked, this,
                [this, m] { setMirror(static_cast<Mirror>(m)); });
    }
    heading("dimming")->setToolTip(displayQText(locale, "dimming_tip"));
    dimSlider_ = new QSlider(Qt::Horizontal, this);
    dimSlider_->setObjectName("dimming");
    dimSlider_->setRange(0, 100);
    grid->addWidget(dimSlider_, row++, 0);
    // Unlike clicked, valueChanged also fires when code sets the value, which is why refresh
    // blocks the slider's signals.
    connect(dimSlider_, &QSlider::valueChanged, this, [this](int value) { setDimming(value); });
    refresh();
    adjustSize();
}

void ViewOptionsWindow::setCrosshair(bool on) {
    boardWindow().canvas().setCrosshair(on);
    boardWindow().refreshSecondaryWindows();
}

// Changes a copy of the current transform and hands it back to the context, since the shared one
// is not edited in place. Three turns give 3 * pi / 2, or 270 degrees.
void ViewOptionsWindow::setQuarterTurns(int turns) {
    board::DrawingContext* context = boardWindow().controller().getDrawingContext();
    if (context == nullptr) return;
    board::ViewTransform transform = *context->getViewTransform();
    transform.setRotation(turns * std::numbers::pi / 2);
    context->setViewTransform(transform);
    boardWindow().requestRepaint();
}

// Sets both flags from one choice, so at most one is on afterwards. If neither would change, the
// view is left untouched and no repaint is requested.
void ViewOptionsWindow::setMirror(Mirror mirror) {
    board::DrawingContext* context = boardWindow().controller().getDrawingContext();
    if (context == nullptr) return;
    board::ViewTransform transform = *context->getViewTransform();
    const bool leftRight = mirror == Mirror::LEFT_RIGHT;
    const bool topBottom = mirror == Mirror::TOP_BOTTOM;
    if (transform.isMirrorLeftRight() == leftRight && transform.isMirrorTopBottom() == topBottom) return;
    // The board point in the middle of the view stays there.
    BoardCanvas& canvas = boardWindow().canvas();
    // The centre has to be converted with the old flags. Once they are changed, the same screen
    // point would map to a different board point.
    const geometry::RealPoint centre = transform.screenToBoard(canvas.viewCentre());
    transform.setMirrorLeftRight(leftRight);
    transform.setMirrorTopBottom(topBottom);
    context->setViewTransform(transform);
    // The changed transform tells where the kept board point now lies on the panel, and the view
    // is scrolled there.
    canvas.centreViewOn(transform.boardToScreen(centre));
    boardWindow().requestRepaint();
}

void ViewOptionsWindow::setDimming(int value) {
    board::DrawingContext* context = boardWindow().controller().getDrawingContext();
    if (context == nullptr) return;
    // The slider shows dimming while the context stores the remaining strength: 0 gives 1.0, 30
    // gives 0.7 and 100 gives 0.0.
    context->setOtherLayersFactor(1.0 - value / 100.0);
    boardWindow().requestRepaint();
}

int ViewOptionsWindow::dimmingValue() const { return dimSlider_->value(); }

// Answers -1 when no rotation button is checked, as after a refresh without a drawing context on a
// new window.
int ViewOptionsWindow::checkedQuarterTurns() const {
    for (int turns = 0; turns < 4; ++turns)
        if (rotation_[static_cast<std::size_t>(turns)]->isChecked()) return turns;
    return -1;
}

// NONE is also the answer when no mirror button is checked at all.
ViewOptionsWindow::Mirror ViewOptionsWindow::checkedMirror() const {
    if (mirror_[1]->isChecked()) return Mirror::LEFT_RIGHT;
    if (mirror_[2]->isChecked()) return Mirror::TOP_BOTTOM;
    return Mirror::NONE;
}

// The cursor buttons depend on the canvas alone, so they are set before the check for a drawing
// context.
void ViewOptionsWindow::refresh() {
    const bool crosshair = boardWindow().canvas().hasCrosshair();
    smallCursor_->setChecked(!crosshair);
    fullCrosshair_->setChecked(crosshair);
    const board::DrawingContext* context = boardWindow().controller().getDrawingContext();
    if (context == nullptr) return;
    const std::shared_ptr<const board::ViewTransform> transform = context->getViewTransform();
    int turns = transform->quarterTurns();
    // The number is used as an index into the four rotation buttons, so anything outside 0 to 3
    // must be replaced first.
    if (turns < 0 || turns > 3) {
        std::cout << "The view's rotation is no quarter turn; 0 degrees shown" << std::endl;
        turns = 0;
    }
    rotation_[static_cast<std::size_t>(turns)]->setChecked(true);
    // The buttons can show only one mirroring; if both flags are set in the transform, left-right
    // is shown.
    const Mirror mirror = transform->isMirrorLeftRight()    ? Mirror::LEFT_RIGHT
                          : transform->isMirrorTopBottom() ? Mirror::TOP_BOTTOM
                                                            : Mirror::NONE;
    mirror_[static_cast<std::size_t>(mirror)]->setChecked(true);
    // Without the blocker, setValue would call setDimming and write the rounded value back. A
    // factor of 0.333 shows as 67, and the context would then be changed to 0.33 just by
    // refreshing.
    const QSignalBlocker blocker(dimSlider_);
    // Inverts the formula of setDimming. Adding 0.5 before floor rounds to the nearest step, so a
    // small floating point error cannot drop the slider by one.
    dimSlider_->setValue(static_cast<int>(std::floor((1.0 - context->getOtherLayersFactor()) * 100.0 + 0.5)));
}

} // namespace marrowick::ui
