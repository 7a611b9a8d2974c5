#pragma once

// Marks what the PADS translator exports to the host: its entry points.
// Everything else stays inside the plug-in.
#define ORLISK_API __attribute__((visibility("default")))
