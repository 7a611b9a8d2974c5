#pragma once

// Marks what the design basics library exports to the host and the plug-ins;
// everything else stays inside the library.
#define FENMARCH_API __attribute__((visibility("default")))
