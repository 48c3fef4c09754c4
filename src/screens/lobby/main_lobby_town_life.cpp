// The lobby's town life: the three town characters, the day-night ambience over the town, the
// full-screen warm motes and the walking guards' link to the hero page.
#include "data/team_roster.hpp"
#include "render/cpu_particles_2d.hpp"
#include "screens/lobby/lobby_ambience.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/lobby/lobby_npc.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "services/audio_out.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"

namespace torlune::screens {

using engine::Vec2;

const std::array<MainLobby::Npc, 3> MainLobby::NPCS{{
    {"blacksmith", "Brokk", FORGE_PAGE, {0.69f, 0.63f}, 8, false, "Sharpen your gear here!", "มาลับอาวุธที่นี่สิ!"},
    {"merchant", "Clover", CLOVER_SHOP, {0.22f, 0.54f}, 6, false, "Fresh goods, fair prices!", "ของใหม่ ราคายุติธรรม!"},
    {"wizard", "Ostrevan", GACHA_SCENE, {0.575f, 0.37f}, 6, true, "Awaken a soul at the fountain.", "มาปลุกวิญญาณที่น้ำพุสิ"},
}};

std::vector<engine::Rect2> MainLobby::_town_footprints() {
  std::vector<engine::Rect2> out = _building_footprints();
  // The town characters stand on the ground too: 44 x 24 centred on their feet.
  for (const Npc& n : NPCS) out.push_back({n.feet.x * WORLD_SIZE.x - 22, n.feet.y * WORLD_SIZE.y - 12, 44, 24});
  return out;
}

LobbyNpc* MainLobby::npc(const std::string& id) const {
  for (LobbyNpc* n : _npcs) {
    if (n->npc_id == id) return n;
  }
  return nullptr;
}

void MainLobby::_build_npcs() {
  for (const Npc& row : NPCS) {
    // Every field is set before the character enters the tree, where it builds its frames.
    auto made = std::make_unique<LobbyNpc>();
    LobbyNpc* n = made.get();
    n->set_name(std::string("Npc_") + row.id);
    n->npc_id = row.id;
    n->display_name = row.name;
    n->fps = row.fps;
    n->face_left = row.face_left;
    n->lines = {services::Lang::t(row.line, row.line_th)};
    const Vec2 feet{row.feet.x * WORLD_SIZE.x, row.feet.y * WORLD_SIZE.y};
    n->set_position(feet);
    n->set_z_index(int(feet.y));
    _world->add_child(std::move(made));
    const std::string page = row.page, id = row.id;
    n->clicked.connect(this, [this, page, id] { _open(page, _name_of(id == "blacksmith" ? "upgrade" : id == "merchant" ? "shop" : "summon")); });
    _npcs.push_back(n);
  }
}

// The town characters' lines in the language of the moment; a line that is up changes with it.
void MainLobby::_retext_npcs() {
  for (const Npc& row : NPCS) {
    if (LobbyNpc* n = npc(row.id)) n->set_lines({services::Lang::t(row.line, row.line_th)});
  }
}

// The full-screen warm motes over the town, under every control added later.
void MainLobby::_build_ambience() {
  auto* motes = make_child<render::CPUParticles2D>("WarmMotes");
  motes->lifetime = 7;
  motes->preprocess = 7;
  motes->emission_shape = render::EmissionShape::Box;
  motes->emission_rect_extents = size() * 0.5f;
  motes->set_position(size() * 0.5f);
  motes->direction = {0.3f, -1};
  motes->spread = 40;
  motes->gravity = {0, 0};
  motes->initial_velocity_min = 4;
  motes->initial_velocity_max = 12;
  motes->scale_amount_min = 1.2f;
  motes->scale_amount_max = 2.8f;
  motes->color = {1.0f, 0.88f, 0.5f, 1};
  motes->color_ramp = {{0.0f, {1, 1, 1, 0}}, {0.5f, {1, 1, 1, 0.8f}}, {1.0f, {1, 1, 1, 0}}};
  motes->set_blend_mode(render::BlendMode::Add);
  _warm_motes = motes;
  _register_env_particles(motes, WARM_MOTES);
}

void MainLobby::_start_ambience() {
  _forest = services::SFX::open_loop(FOREST_SOUND);
  if (!_forest) return;  // no recording: no ambience sound
  _forest->set_gain_db(FOREST_FROM_DB);
  _forest->play();
  auto& tw = tree().create_tween(this);
  tw.tween_method<double>([this](double db) { if (_forest) _forest->set_gain_db(db); }, FOREST_FROM_DB, FOREST_TO_DB, FOREST_FADE);
}

void MainLobby::_build_town_ambience(ui::Control* front) {
  _ambience = _world->make_child<LobbyAmbience>();
  _ambience->set_z_index(AMBIENCE_DEPTH);
  _ambience->setup(front);
  _hud->hour_source = [] { return LobbyAmbience::game_hour(); };
  _hud->can_click = [this] { return !_leaving && !_any_window_open(); };
  _hud->hero_pressed.connect(this, [this](const std::string& id) {
    data::TeamRoster::picked_hero = id;
    _go(HERO_PAGE);
  });
}

}  // namespace torlune::screens
