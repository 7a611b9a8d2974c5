#pragma once

class CShape;

// Joins two open outlines that meet end to end within tolerance: the
// second is appended to the first (turned round where needed, or put in
// front when it ends where the first starts), and the result is closed when
// its own ends meet. Answers true with survivor set to the outline that now
// holds both (the other is to be deleted by the caller); false, both
// untouched, when they do not meet or either is closed.
bool TryAndJoinShapes(CShape& first, CShape& second, CShape*& survivor, int tolerance);
