#pragma once

#include "router/board/output/Locale.h"

#include <QLineEdit>

#include <functional>
#include <optional>
#include <string_view>

namespace marrowick::ui {

// A one-line number field in the chosen language (a decimal comma in
// German). An edit takes effect only when the user presses Enter: the
// field hands the number (none for text that is no number) to its commit
// handler and then shows the stored value again, which the handler may have
// changed. Losing the focus discards an edit that was not committed.
class NumberField final : public QLineEdit {
public:
    NumberField(const board::Locale& locale, int maxFractionDigits, QWidget* parent = nullptr);

    // The stored value, shown at once.
    void setValue(double value);
    double value() const { return value_; }
    // Called on Enter with the typed number; afterwards the field asks
    // valueSource (when set) for the value to show.
    void setCommitHandler(std::function<void(std::optional<double>)> handler) { commit_ = std::move(handler); }
    void setValueSource(std::function<double()> source) { source_ = std::move(source); }

    // The number in the text, written in the locale's form; none for
    // anything else.
    static std::optional<double> parse(const board::Locale& locale, std::string_view text);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void commit();
    void showValue();

    board::Locale locale_;
    int maxFractionDigits_;
    double value_ = 0.0;
    std::function<void(std::optional<double>)> commit_;
    std::function<double()> source_;
};

} // namespace marrowick::ui
