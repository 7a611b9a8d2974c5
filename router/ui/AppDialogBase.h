#pragma once

#include <QWidget>

namespace marrowick::ui {

// The frame base of a board window's secondary windows: a tool window of its
// own that remembers, while its board window is iconified, whether it was
// open.
class AppDialogBase : public QWidget {
public:
    explicit AppDialogBase(QWidget* parent = nullptr);

    // Remembers whether the window is open now, then hides it.
    void hideRememberingVisibility();
    // Opens the window again exactly when it was open at the last
    // hideRememberingVisibility.
    void showIfWasVisible();
    bool wasVisible() const { return wasVisible_; }

private:
    bool wasVisible_ = false;
};

} // namespace marrowick::ui
