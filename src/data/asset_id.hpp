#pragma once
// Ids that end up inside file paths (hero, monster and item ids, animation names) can come from
// the server or from other players. Only a plain name may be used to build a path.
#include <string_view>

namespace torlune::data {

// True for a non-empty id without "/", "\", "..", control characters or a drive colon.
bool is_safe_asset_id(std::string_view id);

}  // namespace torlune::data
