#pragma once

// What the phases of BoardSerializer share: the pools of rule records by
// index and the field helpers of both directions.

#include "router/board/BoardSerializer.h"
#include "router/board/ItemInputStream.h"
#include "router/board/ItemOutputStream.h"
#include "router/board/LockLevel.h"
#include "router/board/NetClass.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"

#include "router/designfile/records/OrderedIntEntry.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstacks.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace marrowick::board {

// Records that others refer to by index: a table's entries first, then the
// records still referred to after they left their table (a policy removed
// from the rule book that a net class keeps, for example).
template <class T>
struct RecordPool {
    std::vector<std::shared_ptr<T>> records;
    std::unordered_map<const T*, int> index;
    int listed = 0;

    void add(const std::shared_ptr<T>& record) {
        if (!record || index.contains(record.get())) return;
        index.emplace(record.get(), static_cast<int>(records.size()));
        records.push_back(record);
    }
    // -1 for none.
    int indexOf(const T* record) const {
        if (!record) return -1;
        auto found = index.find(record);
        return found == index.end() ? -1 : found->second;
    }
    // -1 reads as none.
    const std::shared_ptr<T>& read(ItemInputStream& in, std::string_view what) const {
        static const std::shared_ptr<T> none;
        const int i = in.readIntIn(-1, static_cast<std::int64_t>(records.size()) - 1, what);
        return i < 0 ? none : records[static_cast<std::size_t>(i)];
    }
};

struct BoardSerializer::Tables {
    RecordPool<ViaType> viaTypes;
    RecordPool<ViaPolicy> viaPolicies;
    RecordPool<NetClass> netClasses;
    // Read side: the library records as read.
    std::shared_ptr<designfile::Padstacks> padstacks;
    std::shared_ptr<designfile::Packages> packages;
    int swapGroupCount = 0;
    int layerCount = 0;
    int clearanceClassCount = 0;
    int netCount = 0;

    // The padstack of a number (1 ..), none for 0.
    designfile::PadstackPtr readPadstack(ItemInputStream& in, bool noneAllowed) const {
        const int count = padstacks ? padstacks->count() : 0;
        const int number = in.readIntIn(noneAllowed ? 0 : 1, count, "padstack number");
        return number == 0 ? nullptr : padstacks->get(number);
    }
    designfile::PackagePtr readPackage(ItemInputStream& in) const {
        const int number = in.readIntIn(0, packages ? packages->count() : 0, "package number");
        return number == 0 ? nullptr : packages->get(number);
    }
};

// The library as read, before the board that takes it exists.
struct BoardSerializer::LibraryParts {
    std::shared_ptr<designfile::Padstacks> padstacks;
    std::shared_ptr<designfile::Packages> packages;
    std::optional<std::vector<designfile::PadstackPtr>> viaPadstacks;
    std::vector<std::pair<std::string, std::vector<designfile::OrderedIntEntry>>> swapGroups;
};

inline LockLevel readLockLevel(ItemInputStream& in) {
    return lockLevelValues()[static_cast<std::size_t>(
        in.readIntIn(0, static_cast<std::int64_t>(lockLevelValues().size()) - 1, "lock level"))];
}

// Net numbers, each one of the board's nets.
inline std::vector<int> readNets(ItemInputStream& in, int netCount) {
    std::vector<int> nets = in.readInts();
    for (int net : nets)
        if (net < 1 || net > netCount) in.fail("net " + std::to_string(net) + " is not one of the board's nets");
    return nets;
}

// Doubles that are numbers (no NaN, no infinity).
inline double readFinite(ItemInputStream& in, std::string_view what) {
    const double value = in.readDouble();
    if (!(value == value) || value > 1e300 || value < -1e300) in.fail(std::string(what) + " is not a number");
    return value;
}

inline void writeOptionalText(ItemOutputStream& out, const std::optional<std::string>& text) {
    out.writeBool(text.has_value());
    if (text) out.writeText(*text);
}

inline std::optional<std::string> readOptionalText(ItemInputStream& in) {
    if (!in.readBool()) return std::nullopt;
    return in.readText();
}

} // namespace marrowick::board
