#pragma once

#include "router/board/output/InfoOutput.h"
#include "router/board/output/Locale.h"

#include <string>
#include <vector>

namespace marrowick::board {

// An InfoOutput that keeps every call, for tests and tools. It also renders a
// plain text: lengths times a fixed factor and numbers in the locale's form,
// links as [text], the separator as ", ", line ends as '\n', shapes by
// their own one-line description.
class RecordingInfoOutput final : public InfoOutput {
public:
    enum class Kind { LENGTH, POINT, SHAPE, TEXT, BOLD, LINK, NUMBER, SEPARATOR, NEW_LINE };

    struct Entry {
        Kind kind;
        std::string text;  // the rendered text (the link text for links)
        std::string title; // window title of a link
        ObjectList objects; // objects of a link
        double value = 0.0; // length or number as given
    };

    explicit RecordingInfoOutput(Locale locale = Locale(), double lengthFactor = 1.0)
        : locale_(locale), lengthFactor_(lengthFactor) {}

    bool appendLength(double boardLength) override;
    bool appendPoint(const geometry::RealPoint& point) override;
    bool appendShape(const geometry::Shape& shape) override;
    bool append(std::string_view text) override;
    bool appendBold(std::string_view text) override;
    bool appendLink(std::string_view linkText, std::string_view windowTitle, ObjectList objects) override;
    bool appendNumber(double value) override;
    bool appendSeparator() override;
    bool newLine() override;

    const std::vector<Entry>& entries() const { return entries_; }
    // The whole rendered text.
    std::string text() const;
    // The rendered lines, without their line ends; a last line without an
    // end is included.
    std::vector<std::string> lines() const;
    // The link entries in order.
    std::vector<Entry> links() const;
    void clear() { entries_.clear(); }

private:
    bool add(Kind kind, std::string text, double value = 0.0);

    Locale locale_;
    double lengthFactor_;
    std::vector<Entry> entries_;
};

} // namespace marrowick::board
