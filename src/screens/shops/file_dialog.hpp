#pragma once
// FileDialog: the game's own "open one file" window, built from the UI controls. It lists the
// folders and the picture files (".jpg", ".jpeg", ".png", ".webp") of one folder, folders first,
// each sorted by name. A click on a row picks it, a second click (or Enter, or "Open") opens it:
// a folder is entered, a file is chosen. "Up" (or Backspace) goes to the parent folder; Up and
// Down move the pick; Escape or "Cancel" closes without a file. It answers once through `done`
// (the chosen path, or empty) and then frees itself.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/signal.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"

namespace torlune::ui {
class VBoxContainer;
class ScrollContainer;
}  // namespace torlune::ui

namespace torlune::screens::shops {

class FileDialog : public ui::Control {
 public:
  struct Entry {
    std::string name;
    bool folder = false;
    bool operator==(const Entry&) const = default;
  };

  FileDialog(std::string title, std::filesystem::path folder);
  std::string_view type_name() const override { return "FileDialog"; }

  // The folders and picture files of `folder`, folders first, each by name; hidden entries and
  // unreadable folders are left out.
  static std::vector<Entry> list(const std::filesystem::path& folder);
  static bool is_picture(const std::filesystem::path& path);

  const std::filesystem::path& folder() const { return _folder; }
  const std::vector<Entry>& entries() const { return _entries; }
  int picked() const { return _picked; }
  bool finished() const { return _finished; }

  void open_folder(const std::filesystem::path& folder);
  void go_up();
  void pick(int index);
  // Opens the picked row: enters a folder, or chooses a file.
  void open_picked();
  void cancel();

  engine::Signal<const std::string&> done;

 protected:
  void _ready() override;
  void _input(engine::InputEvent& event) override;

 private:
  void _fill();
  void _finish(const std::string& path);

  std::string _title;
  std::filesystem::path _folder;
  std::vector<Entry> _entries;
  int _picked = -1;
  bool _finished = false;
  ui::Label* _path_label = nullptr;
  ui::VBoxContainer* _rows = nullptr;
  ui::ScrollContainer* _scroll = nullptr;
  ui::Button* _open = nullptr;
};

}  // namespace torlune::screens::shops
