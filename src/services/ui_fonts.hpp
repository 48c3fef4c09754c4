#pragma once
// The six font roles of the interface. Each role pairs a display face with one fallback face for
// Thai, so one font object renders either language. Every call of a role returns the same shared
// object, so a change made to it by one caller is seen by all.
//
// A face constant names the face's single font file. The game ships each face split into subset
// files instead (latin, latin-ext and, for the Thai families, thai; see assets/fonts/README.md),
// and a face is then the chain of those files. Should neither be found, the face is stood in for by
// Noto Sans (Latin) or Noto Sans Thai in the matching weight, so text still shows.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/text/font.hpp"

namespace torlune::services {

class UIFonts {
public:
    UIFonts() = delete;

    static constexpr const char* CINZEL_BOLD = "fonts/Cinzel/Cinzel-Bold.ttf";
    static constexpr const char* CINZEL_SEMIBOLD = "fonts/Cinzel/Cinzel-SemiBold.ttf";
    static constexpr const char* KANIT_BOLD = "fonts/Kanit/Kanit-Bold.ttf";
    static constexpr const char* KANIT_MEDIUM = "fonts/Kanit/Kanit-Medium.ttf";
    static constexpr const char* KANIT_REGULAR = "fonts/Kanit/Kanit-Regular.ttf";
    static constexpr const char* KANIT_LIGHT = "fonts/Kanit/Kanit-Light.ttf";
    static constexpr const char* LILITA = "fonts/LilitaOne-Regular.ttf";
    static constexpr const char* MITR_MEDIUM = "fonts/Mitr/Mitr-Medium.ttf";
    static constexpr const char* MITR_BOLD = "fonts/Mitr/Mitr-Bold.ttf";
    // The combat numbers' face. It has no stand-in: without it face_files() is empty and the
    // numbers keep the display role.
    static constexpr const char* BANGERS = "fonts/Bangers.ttf";

    static std::shared_ptr<render::Font> heading();       // Cinzel Bold, Thai from Kanit Bold
    static std::shared_ptr<render::Font> heading_soft();  // Cinzel SemiBold, Thai from Kanit Medium
    static std::shared_ptr<render::Font> button();        // Lilita One, Thai from Mitr Medium
    static std::shared_ptr<render::Font> display();       // Lilita One, Thai from Mitr Bold
    static std::shared_ptr<render::Font> body();          // Kanit Regular (the theme's default)
    static std::shared_ptr<render::Font> body_light();    // Kanit Light

    // A role by its key ("heading", ... "body_light"); null for an unknown key.
    static std::shared_ptr<render::Font> role(std::string_view key);

    // The loaded files of a face constant, in fallback order.
    static std::vector<std::shared_ptr<render::FontFace>> face_files(const char* face);

    // A new font on one face constant (or its stand-ins), for callers that build their own
    // variation on it (wider Cinzel Bold for the title, Mitr Bold for the arena's turn counter).
    static std::shared_ptr<render::Font> face_font(const char* face);
};

}  // namespace torlune::services
