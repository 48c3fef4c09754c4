/*
 * Interns long words under a lock, so equal text yields one pointer.
 */
#include "battle/status_text.hpp"

#include <mutex>
#include <set>

namespace torlune::battle {

const char* StatusText::_keep(std::string_view text) {
  static std::mutex guard;
  static std::set<std::string, std::less<>> kept;
  const std::lock_guard<std::mutex> lock(guard);
  auto it = kept.find(text);
  // Set nodes never move on insertion, so pointers returned earlier stay valid.
  if (it == kept.end()) it = kept.emplace(text).first;
  return it->data();
}

}  // namespace torlune::battle
