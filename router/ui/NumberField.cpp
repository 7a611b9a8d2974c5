/*
 * Keeps a number and shows it as text in a line edit. Enter parses the text and passes the result
 * on, but the field does not store the typed number itself: its value changes only through
 * setValue or the value source.
 */
#include "router/ui/NumberField.h"

#include <charconv>
#include <cmath>
#include <string>

namespace marrowick::ui {

NumberField::NumberField(const board::Locale& locale, int maxFractionDigits, QWidget* parent)
    : QLineEdit(parent), locale_(locale), maxFractionDigits_(maxFractionDigits) {
    connect(this, &QLineEdit::returnPressed, this, [this] { commit(); });
    showValue();
}

void NumberField::setValue(double value) {
    value_ = value;
    showValue();
}

void NumberField::showValue() { setText(QString::fromStdString(locale_.formatNumber(value_, maxFractionDigits_))); }

std::optional<double> NumberField::parse(const board::Locale& locale, std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // With a comma as separator "1,5" becomes "1.5", the form from_chars reads, while "1.5" is
    // refused. Inner spaces and exponents are refused too.
    const char separator = locale.decimalSeparator();
    std::string plain;
    for (const char c : text) {
        if (c == separator) {
            plain.push_back('.');
        } else if ((c >= '0' && c <= '9') || c == '-' || c == '+') {
            plain.push_back(c);
        } else {
            // Another separator or any other character: no number.
            return std::nullopt;
        }
    }
    const char* begin = plain.data();
    // from_chars accepts a leading minus but no plus.
    if (*begin == '+') ++begin;
    double value = 0.0;
    const auto [end, error] = std::from_chars(begin, plain.data() + plain.size(), value);
    // The whole text must be used up: "1-2" stops at the minus and gives no number.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The handler runs before the source is asked, so the field shows what the handler made of the
// input.
void NumberField::commit() {
    const std::optional<double> typed = parse(locale_, text().toStdString());
    if (commit_) commit_(typed);
    if (source_) value_ = source_();
    showValue();
}

void NumberField::focusOutEvent(QFocusEvent* event) {
    showValue();
    QLineEdit::focusOutEvent(event);
}

} // namespace marrowick::ui
