#pragma once
// Sprite2D: draws a texture (or a region of it, or one cell of a grid of frames), centred on the
// node by default, optionally mirrored.
#include "render/node_2d.hpp"

namespace torlune::render {

// Shared by the sprite nodes: the local rectangle of a picture of `size` (centred on the origin
// when `centered`, whole pixels), and a source rectangle mirrored by negative sizes.
Rect2 sprite_rect(Vec2 size, Vec2 offset, bool centered);
Rect2 mirrored_source(Rect2 src, bool flip_h, bool flip_v);

class Sprite2D : public Node2D {
 public:
  Sprite2D() = default;
  explicit Sprite2D(std::string name) : Node2D(std::move(name)) {}
  std::string_view type_name() const override { return "Sprite2D"; }

  void set_texture(TexturePtr texture);
  const TexturePtr& texture() const { return _texture; }
  void set_centered(bool c) { _centered = c; queue_redraw(); }
  bool is_centered() const { return _centered; }
  void set_offset(Vec2 o) { _offset = o; queue_redraw(); }
  Vec2 offset() const { return _offset; }
  void set_flip_h(bool f) { _flip_h = f; queue_redraw(); }
  bool is_flipped_h() const { return _flip_h; }
  void set_flip_v(bool f) { _flip_v = f; queue_redraw(); }
  bool is_flipped_v() const { return _flip_v; }
  // Draw only `region` (texels) of the texture.
  void set_region(std::optional<Rect2> region) { _region = region; queue_redraw(); }
  const std::optional<Rect2>& region() const { return _region; }
  // The texture (or region) split into a grid; `frame` picks a cell, row by row.
  void set_hframes(int n) { _hframes = n < 1 ? 1 : n; queue_redraw(); }
  void set_vframes(int n) { _vframes = n < 1 ? 1 : n; queue_redraw(); }
  int hframes() const { return _hframes; }
  int vframes() const { return _vframes; }
  void set_frame(int f);
  int frame() const { return _frame; }

  // Source texels and local rectangle that will be drawn (empty without a texture).
  Rect2 source_rect() const;
  Rect2 get_item_rect() const override;

 protected:
  void _draw(Canvas& canvas) override;

 private:
  TexturePtr _texture;
  std::optional<Rect2> _region;
  Vec2 _offset;
  int _hframes = 1, _vframes = 1, _frame = 0;
  bool _centered = true;
  bool _flip_h = false, _flip_v = false;
};

}  // namespace torlune::render
