#pragma once

// Marks what the STEP and IGES exchange plug-in exports to the host: its
// entry points and its Open CASCADE type functions. Everything else stays
// inside the plug-in.
#define TOVEBRAND_API __attribute__((visibility("default")))
