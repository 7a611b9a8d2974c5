#pragma once

#include "router/board/ItemOutputStream.h"

#include <string>
#include <vector>

namespace marrowick::board {

// An ItemOutputStream that keeps a readable line per written value, for tests
// and tools. failAfter makes it fail once that many values were written.
class RecordingItemOutputStream final : public ItemOutputStream {
public:
    explicit RecordingItemOutputStream(int failAfter = -1) : failAfter_(failAfter) {}

    void beginItem(std::string_view className) override;
    void writeInt(std::int64_t value) override;
    void writeDouble(double value) override;
    void writeBool(bool value) override;
    void writeText(std::string_view text) override;
    void writeInts(std::span<const int> values) override;
    void writePoint(const geometry::Point& point) override;
    void writeVector(const geometry::Vector& vector) override;
    void writeLines(std::span<const geometry::Line> lines) override;
    void writeArea(const geometry::Area* area) override;
    void endItem() override;
    bool failed() const override { return failed_; }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    void add(std::string line);

    int failAfter_;
    bool failed_ = false;
    std::vector<std::string> lines_;
};

} // namespace marrowick::board
