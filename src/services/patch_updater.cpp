/*
 * Finds, downloads and installs patch packs, and can start the program again to use them. `check`
 * fetches a manifest and `read_manifest` sorts it into "none", "patch", "full" or "error"; the
 * manifest it returns, with its sizes worked out anew, is what `download` expects. That task waits
 * for the patches folder, gets the layer pack before the patch, and only then writes the state
 * that `PatchLoader` reads at the next start. What is loaded now comes from `PatchLoader::level`
 * and the layer fields of `PlayerProfile`.
 */
#include "services/patch_updater.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/clock.hpp"
#include "core/config_file.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "engine/scene_tree.hpp"
#include "platform/crypto.hpp"
#include "services/patch_loader.hpp"
#include "services/player_profile.hpp"

namespace torlune::services {
namespace fs = std::filesystem;
namespace {
// One download into the patches folder at a time, whichever updater asks. The lease lives as
// long as the download that took it and every transfer it started: an updater freed in the middle
// of a download keeps the folder owned until its transfer has finished writing.
std::weak_ptr<void> g_folder_owner;

// The same limit as in `PatchLoader::start`, so a level accepted here is not refused there; it
// also fits an `int`.
constexpr std::int64_t MAX_PACK_NUMBER = 1000000;

std::int64_t pack_number(const json& v) {
  const std::int64_t n = core::to_int(v, 0);
  return (n < 0 || n > MAX_PACK_NUMBER) ? -1 : n;
}

// 0 means that no pack is named, -1 that the number is out of range: 1000001 gives -1. Callers
// must keep the two apart.
std::int64_t pack_field(const json& obj, std::string_view key) {
  return core::has(obj, key) ? pack_number(obj.at(std::string(key))) : 0;
}

// A negative size counts as 0 instead of wrapping to a huge unsigned number.
std::uint64_t byte_count(const json& obj, std::string_view key) {
  const std::int64_t n = core::integer(obj, key, 0);
  return n > 0 ? static_cast<std::uint64_t>(n) : 0;
}

// An empty digest matches nothing, so a manifest without one fails the checksum step rather than
// skipping it.
bool same_digest(const std::string& a, const std::string& b) {
  return !a.empty() && core::to_lower_ascii(a) == core::to_lower_ascii(b);
}
}  // namespace

std::string PatchUpdater::manifest_name() {
  return "manifest_b" + std::to_string(PatchLoader::BASE_BUILD) + "_" + platform_name() + ".json";
}

std::string PatchUpdater::version_text() {
  if (PatchLoader::level > 0) return app_version + " (patch " + std::to_string(PatchLoader::level) + ")";
  return app_version;
}

// A broken layer counts as no layer, which makes `read_manifest` ask for it again.
int PatchUpdater::local_layer() { return PlayerProfile::layer_broken ? 0 : PlayerProfile::layer_loaded; }

// The last `--patchurl=` wins; 11 is the length of that prefix. The manifest name is appended
// directly, so the value must end with a slash.
std::string PatchUpdater::folder_url(const std::vector<std::string>& args) {
  std::string url = base_url;
  for (const auto& a : args)
    if (a.rfind("--patchurl=", 0) == 0) url = a.substr(11);
  return url;
}

// Decides what pruning may delete. "patch_12.pck" and "layer_3.pck.part" pass; "patch_.pck" and
// "patch_x.pck" do not.
bool PatchUpdater::is_pack_name(std::string_view name) {
  for (std::string_view prefix : {std::string_view("patch_"), std::string_view("layer_")}) {
    if (name.rfind(prefix, 0) != 0) continue;
    std::string_view rest = name.substr(prefix.size());
    if (rest.size() > 5 && rest.substr(rest.size() - 5) == ".part") rest.remove_suffix(5);
    if (rest.size() < 5 || rest.substr(rest.size() - 4) != ".pck") return false;
    rest.remove_suffix(4);
    return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
  }
  return false;
}

PatchUpdater::PatchUpdater(PatchHost& host, std::vector<std::string> args) : _host(host), _args(std::move(args)) {
  set_name("PatchUpdater");
}

// Empty because only its lifetime matters: the folder is busy while any shared pointer to a lease
// is left.
struct PatchUpdater::FolderLease {};

bool PatchUpdater::folder_busy() { return !g_folder_owner.expired(); }

engine::Reply<PatchCheck> PatchUpdater::check() {
  engine::Reply<PatchCheck> out;
  engine::start(this, _check(out));
  return out;
}

engine::Reply<PatchDownload> PatchUpdater::download(json manifest) {
  engine::Reply<PatchDownload> out;
  engine::start(this, _download(std::move(manifest), out));
  return out;
}

// Looks for the layer's bytes on disk, under the layer's own name and then in the patch pack of
// the running level. An empty path means the layer has to be downloaded.
fs::path PatchUpdater::_local_layer_copy(const json& layer) {
  const std::string digest = core::to_lower_ascii(core::text(layer, "sha256"));
  if (digest.empty()) return {};
  const std::int64_t id = pack_field(layer, "id");
  const std::uint64_t size = byte_count(layer, "size");
  std::vector<fs::path> candidates;
  if (id > 0) candidates.push_back(PatchLoader::layer_pack(static_cast<int>(id)));
  candidates.push_back(PatchLoader::patch_pack(PatchLoader::level));
  for (const auto& p : candidates) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) continue;
    // The cheap size test comes first, since the digest has to read the whole file.
    if (fs::file_size(p, ec) != size || ec) continue;
    auto hex = platform::Crypto::sha256_file_hex(p);
    if (hex && *hex == digest) return p;
  }
  return {};
}

engine::Task PatchUpdater::_check(engine::Reply<PatchCheck> out) {
  // The time in the query makes the address differ from one second to the next, so a cache on the
  // way does not answer with an old manifest.
  const std::string url =
      folder_url(_args) + manifest_name() + "?t=" + std::to_string(core::unix_seconds());
  engine::Reply<platform::HttpResponse> answer = _host.get(url, MANIFEST_TIMEOUT_MS);
  platform::HttpResponse r = co_await answer;
  out.resolve(r.ok() && r.status == 200 ? read_manifest(r.body) : PatchCheck{"error", json::object()});
}

PatchCheck PatchUpdater::read_manifest(std::string_view body) {
  json m = core::parse_json(body);
  if (!m.is_object()) return {"error", json::object()};
  // A manifest that names no base is taken to fit this build.
  if (core::integer(m, "base", PatchLoader::BASE_BUILD) != PatchLoader::BASE_BUILD) return {"full", m};
  const json layer = core::object(m, "layer");
  const std::int64_t layer_id = pack_field(layer, "id");
  const std::int64_t level = pack_field(m, "patch");
  if (layer_id < 0 || level < 0) {
    core::log_warn("patch manifest names a pack outside the accepted range");
    return {"error", json::object()};
  }
  const bool broken = PlayerProfile::layer_broken;
  std::error_code ec;
  // A layer that is already loaded is still needed when its pack has gone from the disk.
  const bool layer_needed = layer_id > 0 && (layer_id != local_layer() ||
                                             !fs::exists(PatchLoader::layer_pack(static_cast<int>(layer_id)), ec));
  // A new layer calls for the patch as well, even at an unchanged level: with patch 5 and layer 2
  // running, a manifest of patch 5 and layer 3 needs both.
  const bool patch_needed = level > PatchLoader::level || broken || (layer_id > 0 && layer_id != local_layer());
  if (!layer_needed && !patch_needed) return {"none", m};
  std::uint64_t bytes = byte_count(m, "size");
  const std::uint64_t patch_size = bytes;
  // Only bytes that will really be transferred count. A 10 MB patch with a 4 MB layer gives `size`
  // 14 MB and `patch_size` 10 MB; with a local copy of the layer, both are 10 MB.
  if (layer_needed && _local_layer_copy(layer).empty()) bytes += byte_count(layer, "size");
  m["patch_size"] = patch_size;
  m["size"] = bytes;
  if (broken) m["required"] = true;
  return {"patch", m};
}

// Returns an error word, or an empty string on success. The body goes to a ".part" file and takes
// the final name only after its digest matches. Parameters are taken by value because the
// coroutine needs them after its first wait.
engine::TaskOf<std::string> PatchUpdater::_fetch_file(std::string url, fs::path final_path, std::string digest,
                                                      std::uint64_t done_before, std::uint64_t total,
                                                      std::shared_ptr<FolderLease> lease) {
  fs::path part = final_path;
  part += ".part";
  auto received = std::make_shared<std::uint64_t>(0);
  // Progress is sent at a steady pace from the shared counter, not per chunk; `done_before` shifts
  // it past the files already fetched.
  engine::TimerHandle timer = tree().add_real_timer(this, PROGRESS_INTERVAL, engine::Repeat::Yes, [this, received, done_before, total] {
    progress.emit(done_before + *received, total);
  });
  // The transfer holds the folder until it ends, whatever becomes of this updater.
  std::function<void(std::uint64_t)> on_received = [received, lease](std::uint64_t n) { *received = n; };
  engine::Reply<platform::HttpResponse> answer = _host.download(url, part, on_received);
  platform::HttpResponse r = co_await answer;
  // Cancelled before any result is returned, so no late tick reports progress for a transfer that
  // has ended.
  timer.cancel();
  std::error_code ec;
  if (r.result == platform::TransportResult::RequestFailed) {
    fs::remove(part, ec);
    co_return "request";
  }
  if (!r.ok() || r.status != 200) {
    fs::remove(part, ec);
    co_return "download";
  }
  auto hex = platform::Crypto::sha256_file_hex(part);
  if (!hex || !same_digest(digest, *hex)) {
    fs::remove(part, ec);
    co_return "checksum";
  }
  // The rename sets `ec` afresh, so having no old pack to remove is not taken for a failure.
  fs::remove(final_path, ec);
  fs::rename(part, final_path, ec);
  if (ec) {
    fs::remove(part, ec);
    co_return "download";
  }
  co_return "";
}

engine::Task PatchUpdater::_download(json m, engine::Reply<PatchDownload> out) {
  while (folder_busy()) co_await engine::next_frame(this);
  // A local of this task, so it goes with the task, before or after this node's members.
  auto lease = std::make_shared<FolderLease>();
  // There must be no wait between the busy test and this line, or two tasks waiting for the folder
  // could both take it.
  g_folder_owner = lease;

  const std::int64_t level = pack_field(m, "patch");
  const json layer = core::object(m, "layer");
  const std::int64_t layer_id = pack_field(layer, "id");
  // A patch is required even when only the layer changes; a layer of 0 just means there is none.
  if (level <= 0 || layer_id < 0) {
    out.resolve({false, "request"});
    co_return;
  }
  const std::uint64_t total = byte_count(m, "size");
  // A manifest that did not pass through `read_manifest` has no `patch_size`; its `size` then
  // stands for the patch alone.
  const std::uint64_t patch_size = core::has(m, "patch_size") ? byte_count(m, "patch_size") : total;
  std::uint64_t done = 0;
  std::error_code ec;
  fs::create_directories(PatchLoader::patch_dir(), ec);

  if (layer_id > 0) {
    const fs::path target = PatchLoader::layer_pack(static_cast<int>(layer_id));
    const fs::path copy = _local_layer_copy(layer);
    if (copy.empty()) {
      const std::string layer_url = core::text(layer, "url");
      const std::string layer_digest = core::text(layer, "sha256");
      auto fetch_layer = _fetch_file(layer_url, target, layer_digest, 0, total, lease);
      const std::string err = co_await std::move(fetch_layer);
      if (!err.empty()) {
        out.resolve({false, err});
        co_return;
      }
      // Set only after a real download. A layer found on disk is not part of `total`, so `done`
      // stays 0 for it.
      done = byte_count(layer, "size");
    } else if (copy != target) {
      // Through a ".part" file too, so a copy cut short never stands under the layer's name.
      fs::path part = target;
      part += ".part";
      fs::copy_file(copy, part, fs::copy_options::overwrite_existing, ec);
      if (!ec) fs::rename(part, target, ec);
      if (ec) {
        fs::remove(part, ec);
        out.resolve({false, "copy"});
        co_return;
      }
    }
  }
  const std::string patch_url = core::text(m, "url");
  const std::string patch_digest = core::text(m, "sha256");
  const fs::path patch_path = PatchLoader::patch_pack(static_cast<int>(level));
  // Without `patch_size`, a 10 MB `size` and a 4 MB layer already fetched give 14 MB here, so
  // progress cannot run past its total.
  auto fetch_patch = _fetch_file(patch_url, patch_path, patch_digest, done, std::max(total, done + patch_size), lease);
  const std::string err = co_await std::move(fetch_patch);
  if (!err.empty()) {
    out.resolve({false, err});
    co_return;
  }
  // Reached only with both packs in place; a failure above leaves the previous state file, and the
  // level it names, untouched.
  core::ConfigFile state;
  state.set_value("patch", "base", PatchLoader::BASE_BUILD);
  state.set_value("patch", "level", level);
  state.set_value("patch", "layer", layer_id);
  state.save(PatchLoader::state_path());
  // Calls the inner function because `prune` would refuse: this task itself holds the lease.
  _prune_owned(static_cast<int>(level), static_cast<int>(layer_id));
  progress.emit(total, total);
  out.resolve({true, ""});
}

bool PatchUpdater::prune(int keep_level, int keep_layer) {
  // A running download's ".part" file would count as removable, so pruning is refused until the
  // folder is free.
  if (folder_busy()) return false;
  _prune_owned(keep_level, keep_layer);
  return true;
}

// Keeps the packs named by the caller and those this run has loaded. No ".part" name is on the
// list, so leftovers of broken transfers go too.
void PatchUpdater::_prune_owned(int keep_level, int keep_layer) {
  std::error_code ec;
  const fs::path dir = PatchLoader::patch_dir();
  if (!fs::is_directory(dir, ec)) return;
  const std::string keep[] = {
      PatchLoader::patch_pack(keep_level).filename().string(),
      PatchLoader::patch_pack(PatchLoader::level).filename().string(),
      PatchLoader::layer_pack(keep_layer).filename().string(),
      PatchLoader::layer_pack(local_layer()).filename().string(),
  };
  // Collected first and removed after the loop, because changing a directory during iteration
  // leaves it open which entries are seen.
  std::vector<fs::path> remove;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (!is_pack_name(name)) continue;  // only our own pack files are ever removed
    if (std::find(std::begin(keep), std::end(keep), name) != std::end(keep)) continue;
    remove.push_back(e.path());
  }
  for (const auto& p : remove) fs::remove(p, ec);
}

// The new process is started before this one quits, so a failed launch leaves the game running and
// returns false. A set `relaunch` takes the place of the native one.
bool PatchUpdater::restart() {
  if (android) return false;
  const Relauncher start_again = relaunch ? relaunch : native_relauncher();
  if (!start_again || !start_again(_args)) return false;
  if (is_inside_tree()) tree().quit(0);
  return true;
}

#if defined(_WIN32)
}  // namespace torlune::services
#include <process.h>
#include <windows.h>
namespace torlune::services {
namespace {
// One argument as the C runtime splits a command line again: quoted when it holds spaces, tabs
// or quotes, with backslashes before a quote doubled.
std::wstring quoted_argument(const std::wstring& arg) {
  // An empty argument must be quoted, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Before a quote, backslashes are doubled and one more escapes the quote itself: one backslash
    // and a quote become three backslashes and a quote. Elsewhere they stay as they are.
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  // The closing quote follows, so a trailing backslash is doubled or it would escape that quote.
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}

std::wstring widen(const std::string& s) {
  if (s.empty()) return {};
  // The first call only measures. The length is passed explicitly, so no terminator is counted.
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}
}  // namespace

PatchUpdater::Relauncher PatchUpdater::native_relauncher() {
  return [](const std::vector<std::string>& args) {
    wchar_t exe[MAX_PATH * 4];
    const DWORD len = GetModuleFileNameW(nullptr, exe, static_cast<DWORD>(std::size(exe)));
    // A length equal to the buffer size means the path was cut off, and a cut path must not be
    // launched.
    if (len == 0 || len >= std::size(exe)) return false;
    // The spawn call joins the arguments with spaces without quoting them, so each is quoted here,
    // the program path included.
    std::vector<std::wstring> wide = {quoted_argument(exe)};
    for (const auto& a : args) wide.push_back(quoted_argument(widen(a)));
    // Filled only once `wide` is complete: growing that vector moves its strings and could leave
    // these pointers dangling.
    std::vector<const wchar_t*> argv;
    for (const auto& w : wide) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    return _wspawnv(_P_NOWAIT, exe, argv.data()) != -1;
  };
}
#else
// An empty function makes `restart` return false unless `relaunch` is set.
PatchUpdater::Relauncher PatchUpdater::native_relauncher() { return {}; }
#endif

}  // namespace torlune::services
