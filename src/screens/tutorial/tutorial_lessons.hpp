#pragma once
// The tutorial's lessons and its step table.
//
// A lesson is a list of steps; a step belongs to one screen (by the file name of the screen
// without folder: "MainLobby", "StageSelect", "BattlePrototype" ...), may point at one control of
// it (a target name looked up in the node group "tut_<target>"), and holds what Orlu says there
// in the current language. The order of the table decides which step is due and which lapse.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input_event.hpp"

namespace torlune::screens::tutorial {

struct TutorialLesson {
  const char* id;
  std::array<const char*, 2> name;  // English, Thai
  std::array<const char*, 2> desc;
};

// The six lessons in the order the guide lists them; "basics" is the only one that starts by itself.
inline constexpr std::array<TutorialLesson, 6> LESSONS{{
    {"basics", {"First steps", "ก้าวแรก"}, {"Fight your first stage and level up a hero.", "สู้ด่านแรกและอัปเลเวลฮีโร่"}},
    {"gear", {"Gear", "อุปกรณ์"}, {"Wear equipment to become stronger.", "สวมอุปกรณ์เพื่อให้แข็งแกร่งขึ้น"}},
    {"team", {"Team", "ทีม"}, {"Arrange your main team.", "จัดทีมหลักของคุณ"}},
    {"summon", {"Summon", "อัญเชิญ"}, {"Call new heroes at the fountain.", "อัญเชิญฮีโร่ใหม่ที่น้ำพุ"}},
    {"dungeon", {"Daily Dungeon", "ดันเจี้ยนประจำวัน"},
     {"Earn Awaken Shards and Hero Shards every day.", "รับเศษปลุกพลังและเศษฮีโร่ได้ทุกวัน"}},
    {"arena", {"Arena", "อารีน่า"}, {"Test your team against other players.", "ทดสอบทีมของคุณกับผู้เล่นคนอื่น"}},
}};

inline constexpr const char* BASICS = "basics";

// A lesson's name in the current language; an id that is not a lesson stands for itself.
std::string lesson_name(std::string_view id);

struct TutorialStep {
  std::string id;
  std::string lesson;  // empty: "basics"
  std::string scene;
  std::string target;  // empty: none; "a|b": the smallest rectangle holding both
  std::string mode;    // "next" or "click"
  std::string need;    // empty: always
  std::string text;
  std::string mood;
  double delay = 0;
  bool pause = false;
  bool strict = false;
  std::vector<engine::Keycode> keys;
  std::string expire;  // "result": lapses once a fight result is reached
  bool prepare = false;
  std::string recover;  // an earlier step shown again when this one cannot show
  // Set on a click step whose action can fail: the click alone does not finish it; it is done
  // when the screen holds the meta value "tut_<until>" set to true (the action succeeded).
  std::string until;

  bool empty() const { return id.empty(); }
  const std::string& lesson_or_basics() const;
};

// The whole table in the current language (38 steps). Offline, the steps that speak of what only
// a server gives (rewards, Soul Power, mailbox gifts, summons) say what is true offline, and a
// step whose action needs a server becomes a Next step that says it is skipped.
std::vector<TutorialStep> make_steps(bool offline = false);

}  // namespace torlune::screens::tutorial
