#pragma once

#include "router/interaction/StatusFields.h"

#include <mutex>
#include <string>
#include <vector>

namespace marrowick::interaction {

// Status fields without a window: the four current texts and every write as
// a line ("message: ...", "add_on: ...", "layer: ...", "position: ...").
// Safe to write from the worker thread while another thread reads.
class RecordingStatusFields final : public StatusFields {
public:
    void setMessageText(std::string_view text) override;
    void setAddOnText(std::string_view text) override;
    void setLayerText(std::string_view text) override;
    void setPositionText(std::string_view text) override;

    std::string message() const;
    std::string addOn() const;
    std::string layer() const;
    std::string position() const;
    std::vector<std::string> writes() const;
    void clearWrites();

private:
    void set(std::string& field, const char* name, std::string_view text);

    mutable std::mutex mutex_;
    std::string message_, addOn_, layer_, position_;
    std::vector<std::string> writes_;
};

} // namespace marrowick::interaction
