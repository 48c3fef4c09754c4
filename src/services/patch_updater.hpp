#pragma once
// Finds out whether the game's web host offers a newer patch for this build, downloads the patch
// pack (and the layer pack it stands on) into the per-user `patches` folder, checks each file's
// SHA-256, records the result in the patch state file and removes packs that are no longer needed.
// Packs hold data only: nothing in a pack is ever run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "engine/node.hpp"
#include "engine/reply.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "services/patch_host.hpp"

namespace torlune::services {

struct PatchCheck {
  std::string state;  // "none", "patch", "full" or "error"
  json manifest = json::object();
};

struct PatchDownload {
  bool ok = false;
  std::string error;  // "", "request", "download", "checksum" or "copy"
};

class PatchUpdater : public engine::Node {
 public:
  static constexpr int MANIFEST_TIMEOUT_MS = 12000;
  static constexpr double PROGRESS_INTERVAL = 0.15;

  // Build settings, overridable for the run (tests, --patchurl).
  static inline std::string base_url;        // the host's /patches/ folder, ending with "/"
  static inline std::string DOWNLOAD_PAGE;
#if (defined(_WIN32) || defined(__ANDROID__)) && !defined(__EMSCRIPTEN__)
  static inline bool supported_build = true;  // Windows and Android builds only
#else
  static inline bool supported_build = false;
#endif
#if defined(__ANDROID__)
  static inline bool android = true;
#else
  static inline bool android = false;
#endif
  static inline std::string app_version = "1.0.0";

  static bool supported() { return supported_build; }
  static std::string platform_name() { return android ? "android" : "windows"; }
  static std::string manifest_name();
  static std::string version_text();
  static int local_layer();
  // The folder address: the last --patchurl=<url> of the arguments, else base_url.
  static std::string folder_url(const std::vector<std::string>& args);
  // A pack file name from a manifest must be one of these plain forms.
  static bool is_pack_name(std::string_view name);
  // What the manifest text the host answered asks for, against the packs held now.
  static PatchCheck read_manifest(std::string_view body);

  explicit PatchUpdater(PatchHost& host, std::vector<std::string> args = {});
  std::string_view type_name() const override { return "PatchUpdater"; }

  engine::Signal<std::uint64_t, std::uint64_t> progress;  // (done, total) in bytes

  engine::Reply<PatchCheck> check();
  engine::Reply<PatchDownload> download(json manifest);
  // Windows: starts the game again with the same arguments and ends this one. Elsewhere false.
  bool restart();
  // Starts a new process of the game's own executable with these arguments; true when it
  // started. Windows builds have one; tests put in their own.
  using Relauncher = std::function<bool(const std::vector<std::string>& args)>;
  static inline Relauncher relaunch;
  static Relauncher native_relauncher();

  // Whether a download owns the `patches` folder right now (a transfer still writing counts,
  // even when the updater that started it is gone).
  static bool folder_busy();
  // Removes packs no longer needed, keeping `level` and `layer` and the running ones. Does
  // nothing and answers false while a download owns the folder, so a file being written is
  // never removed.
  static bool prune(int keep_level, int keep_layer);

 private:
  engine::Task _check(engine::Reply<PatchCheck> out);
  engine::Task _download(json manifest, engine::Reply<PatchDownload> out);
  struct FolderLease;
  engine::TaskOf<std::string> _fetch_file(std::string url, std::filesystem::path final_path, std::string digest,
                                          std::uint64_t done_before, std::uint64_t total,
                                          std::shared_ptr<FolderLease> lease);
  // An existing file holding the layer: its own file, else the running patch's; empty when none.
  static std::filesystem::path _local_layer_copy(const json& layer);
  static void _prune_owned(int keep_level, int keep_layer);

  PatchHost& _host;
  std::vector<std::string> _args;
};

}  // namespace torlune::services
