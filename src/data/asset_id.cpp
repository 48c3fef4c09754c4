/*
 * Judges an id by its characters alone, without touching the file system; 128 bytes is the longest
 * accepted.
 */
#include "data/asset_id.hpp"

namespace torlune::data {

bool is_safe_asset_id(std::string_view id) {
  if (id.empty() || id.size() > 128) return false;
  if (id.find("..") != std::string_view::npos) return false;
  for (unsigned char c : id) {
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace torlune::data
