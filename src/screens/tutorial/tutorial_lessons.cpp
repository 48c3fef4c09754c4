/*
 * Turns a bilingual table of tutorial steps into the list the step engine works through, and looks
 * up lesson names. A build runs in a fixed order: every row is copied with its text in the current
 * language, then single steps get timing, key and recovery settings by id, then the offline
 * replacements overwrite some of the result. The language is settled during the build, so a list
 * made before a language change keeps its old texts. Each call returns a fresh list, so changing
 * one does not affect another.
 */
#include "screens/tutorial/tutorial_lessons.hpp"

#include <cstdio>

#include "battle/elemental_system.hpp"
#include "services/lang.hpp"

namespace torlune::screens::tutorial {

using services::Lang;

std::string lesson_name(std::string_view id) {
  // Ids match exactly, including case: "gear" yields the Gear lesson's name, while "Gear" matches
  // no lesson and comes back unchanged.
  for (const auto& l : LESSONS)
    if (id == l.id) return Lang::is_thai() ? l.name[1] : l.name[0];
  return std::string(id);
}

const std::string& TutorialStep::lesson_or_basics() const {
  // Static because the function answers a reference, and a local string would be gone by the time
  // the caller reads it. The other branch refers to the step's own member, so that reference lasts
  // only as long as the step.
  static const std::string basics = BASICS;
  return lesson.empty() ? basics : lesson;
}

namespace {

// Rounds to one decimal and keeps a trailing zero, so 2 becomes "2.0" and 1.46 becomes "1.5". A
// longer number is cut at 31 characters instead of running past the buffer.
std::string one_decimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Fills the %s marks of a text in order.
std::string fill(std::string text, std::initializer_list<std::string> values) {
  // The search resumes after each inserted value, so a "%s" inside a value is not taken for a
  // mark. With "a %sx b %sx" and the values "1.5" and "0.5", the first mark is at 2, the search
  // resumes at 5 and finds the second at 9.
  std::size_t from = 0;
  for (const auto& v : values) {
    const std::size_t at = text.find("%s", from);
    // Surplus values are dropped here; with too few values the remaining marks stay in the text as
    // they are.
    if (at == std::string::npos) break;
    text.replace(at, 2, v);
    from = at + v.size();
  }
  return text;
}

// One line of the step table, filled by position. All nine fields have the same type, so two
// swapped columns still compile; keep the order of the fields and of the table entries in step.
struct Row {
  // The empty string stands for the basics lesson, which lesson_or_basics() turns into its id.
  const char* lesson;
  const char* id;
  const char* scene;
  const char* target;
  const char* mode;
  const char* need;
  const char* mood;
  const char* en;
  const char* th;
};

// Copies the columns and picks one of the two texts. The fields that have no column, such as
// delay, pause, keys and until, keep their defaults here and are set by id in make_steps.
TutorialStep from_row(const Row& r) {
  TutorialStep s;
  s.lesson = r.lesson;
  s.id = r.id;
  s.scene = r.scene;
  s.target = r.target;
  s.mode = r.mode;
  s.need = r.need;
  s.mood = r.mood;
  s.text = Lang::t(r.en, r.th);
  return s;
}

// What a step says offline, where its own text promises what only a server gives; a mode set
// here turns a click step into a Next step (its action needs a server, so it is skipped).
struct OfflineRow {
  // Must equal the id of a table row, because make_steps finds the step to change through it.
  const char* id;
  // Null keeps the mode the table gave the step, so only its text changes.
  const char* mode;
  const char* en;
  const char* th;
};

// Only level_up carries a mode, since its click would need Soul Power that is not paid offline.
// The other entries keep their action and reword the promise: again_start, for example, says that
// no stamina is used instead of that it is.
constexpr OfflineRow OFFLINE_ROWS[] = {
    {"again_start", nullptr, "Press Start battle! (offline it uses no stamina)", "กด เริ่มการต่อสู้! (เล่นออฟไลน์ไม่ใช้สเตมินา)"},
    {"again_stage", nullptr, "Now play stage 1-1 for real: the story of your journey begins, and your clear earns stars.",
     "ทีนี้เล่นด่าน 1-1 จริงกันเลย: เรื่องราวการเดินทางของคุณเริ่มต้นขึ้น และการผ่านด่านจะได้ดาว"},
    {"result_info", nullptr,
     "Victory! Stars show how well you did: 3 stars if no hero fell. Rewards and Soul Power are paid only when you are signed in.",
     "ชนะแล้ว! ดาวบอกว่าคุณทำได้ดีแค่ไหน: 3 ดาวถ้าไม่มีฮีโร่ล้มเลย รางวัลและพลังวิญญาณจะได้รับเมื่อเข้าสู่ระบบเท่านั้น"},
    {"level_up", "next",
     "This arrow spends Soul Power and gold to level up. Soul Power comes from stage rewards, which are paid only when you are signed in, so we skip this step offline.",
     "ลูกศรนี้ใช้พลังวิญญาณและทองเพื่ออัปเลเวล พลังวิญญาณได้จากรางวัลด่าน ซึ่งจะได้รับเมื่อเข้าสู่ระบบเท่านั้น ขั้นนี้จึงข้ามไปเมื่อเล่นแบบออฟไลน์"},
    {"finish", nullptr,
     "Well done! That's the basics. Lesson gifts are sent to your mailbox only when you are signed in. Good luck, adventurer!",
     "เก่งมาก! นี่คือพื้นฐานทั้งหมด ของขวัญบทเรียนจะส่งไปที่กล่องจดหมายเมื่อเข้าสู่ระบบเท่านั้น โชคดีนะนักผจญภัย!"},
    {"g_auto", nullptr, "Auto equip wears the best pieces from your bag in every slot. Tap it!",
     "สวมอัตโนมัติจะใส่ชิ้นที่ดีที่สุดจากกระเป๋าให้ทุกช่อง แตะเลย!"},
    {"s_hub", nullptr,
     "Each summon uses 1 Soul Fragment (Normal) or 1 Soul Crystal (Legend). Summoning needs a server: sign in to call new heroes.",
     "อัญเชิญแต่ละครั้งใช้เศษวิญญาณ 1 ชิ้น (ปกติ) หรือคริสตัลวิญญาณ 1 ชิ้น (ตำนาน) การอัญเชิญต้องใช้เซิร์ฟเวอร์ เข้าสู่ระบบเพื่ออัญเชิญฮีโร่ใหม่"},
    {"d_window", nullptr,
     "A new element every day, with free runs each day. Its shards are paid only when you are signed in. The monsters are tough, so bring good gear!",
     "ทุกวันมีธาตุใหม่ พร้อมรอบเล่นฟรีทุกวัน เศษที่ได้จะได้รับเมื่อเข้าสู่ระบบเท่านั้น มอนสเตอร์แข็งแกร่งมาก เตรียมอุปกรณ์ดีๆ ไปด้วยนะ!"},
};

}  // namespace

// The order of the three stages matters: settings are looked up by id, so the rows must be in
// place first, and the offline pass must come last because it clears a value the settings pass
// writes.
std::vector<TutorialStep> make_steps(bool offline) {
  // Key codes are written as the digit characters, one for each skill button.
  constexpr engine::Keycode KEY_1 = '1', KEY_2 = '2', KEY_3 = '3';
  // Row order is behaviour, not just layout. Steps may share a screen and target and differ only
  // in need: practice_map and result_map both point at the result_map button in battle, one after
  // the practice fight ("practice_result") and one after the real one ("result"). Likewise
  // pick_stage and again_stage both point at stage 1-1. Steps with the same need, such as
  // element_tip and auto_speed at "turn4", are told apart by their place in the table.
  static const Row rows[] = {
      // ---- basics
      {"", "lobby_welcome", "MainLobby", "", "next", "first", "smile",
       "Hi, I'm Orlu! I'll show you how to fight. It only takes a few minutes, and you can skip it any time. You'll always find me in the corner of town.",
       "สวัสดี ฉันคือออร์ลู! ฉันจะสอนวิธีต่อสู้ให้นะ ใช้เวลาแค่ไม่กี่นาที และข้ามได้ทุกเมื่อ คุณจะเจอฉันได้เสมอที่มุมเมือง"},
      {"", "open_battle", "MainLobby", "menu_battle", "click", "first", "point", "Tap Battle to start an adventure.",
       "แตะ ต่อสู้ เพื่อเริ่มการผจญภัย"},
      {"", "pick_adventure", "MainLobby", "card_adventure", "click", "first", "point",
       "Choose Adventure to explore the world.", "เลือก ผจญภัย เพื่อสำรวจโลก"},
      {"", "pick_chapter", "WorldMap", "chapter_1", "click", "first", "point", "This is the world map. Tap Chapter 1.",
       "นี่คือแผนที่โลก แตะ บทที่ 1"},
      {"", "pick_stage", "StageSelect", "stage_1-1", "click", "first", "point",
       "Every circle is a stage. Start with the first one.", "วงกลมแต่ละวงคือหนึ่งด่าน เริ่มจากด่านแรกกันเลย"},
      {"", "press_start", "StageSelect", "popup_start", "click", "first", "point",
       "Here you can see the enemies, the drops and the stamina a stage costs. Press Start battle! This first fight is a practice with me: it uses no stamina.",
       "ตรงนี้จะเห็นศัตรู ของที่ดรอป และสเตมินาที่ด่านใช้ กด เริ่มการต่อสู้! การต่อสู้ครั้งแรกนี้เป็นการฝึกกับฉัน จึงไม่ใช้สเตมินา"},
      {"", "battle_intro", "BattlePrototype", "wave_label", "next", "live", "notice",
       "A stage has 3 phases. Defeat every enemy in a phase to move on. Your health does not refill between phases, so use it wisely.",
       "หนึ่งด่านมี 3 ระลอก ต้องล้มศัตรูทุกตัวในระลอกหนึ่งจึงจะไปต่อได้ พลังชีวิตจะไม่ฟื้นระหว่างระลอก ใช้ให้คุ้มนะ"},
      {"", "first_skill", "BattlePrototype", "skill_1", "click", "live", "sword",
       "Fighters act when their gauge fills. It's your turn! Tap Skill 1 for a normal attack.",
       "นักสู้จะได้ลงมือเมื่อเกจเต็ม ถึงตาคุณแล้ว! แตะ สกิล 1 เพื่อโจมตีปกติ"},
      {"", "skills_info", "BattlePrototype", "skill_row", "next", "turn2", "notice",
       "After you use Skill 2 or Skill 3 it needs a cooldown: the number on the button shows how many turns are left. Skill 3 is your ultimate! In this lesson both are ready now, so try them!",
       "หลังใช้สกิล 2 หรือสกิล 3 ต้องรอคูลดาวน์ ตัวเลขบนปุ่มบอกว่าเหลืออีกกี่เทิร์น สกิล 3 คือท่าไม้ตาย! ในบทเรียนนี้ทั้งสองพร้อมใช้แล้ว ลองใช้ดูเลย!"},
      {"", "use_skill2", "BattlePrototype", "skill_2", "click", "skill2", "sword",
       "Skill 2 is ready! Tap it to use your special skill.", "สกิล 2 พร้อมแล้ว! แตะเพื่อใช้สกิลพิเศษ"},
      {"", "use_skill3", "BattlePrototype", "skill_3", "click", "skill3", "heart",
       "Your ultimate is ready! Tap Skill 3 for your strongest move.", "ท่าไม้ตายพร้อมแล้ว! แตะ สกิล 3 เพื่อใช้ท่าที่แรงที่สุด"},
      {"", "element_tip", "BattlePrototype", "", "next", "turn4", "question",
       "Elements matter: a strong element deals %sx damage, a weak one only %sx. Light and Dark hit each other hard.",
       "ธาตุสำคัญนะ: ธาตุที่ได้เปรียบทำดาเมจ %s เท่า ธาตุที่เสียเปรียบทำได้แค่ %s เท่า แสงและมืดโจมตีกันแรงมาก"},
      {"", "auto_speed", "BattlePrototype", "auto|speed", "next", "turn4", "point",
       "Tired of tapping? AUTO fights for you and the speed button makes it faster. The game remembers your choice. Keep fighting and use your skills whenever they are ready!",
       "เหนื่อยกับการแตะไหม? ออโต้จะสู้แทนคุณ และปุ่มความเร็วทำให้เร็วขึ้น เกมจะจำสิ่งที่คุณเลือกไว้ สู้ต่อไปและใช้สกิลทุกครั้งที่พร้อมนะ!"},
      {"", "practice_info", "BattlePrototype", "", "next", "practice_result", "heart",
       "Well fought! That was practice, so no stamina was used and nothing was recorded. Next you play the stage for real, and after that I'll show you how to level up your hero.",
       "สู้ได้ดีมาก! นั่นเป็นการฝึก จึงไม่ใช้สเตมินาและไม่มีการบันทึกผล ต่อไปคุณจะเล่นด่านนี้จริง แล้วฉันจะสอนวิธีอัปเลเวลฮีโร่"},
      {"", "practice_map", "BattlePrototype", "result_map", "click", "practice_result", "point",
       "Tap Stage map to go back.", "แตะ แผนที่ด่าน เพื่อกลับไป"},
      {"", "again_stage", "StageSelect", "stage_1-1", "click", "replay_gate", "sword",
       "Now play stage 1-1 for real: the story of your journey begins, and your clear earns stars and rewards.",
       "ทีนี้เล่นด่าน 1-1 จริงกันเลย: เรื่องราวการเดินทางของคุณเริ่มต้นขึ้น และการผ่านด่านจะได้ดาวและรางวัล"},
      {"", "again_start", "StageSelect", "popup_start", "click", "replay_gate", "point",
       "Press Start battle! (this one uses stamina)", "กด เริ่มการต่อสู้! (ครั้งนี้ใช้สเตมินา)"},
      {"", "result_info", "BattlePrototype", "result_panel", "next", "result", "heart",
       "Victory! Stars show how well you did: 3 stars if no hero fell. You also earn rewards and Soul Power for levelling up.",
       "ชนะแล้ว! ดาวบอกว่าคุณทำได้ดีแค่ไหน: 3 ดาวถ้าไม่มีฮีโร่ล้มเลย คุณยังได้รางวัลและพลังวิญญาณไว้อัปเลเวลด้วย"},
      {"", "result_map", "BattlePrototype", "result_map", "click", "result", "point", "Tap Stage map to go back.",
       "แตะ แผนที่ด่าน เพื่อกลับไป"},
      {"", "go_home", "StageSelect", "home", "click", "cleared", "point", "Tap the house to return to town.",
       "แตะรูปบ้านเพื่อกลับเข้าเมือง"},
      {"", "open_heroes", "MainLobby", "menu_heroes", "click", "cleared", "point",
       "Let's make your hero stronger. Open Heroes.", "มาทำให้ฮีโร่แข็งแกร่งขึ้นกัน เปิด ฮีโร่"},
      {"", "level_up", "HeroPage", "level_arrow", "click", "cleared", "sword",
       "Spend Soul Power and gold to level up. Tap the arrow!", "ใช้พลังวิญญาณและทองเพื่ออัปเลเวล แตะลูกศรเลย!"},
      {"", "finish", "HeroPage", "", "next", "cleared", "heart",
       "Well done! More heroes will join your team as you clear stages. A gift of 10 summons is on its way to your mailbox. Good luck, adventurer!",
       "เก่งมาก! ฮีโร่จะเข้าร่วมทีมมากขึ้นเมื่อคุณผ่านด่าน ของขวัญอัญเชิญ 10 ครั้งกำลังส่งไปที่กล่องจดหมายของคุณ โชคดีนะนักผจญภัย!"},
      // ---- gear
      {"gear", "g_heroes", "MainLobby", "menu_heroes", "click", "", "point",
       "Equipment makes heroes stronger. Open Heroes.", "อุปกรณ์ทำให้ฮีโร่แข็งแกร่งขึ้น เปิด ฮีโร่"},
      {"gear", "g_tab", "HeroPage", "tab_equip", "click", "", "point", "Open the Equip tab.", "เปิดแท็บ อุปกรณ์"},
      {"gear", "g_auto", "HeroPage", "auto_equip", "click", "", "sword",
       "Auto equip wears the best pieces from your bag in every slot. Fight stages to find more gear. Tap it!",
       "สวมอัตโนมัติจะใส่ชิ้นที่ดีที่สุดจากกระเป๋าให้ทุกช่อง สู้ด่านเพื่อหาอุปกรณ์เพิ่ม แตะเลย!"},
      {"gear", "g_forge", "HeroPage", "", "next", "", "notice",
       "You can upgrade, enchant and fuse gear at the Forge, the blacksmith's house in town.",
       "คุณตีบวก เอนชานต์ และหลอมรวมอุปกรณ์ได้ที่โรงตีเหล็ก บ้านช่างตีเหล็กในเมือง"},
      // ---- team
      {"team", "t_heroes", "MainLobby", "menu_heroes", "click", "", "point",
       "Your main team is set in the Heroes page. Open Heroes.", "ทีมหลักตั้งได้ในหน้าฮีโร่ เปิด ฮีโร่"},
      {"team", "t_button", "HeroPage", "main_team", "click", "", "point", "Tap Main team.", "แตะ ทีมหลัก"},
      {"team", "t_window", "HeroPage", "", "next", "has_team_window", "notice",
       "Drag heroes onto the slots. Slot 1 is the front middle. A stage lets up to 3 heroes fight (4 in chapter 2, 5 in chapter 3), the arena 5. Each stage also remembers its own team.",
       "ลากฮีโร่ลงช่อง ช่อง 1 คือตรงกลางแถวหน้า ด่านหนึ่งให้ฮีโร่สู้ได้สูงสุด 3 ตัว (บทที่ 2 ได้ 4 บทที่ 3 ได้ 5) อารีน่าได้ 5 แต่ละด่านยังจำทีมของตัวเองไว้ด้วย"},
      // ---- summon
      {"summon", "s_fountain", "MainLobby", "building_summon", "click", "", "point",
       "Tap the fountain to call new heroes.", "แตะน้ำพุเพื่ออัญเชิญฮีโร่ใหม่"},
      {"summon", "s_hub", "SummonHub", "summon_normal_x10", "next", "", "notice",
       "Each summon uses 1 Soul Fragment (Normal) or 1 Soul Crystal (Legend). Press x10 to pull ten at once. Duplicates are fine: extra copies level up on their own.",
       "อัญเชิญแต่ละครั้งใช้เศษวิญญาณ 1 ชิ้น (ปกติ) หรือคริสตัลวิญญาณ 1 ชิ้น (ตำนาน) กด x10 เพื่ออัญเชิญสิบครั้งในทีเดียว ได้ซ้ำก็ไม่เป็นไร ตัวที่ซ้ำจะอัปเลเวลเอง"},
      // ---- dungeon
      {"dungeon", "d_battle", "MainLobby", "menu_battle", "click", "", "point",
       "The Daily Dungeon is in the Battle window. Tap Battle.", "ดันเจี้ยนประจำวันอยู่ในหน้าต่างต่อสู้ แตะ ต่อสู้"},
      {"dungeon", "d_card", "MainLobby", "card_dungeon", "click", "", "point", "Choose Daily Dungeon.",
       "เลือก ดันเจี้ยนประจำวัน"},
      {"dungeon", "d_window", "MainLobby", "", "next", "has_dungeon_window", "notice",
       "A new element every day, with free runs each day. You earn Awaken Shards (to awaken heroes) and Hero Shards. The monsters are tough, so bring good gear!",
       "ทุกวันมีธาตุใหม่ พร้อมรอบเล่นฟรีทุกวัน คุณจะได้เศษปลุกพลัง (ไว้ปลุกพลังฮีโร่) และเศษฮีโร่ มอนสเตอร์แข็งแกร่งมาก เตรียมอุปกรณ์ดีๆ ไปด้วยนะ!"},
      // ---- arena
      {"arena", "a_battle", "MainLobby", "menu_battle", "click", "", "point",
       "The Arena is in the Battle window. Tap Battle.", "อารีน่าอยู่ในหน้าต่างต่อสู้ แตะ ต่อสู้"},
      {"arena", "a_card", "MainLobby", "card_arena", "click", "", "point", "Choose Arena.", "เลือก อารีน่า"},
      {"arena", "a_page", "ArenaPage", "", "next", "", "sword",
       "Build an attack team and a defense team of 5 heroes, then fight rivals to climb the ranking. Your defense team fights for you while you are away!",
       "จัดทีมโจมตีและทีมป้องกันอย่างละ 5 ฮีโร่ แล้วสู้กับคู่แข่งเพื่อไต่อันดับ ทีมป้องกันจะสู้แทนคุณตอนที่คุณไม่อยู่!"},
  };

  // The list is filled completely before any setting is applied. The lookup below hands out
  // references into this vector, and adding steps later could move its storage and leave such a
  // reference dangling.
  std::vector<TutorialStep> steps;
  steps.reserve(std::size(rows));
  for (const Row& r : rows) steps.push_back(from_row(r));
  // Finds a step by id and answers it for editing in place. The first match wins, so ids must be
  // unique across all lessons, not just within one; the prefixes such as "g_" and "t_" keep the
  // similar heroes steps of gear and team apart. A misspelt id would change the first step instead
  // of failing.
  auto at = [&steps](std::string_view id) -> TutorialStep& {
    for (auto& s : steps)
      if (s.id == id) return s;
    return steps.front();  // every id below is in the table
  };
  at("lobby_welcome").delay = 1.4;
  // The steps with prepare are those that point at a menu button of the lobby: this one,
  // open_heroes, and the opening steps of gear, team, dungeon and arena. The summon lesson opens
  // at a building and has none.
  at("open_battle").prepare = true;
  // A recover step sits on the same screen and its click brings up what this step points at. If
  // the Adventure card cannot be shown, the player is led back to the Battle button that leads to
  // it. The other recover links follow the same pattern.
  at("pick_adventure").recover = "open_battle";
  at("press_start").recover = "pick_stage";
  at("battle_intro").delay = 0.4;
  at("battle_intro").pause = true;
  // The strict steps that are clicks also list the key of their skill, here '1' for skill_1.
  at("first_skill").strict = true;
  at("first_skill").keys = {KEY_1};
  at("skills_info").delay = 0.3;
  at("skills_info").pause = true;
  // Strict without keys, because this step is finished with Next and not by using a skill.
  at("skills_info").strict = true;
  // Each id is paired with the key of the same skill number; a crossed pair would tie the Skill 2
  // step to the key of Skill 3.
  for (auto [id, key] : {std::pair{"use_skill2", KEY_2}, std::pair{"use_skill3", KEY_3}}) {
    at(id).strict = true;
    at(id).keys = {key};
    // The fight can end before the skill is ready. Lapsing at the result keeps the lesson from
    // waiting for a skill button that the fight no longer offers.
    at(id).expire = "result";
  }
  // Both tips wait for "turn4", which a short fight may not reach, so they lapse at the result as
  // well.
  for (const char* id : {"element_tip", "auto_speed"}) {
    at(id).pause = true;
    at(id).expire = "result";
  }
  // Takes the numbers from the battle rules, so the tip follows a change to the multipliers. The
  // text is already in one language here, and both translations name the advantage first and the
  // disadvantage second, so one list of values serves either. A multiplier of 1.5 would read
  // "1.5x" in English.
  at("element_tip").text = fill(at("element_tip").text, {one_decimal(battle::ElementalSystem::ADVANTAGE_MULTIPLIER),
                                                          one_decimal(battle::ElementalSystem::DISADVANTAGE_MULTIPLIER)});
  at("practice_info").delay = 0.8;
  at("again_stage").delay = 0.6;
  // Mirrors press_start: both point at the start button of the stage popup, and each recovers
  // through the stage step of its own round.
  at("again_start").recover = "again_stage";
  at("result_info").delay = 0.8;
  at("open_heroes").prepare = true;
  at("finish").delay = 1.2;
  // These are the opening steps of four lessons, each pointing at the Heroes or Battle button.
  for (const char* id : {"g_heroes", "t_heroes", "d_battle", "a_battle"}) at(id).prepare = true;
  at("g_forge").delay = 1.5;
  at("t_window").delay = 0.5;
  at("s_hub").delay = 0.6;
  at("d_card").recover = "d_battle";
  at("d_window").delay = 0.5;
  at("a_card").recover = "a_battle";
  at("a_page").delay = 1.5;
  // The level-up can fail (too little Soul Power or gold, the level cap): only a done one counts.
  at("level_up").until = "levelled";
  // Runs after all settings so that its changes stand; applied earlier, the clearing of until
  // would be undone by the level_up setting above.
  if (offline) {
    for (const OfflineRow& r : OFFLINE_ROWS) {
      TutorialStep& s = at(r.id);
      // Replaces the whole text, marks included. A step whose text is completed by fill() would
      // need its values filled in again if it were given an offline entry; element_tip has none.
      s.text = Lang::t(r.en, r.th);
      // Target, need and mood stay as they were: level_up still points at the arrow on the hero
      // page and still needs "cleared", but is finished with Next.
      if (r.mode) {
        s.mode = r.mode;
        // The step no longer performs the level-up, so it must not stay tied to the "levelled"
        // success mark.
        s.until.clear();
      }
    }
  }
  return steps;
}

}  // namespace torlune::screens::tutorial
