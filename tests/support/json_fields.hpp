#pragma once
// For comparing values whose key order is not the point (the arguments a request sends): the
// value as a plain nlohmann::json, whose objects compare and print by key name.
//
//   EXPECT_EQ(test::by_name(request.json_body()), test::by_name(expected));
#include <nlohmann/json.hpp>

#include "core/json.hpp"

namespace torlune::test {

inline nlohmann::json by_name(const json& v) { return nlohmann::json::parse(core::dump_json(v)); }

}  // namespace torlune::test
