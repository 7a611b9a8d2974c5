#pragma once

#include "protelimport/QuillsbyApi.h"

#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"

#include <string_view>

// The field syntax of PCB ASCII records: a line of "|KEY=VALUE" fields, and
// the typed readers of a value. Lengths come out in database units
// (100000 per millimetre).
namespace PcbFields {

constexpr double kUnitsPerMm = 100000.0;
constexpr double kUnitsPerMil = 2540.0;

// The next key of line from pos. No key (false) when the line is used up or
// holds no further "=" or "|"; pos is then -1. Otherwise pos is past the
// "=" or "|" that ends the key.
QUILLSBY_API bool NextKey(std::string_view line, int& pos, std::string_view& key);
// The value at pos, up to the next "|" or the end; pos moves past the "|".
QUILLSBY_API std::string_view Value(std::string_view line, int& pos);
// Back to the "|" before pos (or the start of the line).
QUILLSBY_API void StepBack(std::string_view line, int& pos);

// The leading decimal number as atoi reads it, clamped to the int range
// (digit runs beyond it give the nearest int); 0 when there is none.
QUILLSBY_API int ToInt(std::string_view value);
QUILLSBY_API double ToReal(std::string_view value);
// TRUE or FALSE without regard to case; false for anything else.
QUILLSBY_API bool ToBool(std::string_view value, bool& result);
// 1/10000 mil without a unit, else a number followed by mm or mil (any
// case); false for another unit or a length beyond the int range.
QUILLSBY_API bool ToLength(std::string_view value, int& result);
// Degrees brought into one turn.
QUILLSBY_API CAngle ToRotation(std::string_view value);

QUILLSBY_API bool StartsWith(std::string_view text, std::string_view prefix);

} // namespace PcbFields
