#pragma once
// The records of a story cutscene: a scene of the story files (its seen key, title, background
// and lines) and one line of it (speaker, emotion, the Thai text and its English companion). The
// battle hands them from the story database to the cutscene player without reading them.
#include <optional>
#include <string>
#include <vector>

namespace torlune::data {

struct StoryLine {
  std::string speaker;
  std::string emotion;
  std::string text;                    // Thai
  std::optional<std::string> text_en;  // absent until an English file gives it
};

struct StoryScene {
  std::string key;    // "open:1", "open2:1", "end:1", "1-5:before", "2-12:after"
  std::string title;  // the header's title as written
  std::string bg;     // background name in bg/ without ".png"; empty when none
  std::vector<StoryLine> lines;
};

using StoryScenes = std::vector<StoryScene>;

}  // namespace torlune::data
