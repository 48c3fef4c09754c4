#pragma once
// UIKit: the shared look of the interface. The palette, the standard dialog and its frames,
// label fitting, the button plates and the functions that put them on buttons, scroll bar
// styles, dividers, section headings, list rows and the shared theme. All static; the theme and
// the drawn pictures are built on first use and kept for the run.
//
// Art named by path (frames, plates, scroll art) is looked up in the shared texture cache when
// drawn; while a picture is missing a flat stand-in in the palette is drawn instead.
#include <memory>
#include <string>
#include <string_view>

#include "render/text/font.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/theme.hpp"
#include "ui_kit/art_box.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/hi_res_box.hpp"

namespace torlune::ui_kit {

class UIKit {
 public:
  UIKit() = delete;

  // --- palette ---
  static constexpr engine::Color GOLD = engine::Color::hex(0xE9CF8A);
  static constexpr engine::Color CREAM = engine::Color::hex(0xF5E8C4);
  static constexpr engine::Color INK = engine::Color::hex(0x06101F);

  // --- dialog and frames ---
  static constexpr const char* FRAME = "ui/dialog/frame.png";
  static constexpr const char* FRAME_2X = "ui/dialog/frame_2x.png";
  static constexpr float FRAME_MARGIN = 54;  // on screen; 108 in the 2x art
  static constexpr float FRAME_TOP_GEM = 11;
  static constexpr const char* TITLE_PLATE = "ui/dialog/title_plate.png";
  static constexpr const char* PANEL_FRAME_2X = "ui/hero_page/panel_frame_2x.png";
  static constexpr float PANEL_FRAME_MARGIN = 28;  // on screen; 56 in the 2x art
  static constexpr engine::Color SHADE_COLOR{0.02f, 0.035f, 0.09f, 1};
  static constexpr float PLATE_MIN_WIDTH = 170;
  static constexpr float PLATE_MAX_WIDTH = 300;
  static constexpr float CLOSE_INSET = 50;
  // The close button's centre lies CLOSE_INSET left of the window's right edge and CLOSE_DROP
  // below its top gem; with its side of 40 its lowest point is this far below the window's top.
  static constexpr float CLOSE_DROP = 50;
  static constexpr float CLOSE_BOTTOM = FRAME_TOP_GEM + CLOSE_DROP + 20;
  // Height over width of the title plate while its picture is missing.
  static constexpr float TITLE_PLATE_STAND_IN_ASPECT = 0.2f;

  // --- plates ---
  static constexpr const char* PRIMARY_PLATE = "ui/dialog/btn_primary.png";
  static constexpr const char* SECONDARY_PLATE = "ui/dialog/btn_secondary.png";
  static constexpr const char* SECONDARY_TALL = "ui/dialog/btn_secondary_tall.png";
  static constexpr const char* ROW_PLATE = "ui/dialog/row.png";
  static constexpr const char* DIVIDER = "ui/dialog/divider.png";
  static constexpr const char* ROUND_BASE = "lobby/icons/ui_round_base.png";

  // --- scroll bars ---
  static constexpr float SCROLL_WIDTH = 10;
  static constexpr float SCROLL_MIN_GRABBER = 36;
  static constexpr const char* SCROLL_ART_DIR = "ui/scroll/";
  struct ScrollColors {
    engine::Color track, track_edge, grabber, grabber_edge;
  };
  // "navy" or "wood"; any other name gives the navy colours.
  static ScrollColors scroll_colors(std::string_view palette);

  // The standard window over `host` (see DialogLayer), hidden, added as the host's last child.
  static DialogLayer* make_dialog(ui::Control* host, const std::string& title_text, float shade_alpha = 0.78f,
                                  bool closable = true);
  // How far the window's close button reaches down into its content, from the content's top: a
  // list there starts its scroll bar below it.
  static float close_reach(const DialogLayer* dialog);
  // The dialog's frame without content margins, for windows with their own layout.
  static std::shared_ptr<ArtBox> window_frame_box();
  // The frame of inner panels and cards.
  static std::shared_ptr<ArtBox> panel_frame_box();

  // Largest size <= `start` (not below `minimum`) at which `text` fits `width` in `max_lines`.
  static int fit_size(const ui::FontPtr& font, const std::string& text, float width, int max_lines, int start,
                      int minimum = 9);
  // Shrinks the label's font size until its text fits; never grows it.
  static void fit_label(ui::Label* label, float width, int max_lines = 1, int minimum = 9);

  // --- buttons ---
  static void style_primary(ui::Button* button, int font_size = 20);
  static void style_secondary(ui::Button* button, int font_size = 18);
  static void style_secondary_tall(ui::Button* button, int font_size = 18);
  // One plate on the button's states (normal, hover, pressed, disabled, focus) with the kit's
  // tints. The four plate constants use their 2x twin; any other picture is drawn at 1x.
  static void _plate_styles(ui::Button* button, const std::string& plate, float margin_x, float margin_y);
  // The 2x twin of a plate constant, or empty.
  static std::string plate_twin(std::string_view plate);
  // Tints of the plate states.
  static engine::Color plate_tint(std::string_view state);

  // --- small pieces ---
  static std::unique_ptr<ui::Control> divider(float width);
  static std::unique_ptr<ui::VBoxContainer> section_heading(const std::string& text, bool divider_above = true);
  static void style_scrollbar(ui::ScrollContainer* scroll, std::string_view palette = "navy");
  static std::unique_ptr<ui::PanelContainer> list_row(bool selected);

  // The shared theme (fields, sliders, toggles, option lists, pop-up menus, labels).
  static const ui::ThemePtr& theme();

  // The drawn pictures, made once.
  static const render::TexturePtr& slider_knob();
  static const render::TexturePtr& toggle_texture(bool on);

 private:
  static std::shared_ptr<ui::StyleBoxFlat> _plate_stand_in(std::string_view plate);
  static void _button_text(ui::Button* button, int font_size, engine::Color normal, engine::Color hover,
                           engine::Color pressed, engine::Color outline, int outline_size);
};

}  // namespace torlune::ui_kit
