#pragma once
// Internal to the native HTTP client: libcurl, opened on the first transfer instead of at process
// start. The library and the twenty-odd it pulls in (TLS back ends, Kerberos, LDAP, SSH, IDN) cost
// the start-up several milliseconds of loading and a few megabytes of mapped pages, and every
// library loaded before the GL driver makes the driver's own symbol look-ups slower; a run that
// never goes online needs none of it.
#include <curl/curl.h>

#include <string>

namespace torlune::platform {

struct CurlLibrary {
  // The process's libcurl, opened and globally set up once (safe from any thread); null when it
  // cannot be opened, and then `error` (when given) says why.
  static const CurlLibrary* get(std::string* error = nullptr);

  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_reset) easy_reset = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

}  // namespace torlune::platform
