#include "platform/brackwith/ZoomSettings.h"

namespace {

struct ZoomSettings {
    double factor = 1.25;
    bool reversed = false;
};

ZoomSettings& Settings() {
    static ZoomSettings settings;
    return settings;
}

} // namespace

double GetZoomFactor() {
    return Settings().factor;
}

bool GetReversedMouseZoom() {
    return Settings().reversed;
}

void SetZoomFactor(double factor) {
    // A factor of one or less would never zoom in.
    if (factor > 1.0) Settings().factor = factor;
}

void SetReversedMouseZoom(bool reversed) {
    Settings().reversed = reversed;
}
