#pragma once
// Theme: named items per control type. A control finds an item by walking its theme type chain
// ("CheckBox", "Button") in the nearest theme that has it (see Control). The default theme holds
// every item the controls here read, so a control always draws something sensible.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "render/texture.hpp"
#include "ui/style_box.hpp"

namespace torlune::render {
class Font;
}

namespace torlune::ui {

class Theme {
 public:
  using FontPtr = std::shared_ptr<render::Font>;

  void set_color(std::string_view name, std::string_view type, engine::Color c);
  void set_constant(std::string_view name, std::string_view type, int v);
  void set_font(std::string_view name, std::string_view type, FontPtr font);
  void set_font_size(std::string_view name, std::string_view type, int size);
  void set_stylebox(std::string_view name, std::string_view type, StyleBoxPtr box);
  void set_icon(std::string_view name, std::string_view type, render::TexturePtr icon);

  std::optional<engine::Color> color(std::string_view name, std::string_view type) const;
  std::optional<int> constant(std::string_view name, std::string_view type) const;
  std::optional<FontPtr> font(std::string_view name, std::string_view type) const;
  std::optional<int> font_size(std::string_view name, std::string_view type) const;
  std::optional<StyleBoxPtr> stylebox(std::string_view name, std::string_view type) const;
  std::optional<render::TexturePtr> icon(std::string_view name, std::string_view type) const;

  // Used for any control type that names no font or size of its own.
  void set_default_font(FontPtr font) {
    _default_font = std::move(font);
    _library_font = false;
  }
  // The built-in look's font is the font library's default, opened when first asked for: an app
  // that sets its own never loads those faces.
  const FontPtr& default_font() const;
  void set_default_font_size(int size) { _default_font_size = size; }
  int default_font_size() const { return _default_font_size; }

  // The process-wide fallback theme (built on first use; the app may replace its font).
  static const std::shared_ptr<Theme>& default_theme();
  static void set_default_theme(std::shared_ptr<Theme> theme);
  // A fresh copy of the built-in look.
  static std::shared_ptr<Theme> make_default();

 private:
  template <class T>
  using Table = std::map<std::string, T, std::less<>>;
  static std::string _key(std::string_view type, std::string_view name);
  template <class T>
  static std::optional<T> _get(const Table<T>& t, std::string_view name, std::string_view type);

  Table<engine::Color> _colors;
  Table<int> _constants;
  Table<FontPtr> _fonts;
  Table<int> _font_sizes;
  Table<StyleBoxPtr> _boxes;
  Table<render::TexturePtr> _icons;
  mutable FontPtr _default_font;
  mutable bool _library_font = false;
  int _default_font_size = 16;
};

using ThemePtr = std::shared_ptr<Theme>;

}  // namespace torlune::ui
