/*
 * Answers the battle's requests for display and story by passing them on to the game's screens,
 * caches and databases. Background names pass through one check before they become paths, tutorial
 * questions go to the current link if there is one, and the story calls go straight to StoryDB.
 * The formation and dialogue calls are coroutines that end only when the player's part is over.
 */
#include "screens/battle_view/battle_display_services.hpp"

#include "battle/battle_driver.hpp"
#include "data/asset_id.hpp"
#include "render/texture_cache.hpp"
#include "render/vfs.hpp"
#include "screens/battle_view/battle_meter.hpp"
#include "screens/battle_view/field_backdrop.hpp"
#include "screens/battle_view/formation_screen.hpp"
#include "screens/kit/story/dialogue_player.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/kit/tutorial_screen.hpp"
#include "screens/kit/visuals/titan_fx.hpp"
#include "screens/kit/visuals/unit_figures.hpp"

namespace torlune::screens {

namespace {
// A background file name comes from the stage tables or a mode's record: only a plain name is
// looked up.
std::string background_path(std::string_view file) {
  // An empty result means the name was refused, and both callers test for it before they touch any
  // storage.
  if (!data::is_safe_asset_id(file)) return {};
  return BattleDisplayServices::BACKGROUND_FOLDER + std::string(file);
}
}  // namespace

data::TeamAssignment BattleDisplayServices::battle_assignment(std::string_view stage_id,
                                                              const std::vector<std::string>& guests) {
  // A line-up set here replaces the whole answer, and the guests are then not considered.
  if (!line_up_override.empty()) return line_up_override;
  return BattleServices::battle_assignment(stage_id, guests);
}

bool BattleDisplayServices::background_exists(std::string_view file) {
  const std::string path = background_path(file);
  return !path.empty() && render::Vfs::shared().exists(path);
}

bool BattleDisplayServices::show_background(engine::Node& texture_rect, std::string_view file) {
  const std::string path = background_path(file);
  render::TexturePtr picture = path.empty() ? nullptr : render::TextureCache::shared().get(path);
  // Checked before the node is touched, so a failed lookup leaves the previous background showing.
  if (!picture) return false;
  auto* shown = dynamic_cast<FieldPicture*>(texture_rect.get_node("Picture"));
  // The first call makes the child; later ones find it by this name and only swap its texture.
  if (shown == nullptr) shown = texture_rect.make_child<FieldPicture>("Picture");
  shown->set_texture(std::move(picture));
  return true;
}

void BattleDisplayServices::create_damage_meter(engine::Node& host, engine::Node* main_control, double top) {
  if (main_control == nullptr) return;
  auto meter = std::make_unique<BattleMeter>();
  // The cast gives null when the host is no BattleDriver, and setup receives that null.
  meter->setup(dynamic_cast<battle::BattleDriver*>(&host));
  BattleMeter* shown = main_control->add_child(std::move(meter));
  // The parent now owns the meter. A top of 0 or less keeps the meter's own position, and x is
  // kept either way.
  if (shown != nullptr && top > 0) shown->set_position({shown->position().x, static_cast<float>(top)});
}

battle::UnitVisual* BattleDisplayServices::attach_visual(battle::BattleUnit& unit, std::string_view scene,
                                                         double size_boost) {
  // The titan's base and effects take drawn strips where none ship.
  if (visuals::is_world_titan_scene(scene)) visuals::make_titan_stand_ins();
  return visuals::attach_unit_figure(unit, scene, size_boost);
}

bool BattleDisplayServices::has_tutorial() { return tutorial::TutorialLink::current() != nullptr; }

bool BattleDisplayServices::practice_fight(std::string_view stage_id) {
  const auto* t = tutorial::TutorialLink::current();
  // Without a current tutorial no fight counts as a practice fight.
  return t && t->practice_fight(stage_id);
}

void BattleDisplayServices::finish_prologue() {
  if (auto* t = tutorial::TutorialLink::current()) t->finish_prologue();
}

data::StoryScenes BattleDisplayServices::scenes_before(std::string_view stage_id) { return StoryDB::scenes_before(stage_id); }

data::StoryScenes BattleDisplayServices::scenes_after(std::string_view stage_id) { return StoryDB::scenes_after(stage_id); }

void BattleDisplayServices::mark_before_seen(std::string_view stage_id) { StoryDB::mark_before_seen(stage_id); }

engine::Task BattleDisplayServices::run_formation_screen(battle::BattleDriver& driver, std::string_view section) {
  // Over the field, in its coordinates: a child of the battle scene beside the driver.
  engine::Node* host = driver.get_parent() ? driver.get_parent() : &driver;
  auto* screen = host->make_child<FormationScreen>();
  // Begins before the wait, as the coroutine resumes only on the screen's confirmed signal.
  screen->begin(driver.player_squad, section);
  co_await screen->confirmed;
}

engine::Task BattleDisplayServices::run_story(engine::Node* host, data::StoryScenes scenes, bool mark_seen) {
  // The scenes are taken by value and moved on, so the caller's list needn't outlive the wait; the
  // host is a bare pointer and isn't kept alive here.
  co_await DialoguePlayer::run(host, std::move(scenes), mark_seen);
}

}  // namespace torlune::screens
