/*
 * Mounts the mascot art, then registers how the backend makes the tutorial manager and how the
 * stage map asks about a practice fight.
 */
#include "screens/tutorial_install.hpp"

#include "screens/adventure/stage_select.hpp"
#include "screens/tutorial/mascot_art.hpp"
#include "screens/tutorial/tutorial_manager.hpp"

namespace torlune::screens::tutorial {

void install(backend::Backend& backend, bool no_display, std::vector<std::string> args) {
  MascotArt::mount();
  backend.register_child_factory(backend::Backend::Child::Tutorial, [no_display, args = std::move(args)] {
    return std::make_unique<TutorialManager>(no_display, args);
  });
  StageSelect::practice_fight = [](std::string_view stage_id) {
    // The manager is looked up on each call, since it does not exist yet at install time; without
    // one, no fight is a practice fight.
    const TutorialManager* t = TutorialManager::current();
    return t && t->practice_fight(stage_id);
  };
}

}  // namespace torlune::screens::tutorial
