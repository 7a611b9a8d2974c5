#pragma once

namespace marrowick::designfile {

// How firmly an item that the reader asks for is locked. The ordinals are
// those of the board items' lock levels, onto which a read target maps them.
enum class ItemLockLevel { NOT_LOCKED, PUSH_LOCKED, USER_LOCKED, SYSTEM_LOCKED };

constexpr int ordinal(ItemLockLevel level) { return static_cast<int>(level); }

} // namespace marrowick::designfile
