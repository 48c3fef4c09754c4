#pragma once
// The chat panel's rules without controls: the channels and their tab order, the text cleaning
// that every player and server text goes through before it enters rich text, the markup of one
// log line, the message store (duplicates, deletions, blocked senders, the 80-line trim, unread
// marks and the bubble's dot, the poll's compare-and-replace), the input rules of the message
// row, the error texts of a refused send and the list of recent whisper partners.
//
//   ChatStore store;
//   auto outcome = store.add(message);           // what the panel must redraw or mark
//   std::string markup = chat_line(message, {.gm = true, .own_id = 4242});
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backend/rpc_result.hpp"
#include "core/json.hpp"
#include "engine/math.hpp"

namespace torlune::screens::social {

struct ChatChannel {
  const char* id;
  const char* en;
  const char* th;
  engine::Color color;
};
// In the store's order.
extern const std::array<ChatChannel, 7> CHANNELS;
// Left to right on the tab row.
inline constexpr std::array<const char*, 7> TAB_ORDER{"system", "announce", "shout", "general",
                                                      "guild",  "party",    "whisper"};
// The channel's row; the General row for an unknown id.
const ChatChannel& channel_of(std::string_view id);
// The tab's label in the player's language, with " •" when it is marked unread and not current.
std::string tab_label(std::string_view id, bool unread, bool current);

// The one cleaning of player and server text for rich text: "[" and "]" shown as the
// full-width "［" and "］", so no such text can open, close or forge a tag.
std::string escape_text(std::string_view text);
// A name as it rides in a link's meta: ":", "[" and "]" removed.
std::string meta_name(std::string_view name);
// A numeric field of a message read as a whole number (numbers or numeric text; else 0).
std::int64_t whole(const json& message, std::string_view key);
// "HH:MM" of a Unix time in the device's time zone.
std::string local_clock(std::int64_t unix_seconds);

struct LineContext {
  bool gm = false;          // every line starts with "#<id>"
  std::int64_t own_id = 0;  // the player's game id (whisper direction)
};
// One log line of `message` as rich-text markup, drawn in its channel's style.
std::string chat_line(const json& message, const LineContext& context);
// The hint shown instead of the Party or Guild log to a player outside the group; empty else.
std::string group_hint(std::string_view channel, bool in_party, bool in_guild);

// A name link's parts, or id 0 when the meta is no name link.
struct NameLink {
  std::int64_t id = 0;
  std::string name;
};
NameLink parse_name_link(std::string_view meta);

// ---- the store ------------------------------------------------------------------------------

class ChatStore {
 public:
  static constexpr std::size_t MAX_KEEP = 80;

  // What the panel does after a change.
  struct Outcome {
    bool stored = false;   // a line joined (or left, for a deletion) its list
    bool redraw = false;   // the change is on the current tab
    bool relabel = false;  // an unread mark changed
    bool dot = false;      // the bubble's dot goes on
  };

  // The channel's list, created on first use (oldest first).
  json& list(std::string_view channel);
  const json* find_list(std::string_view channel) const;
  // Live, system and sent messages: deletions, duplicates, blocked senders, the trim, marks.
  Outcome add(const json& message);
  // A history answer: replaces the list whole and marks nothing.
  void replace(std::string_view channel, const json& lines);
  // A party or guild poll answer: nothing when the last id and the length agree, else the list
  // is replaced; a newer last id off the current tab marks the channel unread.
  Outcome poll(std::string_view channel, const json& lines);
  // Makes `channel` current and clears its mark.
  void select(std::string_view channel);

  bool is_blocked(std::int64_t sender) const { return sender != 0 && blocked.count(sender) > 0; }
  bool unread(std::string_view channel) const;
  bool any_unread() const;
  // The newest message of `sender`, searched in these channels in order, each newest first.
  const json* last_of(std::int64_t sender, const std::vector<std::string>& channels) const;

  std::string current = "general";
  int level = 1;  // the panel's size level; 0 lights the dot on any arrival
  std::set<std::int64_t> blocked;

 private:
  std::map<std::string, json, std::less<>> _lists;
  std::map<std::string, bool, std::less<>> _unread;
};

// ---- the input row --------------------------------------------------------------------------

inline constexpr int MIN_LEVEL = 5;
inline constexpr int MESSAGE_MAX = 80;

struct InputFacts {
  bool signed_in = false;
  int level = 1;  // the account level
  bool gm = false;
  bool in_party = false;
  bool in_guild = false;
  std::string tab = "general";
  std::int64_t shout_cost = 100;
};
struct InputState {
  bool notice_mode = false;
  bool read_only = false;
  bool can_write = false;  // signed in and at least MIN_LEVEL
  bool editable = false;
  bool send_enabled = false;
  bool whisper_row = false;  // the To field and the recents button
  std::string placeholder;
};
InputState input_state(const InputFacts& facts);
// "You need account level 5 to chat in this channel. Your level: %d."
std::string level_note(int level);

// The text of a refused send or report: the server's own message matched against the error
// table, else "Could not send.".
std::string send_error_text(const backend::RpcResult& result);
// The server's own error message carried in a failed result (its `msg`, `error_description`,
// `message` or `error`), else the result's error text.
std::string server_message(const backend::RpcResult& result);

// ---- whisper partners -----------------------------------------------------------------------

struct Partner {
  std::int64_t id = 0;
  std::string name;
  bool operator==(const Partner&) const = default;
};
inline constexpr std::size_t RECENT_MAX = 15;
// The partner of a whisper: the recipient of the player's own, else the sender.
Partner whisper_partner(const json& message, std::int64_t own_id);
// Puts the partner in front (once, at most RECENT_MAX kept); false when the partner is unknown.
bool remember_partner(std::vector<Partner>& list, const Partner& partner);
// `chat_recent.cfg`, section `me_<own id>`, key `list`.
inline constexpr const char* RECENT_FILE = "chat_recent.cfg";
std::vector<Partner> load_partners(std::int64_t own_id);
void save_partners(std::int64_t own_id, const std::vector<Partner>& list);

}  // namespace torlune::screens::social
