#pragma once

#include "padstranslator/import/PadsLibrary.h"

#include <string>

// Saves what the library reader built as a host library in the JSON host
// form: symbols as a symbol library (.psl, .ssl), components as a component
// library (.cml). The file is replaced only when all of it was written.
class PadsLibraryWriter {
public:
    static bool SaveSymbols(const PadsLibrary& library, const std::string& path, std::string& error);
    static bool SaveComponents(const PadsLibrary& library, const std::string& path, std::string& error);
};
