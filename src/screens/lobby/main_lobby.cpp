#include "screens/lobby/main_lobby.hpp"

#include "backend/backend.hpp"
#include "screens/panel_center.hpp"
#include "core/text_util.hpp"
#include "engine/scene_tree.hpp"
#include "screens/lobby/settings_window.hpp"
#include "screens/start/link_email_dialog.hpp"
#include "screens/start/login_screen.hpp"
#include "screens/start/plain_backdrop.hpp"
#include "services/lang.hpp"
#include "services/music_manager.hpp"
#include "services/player_profile.hpp"
#include "ui/box_container.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::RpcResult;
using services::Lang;
using ui_kit::UIKit;

namespace {

json player_record() {
  const json& save = Backend::instance().save();
  if (save.is_object()) {
    if (auto it = save.find("player"); it != save.end() && it->is_object()) return *it;
  }
  return json::object();
}

}  // namespace

MainLobby::MainLobby() : Control("MainLobby") {}

void MainLobby::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  add_child(std::make_unique<PlainBackdrop>());
  auto* card = make_child<ui::VBoxContainer>("PlayerCard");
  card->set_position({32, 24});
  card->set_separation(4);
  _name = card->make_child<ui::Label>("", "Name");
  _name->set_font_role("heading");
  _name->set_font_size(26);
  _name->set_font_color(UIKit::GOLD);
  _name->set_outline(4, UIKit::INK);
  _details = card->make_child<ui::Label>("", "Details");
  _details->set_font_size(16);
  _details->set_font_color(UIKit::CREAM);
  _details->set_outline(3, UIKit::INK);

  _settings_button = make_child<ui::Button>(Lang::t("Settings", "ตั้งค่า"), "SettingsButton");
  UIKit::style_secondary(_settings_button, 16);
  _settings_button->set_focus_mode(ui::FocusMode::None);
  _settings_button->set_anchors_preset(ui::LayoutPreset::TopRight);
  _settings_button->set_offset(ui::SIDE_LEFT, -200);
  _settings_button->set_offset(ui::SIDE_RIGHT, -24);
  _settings_button->set_offset(ui::SIDE_TOP, 24);
  _settings_button->set_offset(ui::SIDE_BOTTOM, 72);
  _settings_button->pressed.connect(this, [this] { open_settings(); });

  _toast = make_child<ui::Label>("", "Toast");
  _toast->set_anchors_preset(ui::LayoutPreset::CenterBottom);
  _toast->set_anchor(ui::SIDE_LEFT, 0.1f);
  _toast->set_anchor(ui::SIDE_RIGHT, 0.9f);
  _toast->set_offset(ui::SIDE_LEFT, 0);
  _toast->set_offset(ui::SIDE_RIGHT, 0);
  _toast->set_offset(ui::SIDE_TOP, -120);
  _toast->set_offset(ui::SIDE_BOTTOM, -60);
  _toast->set_horizontal_alignment(ui::HAlign::Center);
  _toast->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _toast->set_font_color({1.0f, 0.88f, 0.55f, 1});
  _toast->set_outline(4, UIKit::INK);
  _toast->hide();

  refresh_card();
  auto& be = Backend::instance();
  if (!be.last_notice.empty()) {
    _show_toast(be.last_notice);
    be.last_notice.clear();
  }
  const std::string shown = _name->text();
  if (be.is_signed_in() && !be.is_guest() && !be.name_prompted && shown.rfind("Player", 0) == 0) {
    be.name_prompted = true;
    _open_rename(Lang::t("Choose your player name (it must be unique)", "ตั้งชื่อผู้เล่นของคุณ (ต้องไม่ซ้ำกับใคร)"));
  }
  auto music = [] {
    if (auto* m = services::MusicManager::instance()) m->play_lobby();
  };
  music();
  tree().add_timer(this, MUSIC_EVERY, engine::Repeat::Yes, music);
}

void MainLobby::refresh_card() {
  auto& be = Backend::instance();
  if (!be.is_signed_in()) {
    auto* profile = services::PlayerProfile::instance();
    _name->set_text(profile ? profile->player_name() : services::PlayerProfile::DEFAULT_NAME);
    _details->set_text(Lang::t("Offline", "ออฟไลน์"));
    return;
  }
  const json p = player_record();
  _name->set_text(core::text(p, "name", ""));
  const std::string line = Lang::t("ID ", "ไอดี ") + core::to_text(core::integer(p, "game_id", 0)) + "   " +
                           Lang::t("Lv ", "เลเวล ") + core::to_text(core::integer(p, "level", 1)) + "   " +
                           Lang::t("Gold ", "ทอง ") + core::group_thousands(core::integer(p, "gold", 0)) + "   " +
                           Lang::t("Diamonds ", "เพชร ") + core::group_thousands(core::integer(p, "gems", 0)) + "   " +
                           Lang::t("Avatar ", "อวตาร ") + core::text(p, "avatar", "aiden");
  _details->set_text(line);
}

void MainLobby::_show_toast(const std::string& text) {
  _toast->set_text(text);
  _toast->show();
  tree().add_timer(this, TOAST_SECONDS, engine::Repeat::No, [this] { _toast->hide(); });
}

void MainLobby::_open_rename(const std::string& prompt) {
  if (_rename) _rename->queue_free();
  _rename = UIKit::make_dialog(this, Lang::t("PLAYER NAME", "ชื่อผู้เล่น"), 0.7f, true);
  _rename->set_name("RenameDialog");
  center_panel(_rename->panel(), 520, 300);
  ui::VBoxContainer* column = _rename->content();
  column->set_separation(10);
  column->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 28});
  auto* hint = column->make_child<ui::Label>(prompt, "Prompt");
  hint->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  auto* field = column->make_child<ui::LineEdit>();
  field->set_name("NameField");
  field->set_max_length(services::PlayerProfile::MAX_NAME_LENGTH);
  field->set_text(_name->text());
  auto* message = column->make_child<ui::Label>("", "Message");
  message->set_font_color({1.0f, 0.85f, 0.5f, 1});
  auto* ok = column->make_child<ui::Button>(Lang::t("Save", "บันทึก"), "Save");
  UIKit::style_primary(ok, 20);
  ok->set_focus_mode(ui::FocusMode::None);
  ok->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  ok->pressed.connect(_rename, [this, field] { engine::start(this, _confirm_rename(core::trim(field->text()))); });
  _rename->show();
  field->grab_focus();
}

engine::Task MainLobby::_confirm_rename(std::string name) {
  auto* message = _rename ? _rename->find_child<ui::Label>("Message") : nullptr;
  if (name.empty()) co_return;
  auto& be = Backend::instance();
  std::string avatar = core::text(player_record(), "avatar", "aiden");
  auto reply = be.set_profile(name, avatar);
  const RpcResult r = co_await reply;
  if (!r.ok) {
    if (_rename && message) message->set_text(r.error);
    co_return;
  }
  json& save = be.save();
  if (save.is_object() && save.contains("player") && save["player"].is_object()) save["player"]["name"] = name;
  if (auto* profile = services::PlayerProfile::instance()) profile->set_player_name(name);
  if (_rename) _rename->hide();
  refresh_card();
}

void MainLobby::_switch_account() {
  LinkEmailDialog::confirm_sign_out(this, [this] {
    Backend::instance().sign_out();
    tree().change_screen(LoginScreen::SCREEN);
  });
}

void MainLobby::open_settings(const std::string& tab) {
  if (!_settings) {
    SettingsWindow::Options options;
    options.tab = tab;
    options.account = true;
    options.on_switch_account = [this] { _switch_account(); };
    _settings = SettingsWindow::create(this, std::move(options));
  }
  SettingsWindow::refresh(_settings);
  SettingsWindow::show_tab(_settings, tab);
  _settings->show();
}

}  // namespace torlune::screens
