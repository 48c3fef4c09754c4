#pragma once
// The game masters' console behind the chat panel's input row: a plain line on the Notice tab is
// a notice, a line that begins with "/" is one of 22 commands. `gm_parse` turns a line into the
// procedure and arguments to send, the help, or a note (unknown word, level too low, usage);
// `gm_window` builds the text of a listing command's result window. Every value from the server
// goes through the chat's text cleaning, so no player text becomes markup in these views.
//
//   GmPlan plan = gm_parse("/mute 1234 2.5", backend.gm_level);
//   if (plan.kind == GmPlan::Kind::Call) backend.gm_call(plan.procedure, plan.args);
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace torlune::screens::social {

struct GmCommand {
  const char* word;
  int level;
  const char* usage;
  const char* thai;  // what the help shows beside the usage in Thai
};
// In the order the help lists them.
extern const std::array<GmCommand, 22> GM_COMMANDS;
const GmCommand* gm_command(std::string_view word);

// The result windows of the listing commands.
enum class GmList { None, Player, Reports, Suspects, Flags, Log, Words, Names, Market };

struct GmPlan {
  enum class Kind { Notice, Help, Note, Call };
  Kind kind = Kind::Note;
  std::string note;       // Note: the text for the note line
  std::string procedure;  // Notice and Call
  json args = json::object();
  std::string success;    // an action command's success text
  GmList list = GmList::None;
  std::string list_arg;   // the flags window's id as typed
};
// The input arrives trimmed.
GmPlan gm_parse(std::string_view text, int gm_level);

// The help window's text for a game master of this level.
std::string gm_help_text(int gm_level, bool thai);

struct GmWindowText {
  std::string title;  // plain text
  std::string text;   // rich-text markup
};
// The window of a listing answer; nothing when the data has not the expected shape (a list; a
// record for the player and the market check).
std::optional<GmWindowText> gm_window(GmList list, const json& data, std::string_view arg = {});

// "A whole number": digits with an optional leading sign. "A number": a decimal number with an
// optional sign, at most one decimal point and an optional exponent.
bool is_whole_number(std::string_view text);
bool is_number(std::string_view text);

}  // namespace torlune::screens::social
