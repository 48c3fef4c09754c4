#include "services/ui_fonts.hpp"

#include <array>
#include <map>

#include "render/text/font_library.hpp"

namespace torlune::services {
namespace {

using render::FontLibrary;

struct StandIn {
    const char* face;
    const char* latin;
    const char* thai;
};

constexpr std::array<StandIn, 9> STAND_INS{{
    {UIFonts::CINZEL_BOLD, FontLibrary::NOTO_SANS_BOLD, FontLibrary::NOTO_SANS_THAI_BOLD},
    {UIFonts::CINZEL_SEMIBOLD, FontLibrary::NOTO_SANS_BOLD, FontLibrary::NOTO_SANS_THAI_BOLD},
    {UIFonts::KANIT_BOLD, FontLibrary::NOTO_SANS_BOLD, FontLibrary::NOTO_SANS_THAI_BOLD},
    {UIFonts::KANIT_MEDIUM, FontLibrary::NOTO_SANS_BOLD, FontLibrary::NOTO_SANS_THAI_BOLD},
    {UIFonts::KANIT_REGULAR, FontLibrary::NOTO_SANS, FontLibrary::NOTO_SANS_THAI},
    {UIFonts::KANIT_LIGHT, FontLibrary::NOTO_SANS, FontLibrary::NOTO_SANS_THAI},
    {UIFonts::LILITA, FontLibrary::NOTO_SANS_BOLD, FontLibrary::NOTO_SANS_THAI_BOLD},
    {UIFonts::MITR_MEDIUM, FontLibrary::NOTO_SANS_BOLD, FontLibrary::NOTO_SANS_THAI_BOLD},
    {UIFonts::MITR_BOLD, FontLibrary::NOTO_SANS_BOLD, FontLibrary::NOTO_SANS_THAI_BOLD},
}};

const StandIn* stand_in(std::string_view face) {
    for (const auto& s : STAND_INS) {
        if (face == s.face) return &s;
    }
    return nullptr;
}

// The face file, else its stand-in for the given script.
std::shared_ptr<render::FontFace> load(const char* face, bool thai) {
    if (auto f = FontLibrary::face(face, false)) return f;
    const StandIn* s = stand_in(face);
    return s ? FontLibrary::face(thai ? s->thai : s->latin) : nullptr;
}

struct RoleDef {
    std::string_view key;
    const char* base;
    const char* fallback;
};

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
    static std::map<std::string, std::shared_ptr<render::Font>, std::less<>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    for (const auto& r : ROLES) {
        if (r.key != key) continue;
        // The base face, and exactly one fallback; nothing else is changed.
        auto font = render::Font::make({load(r.base, false)});
        font->set_fallbacks({load(r.fallback, true)});
        cache.emplace(std::string(key), font);
        return font;
    }
    return nullptr;
}

std::shared_ptr<render::Font> UIFonts::heading() { return role("heading"); }
std::shared_ptr<render::Font> UIFonts::heading_soft() { return role("heading_soft"); }
std::shared_ptr<render::Font> UIFonts::button() { return role("button"); }
std::shared_ptr<render::Font> UIFonts::display() { return role("display"); }
std::shared_ptr<render::Font> UIFonts::body() { return role("body"); }
std::shared_ptr<render::Font> UIFonts::body_light() { return role("body_light"); }

std::shared_ptr<render::Font> UIFonts::face_font(const char* face) {
    auto real = FontLibrary::face(face, false);
    if (real) return render::Font::make({real});
    return render::Font::make({load(face, false), load(face, true)});
}

}  // namespace torlune::services
