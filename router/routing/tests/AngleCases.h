#pragma once

#include "router/board/AngleRule.h"

#include <gtest/gtest.h>

#include <string>

namespace marrowick::routing::testing {

// The three angle rules as a test table, named for the test output.
struct AngleCase {
    std::string name;
    board::AngleRule rule;
};

inline auto angleCases() {
    return ::testing::Values(AngleCase{"Diagonal45", board::AngleRule::DIAGONAL_45},
                             AngleCase{"Orthogonal90", board::AngleRule::ORTHOGONAL_90},
                             AngleCase{"AnyAngle", board::AngleRule::ANY_ANGLE});
}

inline std::string angleCaseName(const ::testing::TestParamInfo<AngleCase>& info) { return info.param.name; }

} // namespace marrowick::routing::testing
