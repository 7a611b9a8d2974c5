#pragma once

// The user's zoom settings of the host's drawings: the factor of one zoom
// step and whether the mouse wheel zooms the other way round. The host sets
// them from its options; views read them at each step.
// User-interface thread only.
double GetZoomFactor();
bool GetReversedMouseZoom();
void SetZoomFactor(double factor);
void SetReversedMouseZoom(bool reversed);
