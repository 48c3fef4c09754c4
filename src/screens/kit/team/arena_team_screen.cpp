#include "screens/kit/team/arena_team_screen.hpp"

#include "backend/backend.hpp"
#include "data/arena_db.hpp"
#include "engine/input_event.hpp"
#include "screens/common/panel_center.hpp"
#include "services/lang.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::modes {

using data::ArenaDB;
using services::Lang;
using ui_kit::UIKit;

namespace {

TeamScreenFactory& factory() {
  // Built at first use, so a factory can be registered from another file's static initialiser,
  // whatever order the files are initialised in.
  static TeamScreenFactory f;
  return f;
}

}  // namespace

void register_arena_team_screen(TeamScreenFactory f) { factory() = std::move(f); }

std::unique_ptr<ui::Control> make_arena_team_screen(const std::string& team_key) {
  if (auto& f = factory()) {
    if (auto screen = f(team_key)) return screen;
  }
  return std::make_unique<ArenaTeamStandIn>(team_key);
}

ArenaTeamStandIn::ArenaTeamStandIn(std::string team_key) : Control("TeamScreen"), _key(std::move(team_key)) {}

std::string ArenaTeamStandIn::title_for(const std::string& team_key) {
  return team_key == ArenaDB::KEY_DEFENSE ? Lang::t("DEFENSE TEAM", "ทีมป้องกัน") : Lang::t("ATTACK TEAM", "ทีมโจมตี");
}

void ArenaTeamStandIn::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_mouse_filter(ui::MouseFilter::Ignore);
  auto* dialog = UIKit::make_dialog(this, title_for(_key), 0.7f);
  dialog->set_name("TeamDialog");
  center_panel(dialog->panel(), 560, 420);
  auto* content = dialog->content();
  content->set_separation(8);
  // Keys other than the defence one show the attack line-up, the same split as in title_for.
  const auto loadouts = _key == ArenaDB::KEY_DEFENSE ? ArenaDB::defense_loadouts() : ArenaDB::my_loadouts();
  auto& be = backend::Backend::instance();
  if (loadouts.empty()) {
    auto* none = content->make_child<ui::Label>(Lang::t("No heroes in this team yet.", "ทีมนี้ยังไม่มีฮีโร่"), "Empty");
    none->set_font_color(UIKit::CREAM);
    none->set_horizontal_alignment(ui::HAlign::Center);
  }
  for (const auto& h : loadouts) {
    auto* row = content->make_child<ui::Label>("Lv." + std::to_string(h.level) + "  " + be.hero_label(h.hero_id), "Hero");
    row->set_font_color(UIKit::CREAM);
    row->set_horizontal_alignment(ui::HAlign::Center);
  }
  auto* buttons = content->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_alignment(ui::BoxAlignment::Center);
  buttons->set_separation(16);
  buttons->set_v_size_flags(ui::size_flags::EXPAND | ui::size_flags::SHRINK_END);
  for (const bool save : {true, false}) {
    auto* b = buttons->make_child<ui::Button>(save ? Lang::t("Save team", "บันทึกทีม") : Lang::t("Close", "ปิด"),
                                              save ? "Save" : "Close");
    save ? UIKit::style_primary(b, 18) : UIKit::style_secondary(b, 18);
    b->set_custom_minimum_size({170, 50});
    b->pressed.connect(this, [this] { close(); });
  }
  dialog->show();
  // A dialog hidden by other means than the two buttons would leave this full-size control behind
  // it, so hiding closes the control as well.
  dialog->visibility_changed.connect(this, [this, dialog] {
    if (!dialog->is_visible()) close();
  });
}

void ArenaTeamStandIn::close() {
  // Closing can be asked for twice, say by a button and then by the dialog being hidden; only the
  // first call goes on to queue_free.
  if (_closed) return;
  _closed = true;
  queue_free();
}

void ArenaTeamStandIn::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  event.accept();
  close();
}

}  // namespace torlune::screens::modes
