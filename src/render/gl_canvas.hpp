#pragma once
// Canvas back end over OpenGL 3.3 core / GLES 3.0. Commands are tessellated into one vertex
// stream per pass (the window, or a render target) and drawn in batches; a batch ends when the
// texture, blend mode, material, filter or clip changes. A shape that cannot join the last batch
// joins an earlier one of its kind when it overlaps nothing drawn between the two, so that rows of
// alike items (a panel, its text, the next panel, its text) take a batch for each kind, not for
// each item; overlapping shapes keep their order. The pass's vertices go to the GPU in one
// upload when it is drawn, and its batches set only the GL state that differs from the one before.
// Needs a current GL context (a Window, or any SDL GL context).
//
//   auto gl = GlCanvas::create(&error);            // after the context is current
//   gl->begin_frame({1920, 1080}, viewport, {1152, 648}, Color::black());
//   ... draw through the Canvas API ...
//   gl->end_frame();
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/canvas.hpp"
#include "render/gl_api.hpp"
#include "render/image.hpp"
#include "render/material.hpp"
#include "render/tessellator.hpp"

namespace torlune::render {

struct IntSize {
  int w = 0, h = 0;
  constexpr bool operator==(const IntSize&) const = default;
};

// An off-screen picture to draw into; its texture can then be drawn like any other.
class RenderTarget {
 public:
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  const TexturePtr& texture() const { return _texture; }
  IntSize size() const { return _size; }

 private:
  friend class GlCanvas;
  RenderTarget() = default;
  std::uint64_t _owner = 0;  // the GL canvas that made it
  std::uint32_t _fbo = 0;
  IntSize _size;
  TexturePtr _texture;
};
using RenderTargetPtr = std::shared_ptr<RenderTarget>;

struct GlFrameStats {
  int draw_calls = 0;
  int uploads = 0;           // vertex and index buffer uploads
  int program_switches = 0;  // glUseProgram calls
  int texture_binds = 0;     // glBindTexture calls for the batches' own texture
  int vertices = 0;
  int triangles = 0;
  int flat_triangles = 0;  // of them, drawn by the untextured program
  int soft_triangles = 0;  // of them, in batches drawn by the programs that fade soft strokes' rims
  int commands = 0;
  int clear_triangles = 0;  // left out: every vertex clear, so nothing would show
  int unlit_triangles = 0;  // left out: no pixel centre inside, so no pixel would be lit
  int pictures_made = 0;    // still items drawn into their kept picture this frame
  int outlines_baked = 0;   // outlined pictures drawn into their kept picture this frame
  int outlines_kept = 0;    // outlined pictures drawn from their kept picture this frame
};

class GlCanvas : public Canvas {
 public:
  // Loads GL from the current context and builds the default program; null and `error` on failure.
  static std::unique_ptr<GlCanvas> create(std::string* error = nullptr);
  ~GlCanvas() override;

  const GlApi& gl() const { return _gl; }
  // "OpenGL 4.5 (Core Profile) Mesa ..." or "OpenGL ES 3.2 Mesa ...".
  std::string version_string() const;

  // Starts drawing into the window: canvas units 0..canvas_size cover `viewport` (framebuffer
  // pixels, y down) of a framebuffer of `framebuffer` pixels. When `clear` is given the viewport
  // is cleared with it and the rest (letterbox bars) with `bars`.
  void begin_frame(IntSize framebuffer, const Rect2& viewport, Vec2 canvas_size, std::optional<Color> clear,
                   Color bars = Color::black());
  // Viewport pixels per canvas unit of the pass drawn now.
  Vec2 surface_scale() const override;
  void end_frame();

  RenderTargetPtr create_target(int width, int height);
  // Redirects drawing into `target` (canvas units = target pixels) until end_target(); targets nest.
  void begin_target(const RenderTargetPtr& target, std::optional<Color> clear = Color::transparent());
  void end_target();

  // TIME seen by shaders (seconds).
  void set_time(float seconds) { _time = seconds; }

  // Draws everything submitted so far.
  void flush();
  // Pixels of the current target (flushes first); row 0 is the top row.
  Image read_pixels() const;
  bool screenshot_png(const std::string& path);

  // Compile status of a shader's program (compiles it when needed); empty string means fine.
  std::string shader_error(const Shader& shader);

  const GlFrameStats& stats() const { return _stats; }

  // A texture that reads its pixels again when asked (a frame of a figure, a picture read from a
  // file) keeps only its GL copy once uploaded; one not drawn for UNDRAWN_TEXTURE_FRAMES frames
  // lets that go too (a figure's strike, played now and then) and is uploaded again, from its
  // pixels read back, when next drawn. Looked at every 60 frames.
  static constexpr std::uint64_t UNDRAWN_TEXTURE_FRAMES = 120;

  bool draw_kept(const KeptDrawing& drawing) override;
  // Pictures kept for still items (those not drawn in a frame are let go at the next).
  std::size_t kept_pictures() const { return _kept.size(); }

  // Outlined pictures (the outline shader, or its banded form, over a picture with CPU pixels,
  // plainly blended, straight into the window) are drawn once into a picture of their own and
  // then copied texel for texel, while the picture, the outline's parameters, the tint and the
  // placement within a pixel stay the same: a placement moved by whole pixels copies the same
  // picture. The outline shader runs over the picture in the same place within the pixel grid,
  // with the same filter, so the copy holds the pixels the live drawing makes. A drawing is kept
  // only when it comes again in a later frame, so one that changes every frame (a figure
  // moving, a tint flashing) is drawn live at no extra cost.
  //
  // What is kept: at most `kept_outline_budget` bytes of pictures (KEPT_OUTLINE_BYTES unless
  // set), those drawn least recently going first, and none larger than a quarter of it; a
  // drawing not drawn for KEPT_OUTLINE_FRAMES frames, or whose picture is gone, is forgotten at
  // the start of a frame.
  static constexpr std::size_t KEPT_OUTLINE_BYTES = std::size_t(16) << 20;
  static constexpr std::uint64_t KEPT_OUTLINE_FRAMES = 150;
  // Drawings remembered of each picture at most (placements, tints, outline settings).
  static constexpr std::size_t KEPT_OUTLINES_PER_PICTURE = 12;
  void set_kept_outline_budget(std::size_t bytes) { _outline_budget = bytes; }
  // Triangles holding no pixel centre are left out unless this is turned off (to compare pictures).
  void set_drop_unlit_triangles(bool on) { _drop_unlit = on; }
  // Antialiased strokes are drawn as one quad a segment whose rim the soft-edge program fades for
  // each pixel (SoftEdge::InCoordinates), unless this is turned off: then as clear bands of
  // triangles beside the core, as the other back ends draw them.
  void set_soft_strokes(bool on) { _soft_strokes = on; }
  std::size_t kept_outline_budget() const { return _outline_budget; }
  // Drawings remembered (those with a kept picture and those seen once), and the pictures' bytes.
  std::size_t kept_outlines() const;
  std::size_t kept_outline_bytes() const { return _outline_bytes; }

 protected:
  void submit(DrawCommand&& command) override;

 private:
  struct Program {
    std::uint32_t id = 0;
    std::string error;
    std::map<std::string, int> uniforms;
    std::map<int, std::array<float, 4>> values;  // what each uniform was last set to
    int uniform(const GlApi& gl, const std::string& name);
  };
  struct Pass {
    std::uint32_t fbo = 0;
    IntSize framebuffer;
    Rect2 viewport;
    Vec2 canvas_size;
    bool flipped = false;  // render targets store the top row first
    bool unblended = false;  // batches replace the target's pixels (a kept outline being made)
    RenderTargetPtr target;
  };
  struct BatchKey {
    std::uint32_t texture = 0;
    std::uint32_t tex_w = 1, tex_h = 1;
    BlendMode blend = BlendMode::Mix;
    TextureFilter filter = TextureFilter::Linear;
    Material* material = nullptr;
    MaterialPtr material_ref;
    std::optional<Rect2> clip;
    std::vector<ClipQuad> clip_quads;
    bool same(const BatchKey& o) const {
      return texture == o.texture && blend == o.blend && filter == o.filter && material == o.material &&
             clip == o.clip && clip_quads == o.clip_quads;
    }
  };

  // One batch of the pass being gathered: its indices are `count` from `first` in `_mesh`.
  struct Batch {
    BatchKey key;
    bool opaque = false;  // the batch is flat, plain-blended and every vertex opaque
    bool flat = true;     // no texture and no material: drawn by the flat program
    bool soft = false;    // soft strokes among its shapes: drawn by a program that fades their rims
    float flat_pixels = 0;  // pixels covered by its untextured shapes
    std::size_t first = 0, count = 0;
    int vertices = 0;
    // What its shapes cover (canvas units); a material's vertex code may move them anywhere.
    Rect2 bounds;
    bool anywhere = false;
  };
  // A run of one batch's triangles in `_mesh`, in the order submitted. A batch's runs lie apart
  // when later shapes joined it past other batches; flush() then puts each batch's runs together.
  struct Run {
    std::uint32_t batch = 0;
    std::uint32_t first = 0, count = 0;           // in `_mesh.indices`
    std::uint32_t first_vertex = 0, vertices = 0;  // in `_mesh.vertices`
    bool flat = false;                             // untextured shapes
    bool soft = false;                             // soft strokes (SoftEdge::InCoordinates)
  };
  // Earlier batches a shape may pass to join one of its kind.
  static constexpr std::size_t LOOK_BACK = 16;
  // The GL state the batches of one pass have set, so the next sets only what differs; unknown
  // (-1) at the start of each pass, since anything between passes may have changed it.
  struct DrawState {
    std::int64_t program = -1, texture = -1, sampler = -1, blend_on = -1, blend_mode = -1, scissor_on = -1;
    std::array<int, 4> scissor{-1, -1, -1, -1};
  };

  GlCanvas() = default;
  bool _init(std::string* error);
  // `clipped`: the variant that keeps turned clips (see _set_clip_edges).
  Program& _program_for(const Shader* shader, bool clipped);
  // What a program is made for. `Shaded`: a material's shader. `Default`: textured, and the flat
  // shapes among them, marked in their texture coordinates; `Flat`: untextured; `Soft` and
  // `SoftDefault`: the same as `Flat` and `Default` with soft strokes among the shapes, whose rims
  // they fade from the texture coordinates.
  enum class ProgramKind { Shaded, Default, Flat, Soft, SoftDefault };
  // A program of the canvas's own; the clipped variants are made when first needed.
  Program& _built_in(ProgramKind kind, bool clipped);
  Program _compile(const std::string& fragment, const std::string& vertex, ProgramKind kind, bool clipped);
  std::uint32_t _texture_name(Texture& t, bool mipmaps);
  void _apply_pass(const Pass& p);
  void _draw_batch(const Batch& batch, DrawState& state);
  // Adds a tessellated shape (canvas units) to the pass's batches; `soft`: a soft stroke whose rim
  // is in its texture coordinates (SoftEdge::InCoordinates).
  void _add_shape(BatchKey&& key, Mesh& shape, bool soft = false);
  // Draws an outlined picture (`shape` is `command` tessellated) from its kept picture, making
  // it when due; false when it is to be drawn live.
  bool _draw_outline_kept(const DrawCommand& command, const BatchKey& key, const Mesh& shape);
  // Lets go of the GL copies of readable textures not drawn lately.
  void _let_go_of_undrawn_textures();
  // Lets go of kept outlines: those not drawn lately or whose picture is gone.
  void _forget_outlines();
  // Lets go of the picture of the kept outline drawn least recently (never one drawn this frame,
  // whose copy may wait in a batch); false when there is none.
  bool _drop_oldest_outline();
  // Sets a float uniform of `prog` (n values) unless it holds them already.
  void _uniform(Program& prog, const char* name, int n, float a, float b = 0, float c = 0, float d = 0);
  // Whether `clip` (canvas units) leaves every pixel of `mesh` as it is, so the shape can go without it.
  bool _clip_keeps_all(const Mesh& mesh, const Rect2& clip) const;
  // Drops the triangles of `mesh` whose three vertices are all clear.
  void _drop_clear_triangles(Mesh& mesh);
  // Leaves out the triangles of `mesh` that hold no pixel centre of the current pass.
  void _drop_unlit_triangles(Mesh& mesh);
  // Hands the edges of every turned clip to `prog`, whose fragments then stay inside all of them.
  void _set_clip_edges(Program& prog, const std::vector<ClipQuad>& quads);
  // Edges the clip test holds: four for each turned clip, so four clips nested.
  static constexpr int MAX_CLIP_EDGES = 16;

  struct Kept {
    RenderTargetPtr target;
    std::uint64_t revision = 0;
    Transform2D pixels;  // local -> viewport pixels when it was made
    Color modulate;
    IntSize framebuffer;
    Vec2 origin;  // viewport pixel of the picture's top-left corner
    bool used = false;
  };

  // An outlined drawing as it lands on the window's pixels.
  struct KeptOutline {
    std::weak_ptr<Texture> picture;
    std::uint64_t revision = 0;
    std::shared_ptr<Shader> shader;
    std::map<std::string, ShaderParam> params;
    TextureFilter filter = TextureFilter::Linear;
    std::vector<Vertex> vertices;  // framebuffer pixels from the corner of the kept picture
    std::vector<std::uint32_t> indices;
    IntSize size;
    RenderTargetPtr target;  // made when the drawing comes again in a later frame
    std::uint64_t used = 0;  // the frame it was last drawn in
  };
  GlApi _gl;
  std::map<std::uint64_t, Kept> _kept;
  std::map<const Texture*, std::vector<KeptOutline>> _outlines;
  std::size_t _outline_bytes = 0;
  std::size_t _outline_budget = KEPT_OUTLINE_BYTES;
  std::uint64_t _frame = 0;
  std::uint64_t _id = 0;
  std::uint32_t _vao = 0, _vbo = 0, _ibo = 0;
  std::uint32_t _samplers[3] = {0, 0, 0};
  std::uint32_t _white = 0;
  Program _default;
  Program _flat;  // no texture, no material
  Program _soft;          // flat, with soft strokes
  Program _soft_default;  // textured, with soft strokes
  std::map<std::uint64_t, Program> _programs;
  std::map<std::uint64_t, Program> _clipped_programs;
  std::vector<Pass> _passes;
  Mesh _mesh;  // the pass's vertices and indices, drawn at the next flush
  std::vector<Batch> _batches;
  std::vector<Run> _runs;
  bool _drop_unlit = true;
  bool _soft_strokes = true;
  bool _runs_apart = false;          // some batch's runs are not together
  std::vector<std::uint32_t> _order;  // the indices in batch order, when they were apart
  Mesh _shape;  // the command being added, before it joins the batch
  float _time = 0;
  GlFrameStats _stats;
};

}  // namespace torlune::render
