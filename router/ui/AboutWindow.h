#pragma once

#include "router/board/output/Locale.h"

#include <QWidget>

namespace marrowick::ui {

// The about window of a board window: five lines of text, no controls.
class AboutWindow final : public QWidget {
public:
    // The program's version as the second line shows it.
    static constexpr const char* VERSION = "1.0";

    explicit AboutWindow(const board::Locale& locale, QWidget* parent = nullptr);
};

} // namespace marrowick::ui
