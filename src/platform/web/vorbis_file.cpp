#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

// The web build's Ogg decoder is the copy inside SDL2_mixer, compiled without its file functions.
// Opening by name reads the whole file (the files live in memory here anyway) and decodes from
// that copy, which is kept per name for the program's life: the decoder reads it until closed,
// and a track opened again reuses it.
extern "C" stb_vorbis* stb_vorbis_open_filename(const char* filename, int* error, const stb_vorbis_alloc* alloc) {
  static std::mutex mutex;
  static std::map<std::string, std::vector<unsigned char>> files;
  std::lock_guard lock(mutex);
  auto it = files.find(filename);
  if (it == files.end()) {
    std::ifstream in(filename, std::ios::binary);
    if (!in) {
      if (error) *error = VORBIS_file_open_failure;
      return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    it = files.emplace(filename, std::move(bytes)).first;
  }
  return stb_vorbis_open_memory(it->second.data(), static_cast<int>(it->second.size()), error, alloc);
}
