#pragma once
// The names the hero page's own source files (hero_page*.cpp) use unqualified. Include it only
// from those files: it brings the names into torlune::screens.
#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "data/team_roster.hpp"
#include "engine/math.hpp"
#include "screens/kit/page_parts.hpp"
#include "services/lang.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::TeamRoster;
using engine::Color;
using engine::Vec2;
using heroes::num;
using heroes::place;
using services::Lang;
using ui_kit::UIKit;

}  // namespace torlune::screens
