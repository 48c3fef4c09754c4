// libFuzzer target: the patch manifest the web host answers. Any bytes must give one of the four
// verdicts without a crash; a patch verdict names its sizes, the whole at least the patch's.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "services/patch_updater.hpp"
#include "scratch_dir.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torlune;
  // An empty user folder: no pack is held.
  fuzz::user_dir("manifest");
  const services::PatchCheck c =
      services::PatchUpdater::read_manifest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (c.state != "none" && c.state != "patch" && c.state != "full" && c.state != "error") std::abort();
  if (!c.manifest.is_object()) std::abort();
  if (c.state == "patch") {
    const json& m = c.manifest;
    if (!m["size"].is_number_unsigned() || !m["patch_size"].is_number_unsigned()) std::abort();
    if (m["size"].get<std::uint64_t>() < m["patch_size"].get<std::uint64_t>()) std::abort();
  }
  return 0;
}
