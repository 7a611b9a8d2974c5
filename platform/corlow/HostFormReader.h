#pragma once

#include "platform/corlow/CHostJsonDocument.h"

#include <initializer_list>
#include <string>

// What every reader of a host form does: refuse a value with the file and
// line it stands on, and refuse keys an object may not hold.
struct HostFormReader {
    using Json = CHostJsonDocument::Json;

    const CHostJsonDocument& document;
    std::string& error;

    bool Fail(const Json& at, const std::string& text) {
        error = document.Message(at, text);
        return false;
    }

    bool Object(const Json& value, const char* what, std::initializer_list<const char*> keys) {
        if (!value.is_object()) return Fail(value, std::string(what) + " must be an object");
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) return Fail(it.value(), std::string("unknown key \"") + it.key() + "\" in " + what);
        }
        return true;
    }
};
