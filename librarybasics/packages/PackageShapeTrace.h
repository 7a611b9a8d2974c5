#pragma once

class CShape;

// The diagnostic trace of SHAPE outlines: each outline read ("inbound") or
// written ("outbound") replaces a text file of that name in the user's own
// cache folder. A failure writes nothing and says nothing.
void WritePackageShapeTrace(const char* name, const CShape& outline);
