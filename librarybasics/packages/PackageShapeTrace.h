#pragma once

class CShape;

// The diagnostic trace of SHAPE outlines: the last outline a file read
// ("inbound") or write ("outbound") met replaces a text file of that name in
// the user's own cache folder (what writing each outline over the one before
// leaves, in one write). A failure writes nothing and says nothing.
void WritePackageShapeTrace(const char* name, const CShape& outline);
