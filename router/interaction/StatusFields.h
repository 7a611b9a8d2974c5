#pragma once

#include <string_view>

namespace marrowick::interaction {

// The four text fields of a board window's status line. The window's status
// panel implements it; RecordingStatusFields keeps the texts for tests.
// Written from the event thread and, for the count displays, from the
// worker thread: an implementation hands the texts to its own thread.
class StatusFields {
public:
    virtual ~StatusFields() = default;

    virtual void setMessageText(std::string_view text) = 0;
    virtual void setAddOnText(std::string_view text) = 0;
    virtual void setLayerText(std::string_view text) = 0;
    virtual void setPositionText(std::string_view text) = 0;

protected:
    StatusFields() = default;
    StatusFields(const StatusFields&) = default;
    StatusFields& operator=(const StatusFields&) = default;
};

} // namespace marrowick::interaction
