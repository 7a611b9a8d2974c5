#pragma once

#include "router/board/output/Messages.h"

namespace marrowick::designfile {

// The words with which the library records describe themselves.
const board::MessageSet& libraryTexts();

} // namespace marrowick::designfile
