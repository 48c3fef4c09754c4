/*
 * Registers fixed replies on a FakeServer so that a chat panel can be brought up without a real
 * backend. The channel history is the one reply worked out per request, from the channel that the
 * request names. The replies are tied together by ids: the messages and players in the report list
 * also occur in the histories, so an id changed in one place must be changed in the other.
 */
#pragma once
// The fake backend's answers for a lobby whose chat panel loads a history with Thai and English
// lines in every channel, a blocked player, and a game master's level and console listings.
#include "backend_net.hpp"
#include "core/json.hpp"

namespace torlune::test {

// Shapes one row of the channel history. Whisper rows are written out by hand below because they
// carry a receiver and no level. A caller that leaves the level out gets 12, as Bob's line does.
inline json chat_line_of(std::int64_t id, const char* channel, std::int64_t sender, const char* name, const char* body,
                         int level = 12) {
  return {{"id", id}, {"channel", channel}, {"sender", sender}, {"name", name}, {"level", level}, {"body", body}};
}

inline void script_chat(FakeServer& server, int gm_level) {
  server.on("POST", rpc("chat_blocks"), FakeReply::json(200, json::array()));
  server.on("POST", rpc("chat_history"), [](const RecordedRequest& r) {
    // One handler serves all channels: "general" gives four lines, "shout" one, and any other name
    // falls through to the announce line.
    const std::string channel = core::text(r.json_body(), "p_channel");
    json lines = json::array();
    if (channel == "general") {
      lines.push_back(chat_line_of(1201, "general", 7, "Bob", "Anyone up for tower floor 40?"));
      lines.push_back(chat_line_of(1202, "general", 8, "สมชาย", "ไปด้วยกันไหม ทีมไฟแรงมาก"));
      lines.push_back(chat_line_of(1203, "general", 9, "[GM]Fake", "[color=red]free gems[/color] [url=x]here[/url]", 3));
      lines.push_back(chat_line_of(1204, "general", 10, "Aom", "Thanks! ขอบคุณมากครับ", 31));
    } else if (channel == "shout") {
      lines.push_back(chat_line_of(1300, "shout", 8, "สมชาย", "รับสมัครสมาชิกกิลด์ Oak Knights!"));
    } else {
      lines.push_back(chat_line_of(1400, "announce", 1, "GM Kai", "Maintenance at 10:00 / ปิดปรับปรุง 10:00"));
    }
    return FakeReply::json(200, lines);
  });
  server.on("POST", rpc("chat_whisper_history"),
            FakeReply::json(200, json::array({{{"id", 1500}, {"channel", "whisper"}, {"sender", 8}, {"name", "สมชาย"},
                                               {"to", 48213}, {"to_name", "Mira"}, {"body", "ว่างไหม มาตีบอสกัน"}},
                                              {{"id", 1501}, {"channel", "whisper"}, {"sender", 48213}, {"name", "Mira"},
                                               {"to", 8}, {"to_name", "สมชาย"}, {"body", "Sure, in 5 minutes!"}}})));
  server.on("POST", rpc("am_i_gm"), FakeReply::json(200, gm_level));
  server.on("GET", "/rest/v1/game_config",
            FakeReply::json(200, json::array({{{"key", "chat_shout_gems"}, {"value", 100}}})));
  // Report 77 points at message 1203 by sender 9 and is made by Bob (7); report 78 points at
  // whisper 1500 by sender 8 and is made by its receiver, 48213.
  server.on("POST", rpc("gm_reports"),
            FakeReply::json(200, json::array({{{"id", 77}, {"reported_name", "[GM]Fake"}, {"reported", 9},
                                               {"kind", "chat"}, {"text", "[color=red]free gems[/color]"},
                                               {"message_id", 1203}, {"reporter", 7}},
                                              {{"id", 78}, {"reported_name", "สมชาย"}, {"reported", 8},
                                               {"kind", "whisper"}, {"text", "ว่างไหม"}, {"message_id", 1500},
                                               {"reporter", 48213}}})));
}

}  // namespace torlune::test
