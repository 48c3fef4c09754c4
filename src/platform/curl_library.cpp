/*
 * Loads libcurl at run time and fills a table of its functions, once per process. get runs
 * open_library under a once_flag and then returns the same static table, or null with the stored
 * reason. The table is handed out only if every function was found and curl's global set-up
 * succeeded.
 */
#include "platform/curl_library.hpp"

#include <dlfcn.h>

#include <mutex>

namespace torlune::platform {
namespace {

struct Loaded {
  CurlLibrary lib;
  bool ok = false;
  std::string error;
};

// Looks up one function and stores it with the type of its target. Only the first missing name is
// kept as the error.
template <class Fn>
bool bind(void* so, const char* name, Fn& to, std::string& error) {
  to = reinterpret_cast<Fn>(dlsym(so, name));
  if (!to && error.empty()) error = std::string("libcurl has no ") + name;
  return to != nullptr;
}

Loaded open_library() {
  Loaded out;
  // Kept open for the rest of the process: handles may outlive any one client.
  void* so = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW makes unresolved symbols fail here, at loading, instead of at some later call;
  // RTLD_LOCAL keeps curl's symbols from serving libraries loaded afterwards.
  if (!so) {
    const char* why = dlerror();
    out.error = std::string("cannot load libcurl: ") + (why ? why : "unknown reason");
    return out;
  }
  CurlLibrary& c = out.lib;
  // Needed only once, below, so it is not part of the table.
  decltype(&::curl_global_init) global_init = nullptr;
  bool all = bind(so, "curl_global_init", global_init, out.error);
  all &= bind(so, "curl_easy_init", c.easy_init, out.error);
  all &= bind(so, "curl_easy_cleanup", c.easy_cleanup, out.error);
  all &= bind(so, "curl_easy_reset", c.easy_reset, out.error);
  all &= bind(so, "curl_easy_setopt", c.easy_setopt, out.error);
  all &= bind(so, "curl_easy_perform", c.easy_perform, out.error);
  all &= bind(so, "curl_easy_getinfo", c.easy_getinfo, out.error);
  all &= bind(so, "curl_easy_strerror", c.easy_strerror, out.error);
  all &= bind(so, "curl_slist_append", c.slist_append, out.error);
  all &= bind(so, "curl_slist_free_all", c.slist_free_all, out.error);
  if (!all) return out;
  // Comes after the check on all, since both global_init and easy_strerror must be bound by now.
  if (const CURLcode rc = global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
    out.error = std::string("libcurl would not start: ") + c.easy_strerror(rc);
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace

const CurlLibrary* CurlLibrary::get(std::string* error) {
  static std::once_flag once;
  static Loaded loaded;
  // A failed load also counts as done: later calls return null with the same error and do not try
  // again. Other threads wait here until the first has finished.
  std::call_once(once, [] { loaded = open_library(); });
  if (!loaded.ok && error) *error = loaded.error;
  return loaded.ok ? &loaded.lib : nullptr;
}

}  // namespace torlune::platform
