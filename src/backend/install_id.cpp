#include "backend/install_id.hpp"

#include "core/config_file.hpp"
#include "core/json.hpp"
#include "core/rng.hpp"
#include "core/user_dir.hpp"

namespace torlune::backend {

std::string InstallId::read_or_make() {
  std::string id;
  // Under the file's lock: two games starting together on one folder keep one id.
  core::ConfigFile::update(core::user_path(FILE_NAME), [&](core::ConfigFile& cfg) {
    id = core::to_text(cfg.get_value("install", "id"));
    if (id.size() >= MIN_LENGTH && id.size() <= MAX_LENGTH) return false;
    core::Rng rng(core::Rng::fresh_seed());
    id = rng.random_hex(10);
    cfg.set_value("install", "id", id);
    return true;
  });
  return id;
}

}  // namespace torlune::backend
