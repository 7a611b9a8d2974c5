#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace marrowick::ui {

// A small frame of text lines shown while a design loads; the caller closes
// (deletes) it. Event thread (the main thread on the direct road).
class LoadingWindow final : public QWidget {
public:
    explicit LoadingWindow(const std::vector<std::string>& lines);

    // A shown window with one line, titled with it.
    static std::unique_ptr<LoadingWindow> show(const std::string& text);
    // True without a question; otherwise a modal yes/no question box, true
    // exactly when the user chose Yes.
    static bool confirm(const std::optional<std::string>& question);
};

} // namespace marrowick::ui
