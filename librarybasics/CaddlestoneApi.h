#pragma once

// Marks what the library basics library exports to the host and the
// plug-ins; everything else stays inside the library.
#define CADDLESTONE_API __attribute__((visibility("default")))
