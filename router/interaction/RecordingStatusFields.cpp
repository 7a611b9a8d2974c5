/*
 * Keeps the latest text of four status fields and a history of the writes to them behind one
 * mutex. The setters all go through set, and the getters return copies, so a reader holds nothing
 * that another thread can change.
 */
#include "router/interaction/RecordingStatusFields.h"

namespace marrowick::interaction {

// Changes the field and the history under one lock, so neither can be read between the two steps.
// Setting the layer to "2" adds "layer: 2", and setting it again adds a second line.
void RecordingStatusFields::set(std::string& field, const char* name, std::string_view text) {
    const std::lock_guard lock(mutex_);
    field.assign(text);
    writes_.push_back(std::string(name) + ": " + std::string(text));
}

void RecordingStatusFields::setMessageText(std::string_view text) { set(message_, "message", text); }
void RecordingStatusFields::setAddOnText(std::string_view text) { set(addOn_, "add_on", text); }
void RecordingStatusFields::setLayerText(std::string_view text) { set(layer_, "layer", text); }
void RecordingStatusFields::setPositionText(std::string_view text) { set(position_, "position", text); }

std::string RecordingStatusFields::message() const {
    const std::lock_guard lock(mutex_);
    return message_;
}

std::string RecordingStatusFields::addOn() const {
    const std::lock_guard lock(mutex_);
    return addOn_;
}

std::string RecordingStatusFields::layer() const {
    const std::lock_guard lock(mutex_);
    return layer_;
}

std::string RecordingStatusFields::position() const {
    const std::lock_guard lock(mutex_);
    return position_;
}

std::vector<std::string> RecordingStatusFields::writes() const {
    const std::lock_guard lock(mutex_);
    return writes_;
}

// The four current texts survive; only the history is emptied.
void RecordingStatusFields::clearWrites() {
    const std::lock_guard lock(mutex_);
    writes_.clear();
}

} // namespace marrowick::interaction
