/*
 * Shows a window over the whole screen in which the player walks through folders and chooses one
 * picture. The state is the current folder, its entries and the index of the picked one:
 * open_folder replaces all three, pick moves the index, and both call _fill to draw the rows
 * again. Mouse and keyboard lead to the same few methods. Every way out goes through _finish,
 * which emits done once, with the chosen path or with an empty string after a cancel.
 */
#include "screens/shops/file_dialog.hpp"

#include <algorithm>
#include <system_error>

#include "engine/input_event.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/shops/mall_texts.hpp"
#include "ui/box_container.hpp"
#include "ui/color_rect.hpp"
#include "ui/panel.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::shops {
namespace {

namespace fs = std::filesystem;
using ui_kit::UIKit;

constexpr float ROW_H = 34;

std::string lower(std::string s) {
  // Works byte by byte. The unsigned char matters, since tolower is undefined for the negative
  // values a plain char may hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

}  // namespace

FileDialog::FileDialog(std::string title, fs::path folder)
    : Control("FileDialog"), _title(std::move(title)), _folder(std::move(folder)) {}

// Goes by the extension alone, in either case, so "photo.JPG" counts; the file is not opened.
bool FileDialog::is_picture(const fs::path& path) {
  const std::string ext = lower(path.extension().string());
  return ext == ".jpg" || ext == ".jpeg" || ext == ".png" || ext == ".webp";
}

// Returns folders first and then pictures, each group sorted without regard to case. A folder that
// cannot be opened gives an empty list, the same as one with nothing to show.
std::vector<FileDialog::Entry> FileDialog::list(const fs::path& folder) {
  std::vector<Entry> folders, files;
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) return {};
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    // An error partway ends the walk but keeps the names read so far.
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    // With an error code these tests do not throw. An entry whose type cannot be read fails both
    // and is left out.
    std::error_code type_ec;
    if (it->is_directory(type_ec)) folders.push_back({name, true});
    else if (it->is_regular_file(type_ec) && is_picture(it->path())) files.push_back({name, false});
  }
  const auto by_name = [](const Entry& a, const Entry& b) { return lower(a.name) < lower(b.name); };
  std::sort(folders.begin(), folders.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}

void FileDialog::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_mouse_filter(ui::MouseFilter::Stop);
  auto* shade = make_child<ui::ColorRect>(Color{UIKit::SHADE_COLOR.r, UIKit::SHADE_COLOR.g, UIKit::SHADE_COLOR.b, 0.7f}, "Shade");
  shade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // Centred at 70 % of the screen.
  auto* panel = make_child<ui::Panel>("Panel");
  panel->add_theme_stylebox_override("panel", kit::box({0.06f, 0.1f, 0.21f, 0.98f}, {0.78f, 0.6f, 0.28f}, 12, 2));
  // The size may still be zero at this point, so a fixed area stands in. With 1152 by 648 the box
  // is 806.4 by 453.6, placed at 172.8, 97.2.
  const Vec2 area = size().x > 0 ? size() : Vec2{1152, 648};
  const Vec2 box = area * 0.7f;
  panel->set_position((area - box) * 0.5f);
  panel->set_size(box);
  auto* column = panel->make_child<ui::VBoxContainer>("Column");
  column->set_position({16, 12});
  column->set_size(box - Vec2{32, 24});
  column->set_separation(8);
  auto* title = column->make_child<ui::Label>(_title, "Title");
  title->set_font_size(20);
  title->set_font_color(UIKit::GOLD);
  title->set_outline(4, UIKit::INK);
  title->set_horizontal_alignment(ui::HAlign::Center);
  auto* bar = column->make_child<ui::HBoxContainer>("PathBar");
  bar->set_separation(10);
  auto* up = bar->add_child(kit::plate_button(tr("Up", "ขึ้น"), {90, 40}, 15, false));
  up->set_name("Up");
  up->pressed.connect(this, [this] { go_up(); });
  _path_label = bar->make_child<ui::Label>("", "Path");
  _path_label->set_font_size(15);
  _path_label->set_font_color(UIKit::CREAM);
  _path_label->set_clip_text(true);
  _path_label->set_ellipsis(true);
  _path_label->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _path_label->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  _scroll = column->make_child<ui::ScrollContainer>("Scroll");
  _scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  _scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  UIKit::style_scrollbar(_scroll);
  _rows = _scroll->make_child<ui::VBoxContainer>("Rows");
  _rows->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _rows->set_separation(2);
  auto* buttons = column->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_separation(14);
  buttons->set_alignment(ui::BoxAlignment::Center);
  auto* cancel_b = buttons->add_child(kit::plate_button(tr("Cancel", "ยกเลิก"), {150, 50}, 17, false));
  cancel_b->set_name("Cancel");
  cancel_b->pressed.connect(this, [this] { cancel(); });
  _open = buttons->add_child(kit::plate_button(tr("Open", "เปิด"), {170, 50}, 18, true));
  _open->set_name("Open");
  _open->pressed.connect(this, [this] { open_picked(); });
  // Comes last because it ends in _fill, which needs the rows, the path label and the Open button
  // made above.
  open_folder(_folder);
}

void FileDialog::open_folder(const fs::path& folder) {
  std::error_code ec;
  // Resolves "..", links and relative parts, so that go_up has a real parent to move to. If that
  // fails or gives nothing, the path is used as it came.
  fs::path target = fs::weakly_canonical(folder, ec);
  if (ec || target.empty()) target = folder;
  _folder = target;
  _entries = list(_folder);
  // The first entry starts out picked; -1 stands for an empty folder and disables Open in _fill.
  _picked = _entries.empty() ? -1 : 0;
  _fill();
}

void FileDialog::go_up() {
  // A root such as "/" is its own parent, and the second test stops there.
  if (_folder.has_parent_path() && _folder.parent_path() != _folder) open_folder(_folder.parent_path());
}

void FileDialog::pick(int index) {
  // Also catches the arrow keys in an empty folder: Down asks for -1 and Up for 0, and neither is
  // a valid index.
  if (index < 0 || index >= int(_entries.size())) return;
  _picked = index;
  _fill();
}

void FileDialog::open_picked() {
  if (_picked < 0 || _picked >= int(_entries.size())) return;
  // A copy, because open_folder replaces the list it comes from.
  const Entry e = _entries[size_t(_picked)];
  if (e.folder) open_folder(_folder / e.name);
  else _finish((_folder / e.name).string());
}

void FileDialog::cancel() { _finish({}); }

void FileDialog::_finish(const std::string& path) {
  // The flag is set before done is emitted, so a listener that calls cancel cannot cause a second
  // signal.
  if (_finished) return;
  _finished = true;
  hide();
  done.emit(path);
  queue_free();
}

void FileDialog::_fill() {
  // Before _ready there are no rows, so open_folder then changes the state only, and _ready draws
  // it later.
  if (!_rows) return;
  if (_path_label) _path_label->set_text(_folder.string());
  for (auto* child : _rows->get_children()) {
    // Freed at the end of the frame: the row being pressed may be among them.
    child->set_name("Old");
    // Hidden at once, since the old rows stay in place beside the new ones until they are freed.
    if (auto* c = dynamic_cast<ui::Control*>(child)) c->hide();
    child->queue_free();
  }
  if (_entries.empty()) {
    auto* l = _rows->make_child<ui::Label>(tr("No folders or pictures here.", "ไม่มีโฟลเดอร์หรือรูปภาพในที่นี้"), "Empty");
    l->set_font_size(16);
    l->set_font_color({0.7f, 0.76f, 0.86f});
  }
  for (size_t i = 0; i < _entries.size(); ++i) {
    const Entry& e = _entries[i];
    auto b = std::make_unique<ui::Button>((e.folder ? "[+]  " : "      ") + e.name, "Row" + num(std::int64_t(i)));
    // Rows take no keyboard focus; the arrows and Enter work on _picked through _input.
    b->set_focus_mode(ui::FocusMode::None);
    b->set_text_alignment(render::HAlign::Left);
    b->set_custom_minimum_size({0, ROW_H});
    b->add_theme_font_size_override("font_size", 16);
    const bool on = int(i) == _picked;
    if (on) b->add_theme_stylebox_override("normal", kit::box({0.2f, 0.3f, 0.55f, 0.9f}, {0.78f, 0.6f, 0.28f}, 6, 1));
    else b->add_theme_stylebox_override("normal", ui::StyleBoxEmpty::make());
    b->add_theme_stylebox_override("hover", kit::box({0.14f, 0.22f, 0.42f, 0.8f}, {0.5f, 0.45f, 0.3f}, 6, 1));
    for (const char* state : {"pressed", "focus", "disabled"}) b->add_theme_stylebox_override(state, ui::StyleBoxEmpty::make());
    b->add_theme_color_override("font_color", e.folder ? Color{1.0f, 0.9f, 0.6f} : UIKit::CREAM);
    const int index = int(i);
    b->pressed.connect(this, [this, index] {
      // The first press picks a row and a second opens it, with no time limit between them. The
      // entry picked on arrival opens at the first press.
      if (_picked == index) open_picked();
      else pick(index);
    });
    _rows->add_child(std::move(b));
  }
  if (_open) _open->set_disabled(_picked < 0);
}

void FileDialog::_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // After _finish the node lives on for a moment, so keys are ignored once _finished is set.
  if (!key || !key->pressed || _finished || !is_visible_in_tree()) return;
  switch (key->keycode) {
    case engine::keys::ESCAPE: cancel(); break;
    case engine::keys::ENTER:
    case engine::keys::KP_ENTER: open_picked(); break;
    case engine::keys::BACKSPACE: go_up(); break;
    case engine::keys::UP: pick(std::max(0, _picked - 1)); break;
    case engine::keys::DOWN: pick(std::min(int(_entries.size()) - 1, _picked + 1)); break;
    default: return;
  }
  // Reached for the keys handled above even when they changed nothing, such as Up on the first
  // row. Other keys return earlier and stay unaccepted.
  event.accept();
}

}  // namespace torlune::screens::shops
