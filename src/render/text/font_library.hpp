#pragma once
// Loads font faces by asset path ("fonts/noto/NotoSans-Regular.ttf") and keeps them for the run;
// a missing or broken file is remembered too and gives null. Files are read through the shared
// virtual file system (content packs over the shipped files), then from the asset folder on disk;
// tests can install their own reader.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/text/font.hpp"

namespace torlune::render {

class FontLibrary {
public:
    using Reader = std::function<std::optional<std::vector<unsigned char>>(const std::string& path)>;

    static constexpr const char* NOTO_SANS = "fonts/noto/NotoSans-Regular.ttf";
    static constexpr const char* NOTO_SANS_BOLD = "fonts/noto/NotoSans-Bold.ttf";
    static constexpr const char* NOTO_SANS_THAI = "fonts/noto/NotoSansThai-Regular.ttf";
    static constexpr const char* NOTO_SANS_THAI_BOLD = "fonts/noto/NotoSansThai-Bold.ttf";

    // The shipped asset folder: $TORLUNE_ASSETS when set, else the source tree's assets/.
    static std::filesystem::path asset_root();
    static void set_asset_root(std::filesystem::path root);
    // Replaces the file reader (and forgets what was loaded).
    static void set_reader(Reader reader);

    // The face of an asset path, loaded once; null when missing or not a font. Paths that leave
    // the asset folder ("..", absolute) are refused. `warn_missing` false: a missing file is
    // expected (the caller has a stand-in) and is not logged.
    static std::shared_ptr<FontFace> face(const std::string& path, bool warn_missing = true);

    // Noto Sans with Noto Sans Thai as fallback, with a bold companion of the bold cuts. Shared;
    // used wherever a style names no font.
    static const std::shared_ptr<Font>& default_font();
};

}  // namespace torlune::render
