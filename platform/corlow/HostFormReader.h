#pragma once

#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/CPadShape.h"
#include "platform/pellan/CPoint.h"

#include <climits>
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

    bool Int(const Json& value, const char* what, long long low, long long high, int& out) {
        if (!value.is_number_integer()) return Fail(value, std::string(what) + " must be an integer");
        const long long v = value.is_number_unsigned() && value.get<unsigned long long>() > LLONG_MAX
                                ? LLONG_MAX
                                : value.get<long long>();
        if (v < low || v > high)
            return Fail(value, std::string(what) + " " + value.dump() + " is out of range (" + std::to_string(low) +
                                   " to " + std::to_string(high) + ")");
        out = static_cast<int>(v);
        return true;
    }

    bool Point(const Json& value, CPoint& p) {
        if (!value.is_array() || value.size() != 2) return Fail(value, "a point must be [x, y]");
        return Int(value[0], "x", INT_MIN, INT_MAX, p.x) && Int(value[1], "y", INT_MIN, INT_MAX, p.y);
    }

    // An optional length under the key (untouched when absent), not below
    // low.
    bool Length(const Json& object, const char* key, int& out, long long low = 0) {
        if (!object.contains(key)) return true;
        return Int(object[key], key, low, INT_MAX, out);
    }

    bool Text(const Json& value, const char* what, std::string& out) {
        if (!value.is_string()) return Fail(value, std::string(what) + " must be a text");
        out = value.get<std::string>();
        return true;
    }

    bool Flag(const Json& object, const char* key, bool& out) {
        if (!object.contains(key)) return true;
        if (!object[key].is_boolean()) return Fail(object[key], std::string("\"") + key + "\" must be true or false");
        out = object[key].get<bool>();
        return true;
    }

    // The shape keys every pad form shares: "kind" (lowestKind to a ring),
    // "size" [first, second], and the optional "corner", "drill", "rotation"
    // and "offset".
    bool PadShape(const Json& entry, int lowestKind, CPadShapeGeometry& g, int& drill) {
        int kind = 0, corner = 0, rotation = 0, first = 0, second = 0;
        drill = 0;
        if (!entry.contains("kind")) return Fail(entry, "a pad needs its \"kind\"");
        if (!Int(entry["kind"], "kind", lowestKind, kRing, kind)) return false;
        if (!entry.contains("size")) return Fail(entry, "a pad needs its \"size\"");
        const Json& size = entry["size"];
        if (!size.is_array() || size.size() != 2) return Fail(size, "\"size\" must be [first, second]");
        if (!Int(size[0], "size", 0, INT_MAX, first) || !Int(size[1], "size", 0, INT_MAX, second)) return false;
        if (!Length(entry, "corner", corner) || !Length(entry, "drill", drill)) return false;
        if (entry.contains("rotation") &&
            !Int(entry["rotation"], "rotation", -(CAngle::kFullTurn - 1), CAngle::kFullTurn - 1, rotation))
            return false;
        CPoint offset;
        if (entry.contains("offset") && !Point(entry["offset"], offset)) return false;
        g.kind = static_cast<EPredefinedShape>(kind);
        g.first = first;
        g.second = second;
        g.corner = corner;
        g.rotation = CAngle(CAngle::Normalized(rotation));
        g.offset = offset;
        return true;
    }

    // Reads every entry of the list under the key (none when it is absent).
    template <typename Read>
    bool Each(const Json& root, const char* key, Read read) {
        if (!root.contains(key)) return true;
        const Json& list = root[key];
        if (!list.is_array()) return Fail(list, std::string("\"") + key + "\" must be a list");
        for (const Json& entry : list)
            if (!read(entry)) return false;
        return true;
    }

    // The entry a text under the key names in the map (what it names, for
    // the message); null when the key is absent.
    template <typename Map>
    bool Named(const Json& object, const char* key, const char* what, const Map& map,
               typename Map::mapped_type& out) {
        out = nullptr;
        if (!object.contains(key)) return true;
        std::string name;
        if (!Text(object[key], ("a " + std::string(what)).c_str(), name)) return false;
        auto it = map.find(name);
        if (it == map.end()) return Fail(object[key], std::string("no ") + what + " \"" + name + "\"");
        out = it->second;
        return true;
    }
};
