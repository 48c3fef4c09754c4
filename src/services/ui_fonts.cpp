/*
 * Builds the interface fonts from font files, with substitutes for missing ones. A role key is
 * looked up in ROLES, which names a base face and a fallback face; load_face turns each into a
 * list of loaded files using the FACES table. Role fonts are cached and shared, while face_font
 * makes a new font on each call and sets no fallback.
 */
#include "services/ui_fonts.hpp"

#include <array>
#include <map>

#include "render/text/font_library.hpp"

namespace torlune::services {
namespace {

using render::FontLibrary;

struct FaceFiles {
    const char* face;
    std::array<const char*, 3> subsets;  // nullptr-terminated
    const char* latin_stand_in;
    const char* thai_stand_in;
};

constexpr const char* NOTO = FontLibrary::NOTO_SANS;
constexpr const char* NOTO_B = FontLibrary::NOTO_SANS_BOLD;
constexpr const char* NOTO_TH = FontLibrary::NOTO_SANS_THAI;
constexpr const char* NOTO_TH_B = FontLibrary::NOTO_SANS_THAI_BOLD;

constexpr std::array<FaceFiles, 10> FACES{{
    {UIFonts::CINZEL_BOLD,
     {"fonts/Cinzel/cinzel-latin-700-normal.woff", "fonts/Cinzel/cinzel-latin-ext-700-normal.woff", nullptr},
     NOTO_B, NOTO_TH_B},
    {UIFonts::CINZEL_SEMIBOLD,
     {"fonts/Cinzel/cinzel-latin-600-normal.woff", "fonts/Cinzel/cinzel-latin-ext-600-normal.woff", nullptr},
     NOTO_B, NOTO_TH_B},
    {UIFonts::KANIT_BOLD,
     {"fonts/Kanit/kanit-latin-700-normal.woff", "fonts/Kanit/kanit-latin-ext-700-normal.woff",
      "fonts/Kanit/kanit-thai-700-normal.woff"},
     NOTO_B, NOTO_TH_B},
    {UIFonts::KANIT_MEDIUM,
     {"fonts/Kanit/kanit-latin-500-normal.woff", "fonts/Kanit/kanit-latin-ext-500-normal.woff",
      "fonts/Kanit/kanit-thai-500-normal.woff"},
     NOTO_B, NOTO_TH_B},
    {UIFonts::KANIT_REGULAR,
     {"fonts/Kanit/kanit-latin-400-normal.woff", "fonts/Kanit/kanit-latin-ext-400-normal.woff",
      "fonts/Kanit/kanit-thai-400-normal.woff"},
     NOTO, NOTO_TH},
    {UIFonts::KANIT_LIGHT,
     {"fonts/Kanit/kanit-latin-300-normal.woff", "fonts/Kanit/kanit-latin-ext-300-normal.woff",
      "fonts/Kanit/kanit-thai-300-normal.woff"},
     NOTO, NOTO_TH},
    {UIFonts::LILITA,
     {"fonts/LilitaOne/lilita-one-latin-400-normal.woff", "fonts/LilitaOne/lilita-one-latin-ext-400-normal.woff",
      nullptr},
     NOTO_B, NOTO_TH_B},
    {UIFonts::MITR_MEDIUM,
     {"fonts/Mitr/mitr-latin-500-normal.woff", "fonts/Mitr/mitr-latin-ext-500-normal.woff",
      "fonts/Mitr/mitr-thai-500-normal.woff"},
     NOTO_B, NOTO_TH_B},
    {UIFonts::MITR_BOLD,
     {"fonts/Mitr/mitr-latin-700-normal.woff", "fonts/Mitr/mitr-latin-ext-700-normal.woff",
      "fonts/Mitr/mitr-thai-700-normal.woff"},
     NOTO_B, NOTO_TH_B},
    {UIFonts::BANGERS,
     {"fonts/Bangers/bangers-latin-400-normal.woff", "fonts/Bangers/bangers-latin-ext-400-normal.woff", nullptr},
     nullptr, nullptr},
}};

const FaceFiles* files_of(std::string_view face) {
    for (const auto& f : FACES) {
        if (face == f.face) return &f;
    }
    return nullptr;
}

std::vector<std::shared_ptr<render::FontFace>> load_face(const char* face) {
    // A whole file under the face's own name wins, and then the subsets aren't looked at.
    if (auto whole = FontLibrary::face(face, false)) return {whole};
    const FaceFiles* ff = files_of(face);
    if (!ff) return {};
    std::vector<std::shared_ptr<render::FontFace>> out;
    for (const char* sub : ff->subsets) {
        if (!sub) break;
        if (auto f = FontLibrary::face(sub)) out.push_back(f);
    }
    if (out.empty() && ff->latin_stand_in) {
        // Neither the whole file nor its subsets: the stand-ins keep both scripts readable.
        out.push_back(FontLibrary::face(ff->latin_stand_in));
        out.push_back(FontLibrary::face(ff->thai_stand_in));
    }
    return out;
}

struct RoleDef {
    std::string_view key;
    const char* base;
    const char* fallback;
};

// Cinzel and Lilita list no Thai subset, so their roles fall back to Kanit or Mitr, which do. The
// body roles name the same face twice. Keep the array size equal to the number of rows, or an
// empty key would match a row with null faces.
constexpr std::array<RoleDef, 6> ROLES{{
    {"heading", UIFonts::CINZEL_BOLD, UIFonts::KANIT_BOLD},
    {"heading_soft", UIFonts::CINZEL_SEMIBOLD, UIFonts::KANIT_MEDIUM},
    {"button", UIFonts::LILITA, UIFonts::MITR_MEDIUM},
    {"display", UIFonts::LILITA, UIFonts::MITR_BOLD},
    {"body", UIFonts::KANIT_REGULAR, UIFonts::KANIT_REGULAR},
    {"body_light", UIFonts::KANIT_LIGHT, UIFonts::KANIT_LIGHT},
}};

}  // namespace

std::shared_ptr<render::Font> UIFonts::role(std::string_view key) {
    // The std::less<> comparator lets find take the string_view without building a string. An
    // entry stays for the whole run, so callers asking for one role share one Font object, and a
    // change made through one pointer shows for all of them.
    static std::map<std::string, std::shared_ptr<render::Font>, std::less<>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    for (const auto& r : ROLES) {
        if (r.key != key) continue;
        // The base face, and exactly one fallback face; nothing else is changed.
        auto font = render::Font::make(load_face(r.base));
        font->set_fallbacks(load_face(r.fallback));
        cache.emplace(std::string(key), font);
        return font;
    }
    // An unknown key gives null and isn't cached.
    return nullptr;
}

// These literals must match the keys in ROLES exactly; a misspelt one compiles and returns null.
std::shared_ptr<render::Font> UIFonts::heading() { return role("heading"); }
std::shared_ptr<render::Font> UIFonts::heading_soft() { return role("heading_soft"); }
std::shared_ptr<render::Font> UIFonts::button() { return role("button"); }
std::shared_ptr<render::Font> UIFonts::display() { return role("display"); }
std::shared_ptr<render::Font> UIFonts::body() { return role("body"); }
std::shared_ptr<render::Font> UIFonts::body_light() { return role("body_light"); }

std::vector<std::shared_ptr<render::FontFace>> UIFonts::face_files(const char* face) { return load_face(face); }

// Not cached, so keep the result instead of calling this repeatedly; unlike a role's font, it can
// be changed without affecting other users.
std::shared_ptr<render::Font> UIFonts::face_font(const char* face) { return render::Font::make(load_face(face)); }

}  // namespace torlune::services
