#include "render/gl_canvas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "core/log.hpp"
#include "render/material.hpp"
#include "render/outline_bake.hpp"
#include "render/texture.hpp"

namespace torlune::render {

namespace {

// The live canvas: GL names are freed only through the canvas (and context) that made them.
const GlApi* g_live_gl = nullptr;
std::uint64_t g_live_id = 0;
std::uint64_t g_next_canvas_id = 1;

// The live canvas's textures whose pixels can be read again (their CPU copy went when they were
// uploaded), by GL name, with the frame each was last drawn in.
struct Readable {
  Texture* texture = nullptr;
  std::uint64_t drawn = 0;
};
std::unordered_map<std::uint32_t, Readable> g_readable;

void release_texture_name(std::uint32_t name, std::uint64_t owner) {
  if (g_live_gl && name != 0 && owner == g_live_id) {
    g_live_gl->DeleteTextures(1, &name);
    g_readable.erase(name);
  }
}

constexpr const char* VERTEX_PRELUDE = R"(
in vec2 a_pos;
in vec2 a_uv;
in vec4 a_color;
uniform vec2 u_canvas_size;
uniform float u_flip;
uniform float TIME;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_screen_uv;
vec2 VERTEX;
vec2 UV;
vec4 COLOR;
)";

constexpr const char* VERTEX_MAIN = R"(
void main() {
  VERTEX = a_pos;
  UV = a_uv;
  COLOR = a_color;
  vertex();
  v_uv = UV;
  v_color = COLOR;
  v_screen_uv = VERTEX / u_canvas_size;
  vec2 ndc = VERTEX / u_canvas_size * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y * u_flip, 0.0, 1.0);
}
)";

constexpr const char* FRAGMENT_PRELUDE = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_screen_uv;
uniform sampler2D TEXTURE;
uniform vec2 TEXTURE_PIXEL_SIZE;
uniform vec2 SCREEN_PIXEL_SIZE;
uniform float TIME;
uniform float u_premultiply;
out vec4 frag_color;
vec2 UV;
vec2 SCREEN_UV;
vec4 VERTEX_COLOR;
vec4 COLOR;
)";

constexpr const char* FRAGMENT_MAIN = R"(
void main() {
  CLIP_TEST();
  UV = v_uv;
  SCREEN_UV = v_screen_uv;
  VERTEX_COLOR = v_color;
  COLOR = TEXEL() * v_color;
  fragment();
  // 1: multiply blending wants colour times alpha; 2: premultiplied pictures fade with the tint's alpha.
  if (u_premultiply > 1.5) frag_color = vec4(COLOR.rgb * VERTEX_COLOR.a, COLOR.a);
  else if (u_premultiply > 0.5) frag_color = vec4(COLOR.rgb * COLOR.a, COLOR.a);
  else frag_color = COLOR;
}
)";

// Untextured, unshaded batches (most of what the stand-ins draw) skip the texture fetch: on a
// software rasterizer a sampled fragment costs several times a flat one.
constexpr const char* FLAT_FRAGMENT_MAIN = R"(
void main() {
  CLIP_TEST();
  COLOR = v_color;
  if (u_premultiply > 0.5) frag_color = vec4(COLOR.rgb * COLOR.a, COLOR.a);
  else frag_color = COLOR;
}
)";

// Soft strokes: flat, their cover across the stroke worked out from the cross position and the
// share of the rim carried in the texture coordinates (SoftEdge::InCoordinates); vertices of
// (0, 1) are wholly covered.
constexpr const char* SOFT_FRAGMENT_MAIN = R"(
void main() {
  CLIP_TEST();
  COLOR = v_color;
  COLOR.a *= clamp((1.0 - abs(v_uv.x)) * v_uv.y, 0.0, 1.0);
  if (u_premultiply > 0.5) frag_color = vec4(COLOR.rgb * COLOR.a, COLOR.a);
  else frag_color = COLOR;
}
)";

// Turned clips are kept by the fragment shader: each clip edge is a line in window pixels
// (a, b, c with a x + b y + c >= 0 inside), and a fragment outside any of them is dropped. Only
// the programs of batches under a turned clip carry the test, so every other batch stays free of
// discards; and the window and render targets need no stencil buffer, which a software
// rasterizer would otherwise keep for every pixel and which bars its fastest fill paths.
constexpr const char* CLIP_TEST_CODE = R"(
uniform vec3 u_clip_edges[MAX_CLIP_EDGES];
uniform int u_clip_edge_count;
void CLIP_TEST() {
  vec3 p = vec3(gl_FragCoord.xy, 1.0);
  for (int i = 0; i < MAX_CLIP_EDGES; ++i) {
    if (i >= u_clip_edge_count) break;
    if (dot(u_clip_edges[i], p) < 0.0) discard;
  }
}
)";
constexpr const char* NO_CLIP_TEST_CODE = "#define CLIP_TEST()\n";

// The default program also draws the small flat shapes that share a batch with textured ones:
// their vertices carry a texture coordinate below -1, read as a white texel. Among them, in the
// batches that hold some, soft strokes carry their cross position moved by -3 (so -4 to -2) and
// the rim's share, and read as white faded across the rim; other flat shapes carry (-3, 1).
constexpr const char* PLAIN_TEXEL = "#define TEXEL() texture(TEXTURE, UV)\n";
constexpr const char* MIXED_TEXEL = R"(
vec4 TEXEL() {
  vec4 texel = texture(TEXTURE, UV);
  return v_uv.x < -1.0 ? vec4(1.0) : texel;
}
)";
constexpr const char* MIXED_SOFT_TEXEL = R"(
vec4 TEXEL() {
  vec4 texel = texture(TEXTURE, UV);
  float cover = clamp((1.0 - abs(v_uv.x + 3.0)) * v_uv.y, 0.0, 1.0);
  return v_uv.x < -1.0 ? vec4(1.0, 1.0, 1.0, cover) : texel;
}
)";
// Where a flat shape's vertices in a textured batch put its cross position.
constexpr float FLAT_IN_TEXTURED = -3;

std::string version_line(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Canvas units the triangles of `mesh` cover, counted once per triangle.
float covered_area(const Mesh& mesh) {
  float sum = 0;
  const auto& v = mesh.vertices;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec2 a = v[mesh.indices[i]].pos, b = v[mesh.indices[i + 1]].pos, c = v[mesh.indices[i + 2]].pos;
    sum += std::fabs((b - a).cross(c - a));
  }
  return sum * 0.5f;
}

// An opaque shape covering fewer pixels than this (one rasterizer tile) stays in a blended batch.
constexpr float OPAQUE_BATCH_MIN_PIXELS = 64 * 64;

// Cuts the triangles of `mesh` to the view 0..`view` (canvas units): what lies outside is left
// out, and a triangle crossing an edge is cut there, its colours and texture coordinates
// following linearly (as the GL clipper does). A window without a depth buffer lets the
// rasterizer take triangles reaching far outside as they are, on a guard band, and their long
// edges then cover slightly other pixels than the same edges cut at the window.
void clip_to_view(Mesh& mesh, Vec2 view) {
  auto inside = [&](Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= view.x && p.y <= view.y; };
  if (std::all_of(mesh.vertices.begin(), mesh.vertices.end(), [&](const Vertex& v) { return inside(v.pos); })) return;
  const std::size_t count = mesh.indices.size();
  std::vector<std::uint32_t> out;  // in the order drawn: overlapping triangles keep their order
  out.reserve(count);
  std::vector<Vertex> poly, next;
  for (std::size_t i = 0; i + 2 < count; i += 3) {
    const std::uint32_t t[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
    const Vertex& a = mesh.vertices[t[0]];
    const Vertex& b = mesh.vertices[t[1]];
    const Vertex& c = mesh.vertices[t[2]];
    if (inside(a.pos) && inside(b.pos) && inside(c.pos)) {
      out.insert(out.end(), t, t + 3);
      continue;
    }
    poly = {a, b, c};
    // Against x >= 0, x <= view.x, y >= 0, y <= view.y in turn.
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
      auto dist = [&](const Vertex& v) {
        switch (edge) {
          case 0: return v.pos.x;
          case 1: return view.x - v.pos.x;
          case 2: return v.pos.y;
          default: return view.y - v.pos.y;
        }
      };
      next.clear();
      for (std::size_t k = 0; k < poly.size(); ++k) {
        const Vertex& p = poly[k];
        const Vertex& q = poly[(k + 1) % poly.size()];
        const float dp = dist(p), dq = dist(q);
        if (dp >= 0) next.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
          const float f = dp / (dp - dq);
          next.push_back({p.pos.lerp(q.pos, f), p.uv.lerp(q.uv, f), p.color.lerp(q.color, f)});
        }
      }
      poly.swap(next);
    }
    if (poly.size() < 3) continue;
    const auto first = std::uint32_t(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), poly.begin(), poly.end());
    for (std::uint32_t k = 1; k + 1 < poly.size(); ++k)
      out.insert(out.end(), {first, first + k, first + k + 1});
  }
  mesh.indices.swap(out);
}

}  // namespace

int GlCanvas::Program::uniform(const GlApi& gl, const std::string& name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  int loc = id ? gl.GetUniformLocation(id, name.c_str()) : -1;
  uniforms.emplace(name, loc);
  return loc;
}

std::unique_ptr<GlCanvas> GlCanvas::create(std::string* error) {
  std::unique_ptr<GlCanvas> c(new GlCanvas());
  if (!c->_init(error)) return nullptr;
  return c;
}

bool GlCanvas::_init(std::string* error) {
  if (!SDL_GL_GetCurrentContext()) {
    if (error) *error = "no current GL context";
    return false;
  }
  int profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  if (!_gl.load(profile == SDL_GL_CONTEXT_PROFILE_ES, error)) return false;
  _default = _compile("void fragment() {}\n", "", ProgramKind::Default, false);
  if (!_default.error.empty()) {
    if (error) *error = "default shader: " + _default.error;
    return false;
  }
  _flat = _compile("", "", ProgramKind::Flat, false);
  if (!_flat.error.empty()) {
    if (error) *error = "flat shader: " + _flat.error;
    return false;
  }
  _soft = _compile("", "", ProgramKind::Soft, false);
  _soft_default = _compile("void fragment() {}\n", "", ProgramKind::SoftDefault, false);
  if (!_soft.error.empty() || !_soft_default.error.empty()) {
    if (error) *error = "soft stroke shader: " + _soft.error + _soft_default.error;
    return false;
  }
  _gl.GenVertexArrays(1, &_vao);
  _gl.BindVertexArray(_vao);
  _gl.GenBuffers(1, &_vbo);
  _gl.GenBuffers(1, &_ibo);
  _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
  _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  _gl.EnableVertexAttribArray(0);
  _gl.EnableVertexAttribArray(1);
  _gl.EnableVertexAttribArray(2);
  _gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
  _gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  _gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  _gl.GenSamplers(3, _samplers);
  const GLint mins[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
  const GLint mags[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
  for (int i = 0; i < 3; ++i) {
    _gl.SamplerParameteri(_samplers[i], GL_TEXTURE_MIN_FILTER, mins[i]);
    _gl.SamplerParameteri(_samplers[i], GL_TEXTURE_MAG_FILTER, mags[i]);
    _gl.SamplerParameteri(_samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    _gl.SamplerParameteri(_samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  const std::uint8_t white[4] = {255, 255, 255, 255};
  _gl.GenTextures(1, &_white);
  _gl.BindTexture(GL_TEXTURE_2D, _white);
  _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  _gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  _id = g_next_canvas_id++;
  g_live_gl = &_gl;
  g_live_id = _id;
  g_readable.clear();
  Texture::set_gl_release_hook(&release_texture_name);
  return true;
}

GlCanvas::~GlCanvas() {
  if (g_live_gl == &_gl) {
    g_live_gl = nullptr;
    g_live_id = 0;
    g_readable.clear();
    Texture::set_gl_release_hook(nullptr);
  }
  if (!_gl.DeleteBuffers || !SDL_GL_GetCurrentContext()) return;
  _gl.DeleteBuffers(1, &_vbo);
  _gl.DeleteBuffers(1, &_ibo);
  _gl.DeleteVertexArrays(1, &_vao);
  _gl.DeleteSamplers(3, _samplers);
  _gl.DeleteTextures(1, &_white);
  if (_default.id) _gl.DeleteProgram(_default.id);
  if (_flat.id) _gl.DeleteProgram(_flat.id);
  if (_soft.id) _gl.DeleteProgram(_soft.id);
  if (_soft_default.id) _gl.DeleteProgram(_soft_default.id);
  for (auto* programs : {&_programs, &_clipped_programs})
    for (auto& [id, p] : *programs)
      if (p.id) _gl.DeleteProgram(p.id);
}

std::string GlCanvas::version_string() const {
  const auto* v = reinterpret_cast<const char*>(_gl.GetString(GL_VERSION));
  const auto* r = reinterpret_cast<const char*>(_gl.GetString(GL_RENDERER));
  return std::string(_gl.gles ? "" : "OpenGL ") + (v ? v : "?") + " on " + (r ? r : "?");
}

GlCanvas::Program GlCanvas::_compile(const std::string& fragment, const std::string& vertex, ProgramKind kind,
                                     bool clipped) {
  Program p;
  auto stage = [&](GLenum type, const std::string& src) -> GLuint {
    GLuint s = _gl.CreateShader(type);
    const char* text = src.c_str();
    _gl.ShaderSource(s, 1, &text, nullptr);
    _gl.CompileShader(s);
    GLint ok = 0;
    _gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      _gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
      p.error += (type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(log);
      _gl.DeleteShader(s);
      return 0;
    }
    return s;
  };
  std::string head = version_line(_gl.gles);
  GLuint vs = stage(GL_VERTEX_SHADER, head + VERTEX_PRELUDE + (vertex.empty() ? "void vertex() {}\n" : vertex) +
                                          VERTEX_MAIN);
  const std::string clip_code = clipped ? "#define MAX_CLIP_EDGES " + std::to_string(MAX_CLIP_EDGES) + "\n" +
                                              CLIP_TEST_CODE
                                        : NO_CLIP_TEST_CODE;
  const char* texel = kind == ProgramKind::Default       ? MIXED_TEXEL
                      : kind == ProgramKind::SoftDefault ? MIXED_SOFT_TEXEL
                                                         : PLAIN_TEXEL;
  const char* main = kind == ProgramKind::Flat   ? FLAT_FRAGMENT_MAIN
                     : kind == ProgramKind::Soft ? SOFT_FRAGMENT_MAIN
                                                 : FRAGMENT_MAIN;
  GLuint fs = stage(GL_FRAGMENT_SHADER, head + FRAGMENT_PRELUDE + clip_code + texel + fragment + main);
  if (vs && fs) {
    p.id = _gl.CreateProgram();
    _gl.AttachShader(p.id, vs);
    _gl.AttachShader(p.id, fs);
    _gl.BindAttribLocation(p.id, 0, "a_pos");
    _gl.BindAttribLocation(p.id, 1, "a_uv");
    _gl.BindAttribLocation(p.id, 2, "a_color");
    _gl.LinkProgram(p.id);
    GLint ok = 0;
    _gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      _gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
      p.error = "link: " + std::string(log);
      _gl.DeleteProgram(p.id);
      p.id = 0;
    }
  }
  if (vs) _gl.DeleteShader(vs);
  if (fs) _gl.DeleteShader(fs);
  return p;
}

GlCanvas::Program& GlCanvas::_program_for(const Shader* shader, bool clipped) {
  if (!shader) return _built_in(ProgramKind::Default, clipped);
  auto& programs = clipped ? _clipped_programs : _programs;
  auto it = programs.find(shader->id());
  if (it == programs.end()) {
    it = programs
             .emplace(shader->id(),
                      _compile(shader->fragment_code(), shader->vertex_code(), ProgramKind::Shaded, clipped))
             .first;
    if (!it->second.error.empty())
      core::log_error("shader '" + shader->name() + "' failed, drawing without it: " + it->second.error);
  }
  return it->second.id ? it->second : _program_for(nullptr, clipped);
}

GlCanvas::Program& GlCanvas::_built_in(ProgramKind kind, bool clipped) {
  if (!clipped) {
    switch (kind) {
      case ProgramKind::Flat: return _flat;
      case ProgramKind::Soft: return _soft;
      case ProgramKind::SoftDefault: return _soft_default;
      default: return _default;
    }
  }
  // Keyed apart from the shaders' ids, which count up from 1.
  const std::uint64_t key = ~std::uint64_t(0) - std::uint64_t(kind);
  auto it = _clipped_programs.find(key);
  if (it == _clipped_programs.end()) {
    const bool textured = kind == ProgramKind::Default || kind == ProgramKind::SoftDefault;
    it = _clipped_programs.emplace(key, _compile(textured ? "void fragment() {}\n" : "", "", kind, true)).first;
  }
  return it->second;
}

std::string GlCanvas::shader_error(const Shader& shader) {
  _program_for(&shader, false);
  return _programs[shader.id()].error;
}

std::uint32_t GlCanvas::_texture_name(Texture& t, bool mipmaps) {
  if (!t.has_image()) return t.gl_owner() == _id ? t.gl_name() : 0;  // a target of a closed context
  if (t.image_empty()) return 0;  // nothing to upload: draws as plain colour
  bool mine = t.gl_owner() == _id;
  std::uint32_t name = mine ? t.gl_name() : 0;
  bool have_mips = mine && t.gl_has_mipmaps();
  if (name == 0 || t.gl_revision() != t.revision()) {
    if (name == 0) _gl.GenTextures(1, &name);
    _gl.BindTexture(GL_TEXTURE_2D, name);
    const Image& img = t.image();
    if (t.gl_alpha_only()) {
      std::vector<std::uint8_t> alpha(std::size_t(img.width()) * std::size_t(img.height()));
      for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = img.data()[i * 4 + 3];
      _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, img.width(), img.height(), 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    } else {
      _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     img.data().data());
    }
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    have_mips = false;
  }
  if (mipmaps && !have_mips) {
    _gl.BindTexture(GL_TEXTURE_2D, name);
    _gl.GenerateMipmap(GL_TEXTURE_2D);
    have_mips = true;
  }
  t.set_gl_state(name, _id, t.revision(), have_mips);
  // The GL copy holds the pixels now: a texture that can read them again lets its own go.
  t.drop_pixels();
  if (!t.pixels_in_memory())
    g_readable[name] = {&t, _frame};
  else
    g_readable.erase(name);
  return name;
}

void GlCanvas::begin_frame(IntSize framebuffer, const Rect2& viewport, Vec2 canvas_size, std::optional<Color> clear,
                           Color bars) {
  ++_frame;
  _forget_outlines();
  if (_frame % 60 == 0) _let_go_of_undrawn_textures();
  std::erase_if(_kept, [](const auto& k) { return !k.second.used; });
  for (auto& [id, k] : _kept) k.used = false;
  _passes.clear();
  _stats = {};
  _mesh.clear();
  _batches.clear();
  _runs.clear();
  _runs_apart = false;
  reset_state();
  Pass p;
  p.framebuffer = framebuffer;
  p.viewport = viewport;
  p.canvas_size = canvas_size;
  _passes.push_back(p);
  _apply_pass(p);
  if (clear) {
    _gl.Disable(GL_SCISSOR_TEST);
    _gl.ClearColor(bars.r, bars.g, bars.b, bars.a);
    _gl.Clear(GL_COLOR_BUFFER_BIT);
    int vw = int(std::lround(viewport.size.x)), vh = int(std::lround(viewport.size.y));
    _gl.Enable(GL_SCISSOR_TEST);
    _gl.Scissor(int(std::lround(viewport.position.x)), framebuffer.h - int(std::lround(viewport.position.y)) - vh, vw, vh);
    _gl.ClearColor(clear->r, clear->g, clear->b, clear->a);
    _gl.Clear(GL_COLOR_BUFFER_BIT);
    _gl.Disable(GL_SCISSOR_TEST);
  }
}

void GlCanvas::end_frame() {
  flush();
  // The frame goes to the driver now. A window's swap hands it on by itself, but a swap that
  // shows nothing (the offscreen driver's pbuffer) does not, and a software rasterizer then
  // keeps binning frames that the next frame's clear throws away undrawn: their memory piles
  // up and the frame's cost is never paid, as a real window would pay it.
  _gl.Flush();
}

void GlCanvas::_let_go_of_undrawn_textures() {
  for (auto it = g_readable.begin(); it != g_readable.end();) {
    const auto [name, readable] = *it;
    if (readable.drawn + UNDRAWN_TEXTURE_FRAMES >= _frame) {
      ++it;
      continue;
    }
    Texture& t = *readable.texture;
    if (t.gl_owner() == _id && t.gl_name() == name && !t.pixels_in_memory()) {
      _gl.DeleteTextures(1, &name);
      t.set_gl_state(0, 0, 0, false);  // uploaded again, from its pixels read back, when next drawn
    }
    it = g_readable.erase(it);
  }
}

bool GlCanvas::draw_kept(const KeptDrawing& d) {
  // Only straight into the window, and only drawings that compose the same as one picture: the
  // plain blend, no material, no clips of their own.
  if (_passes.size() != 1 || !d.commands) return false;
  for (const DrawCommand& c : *d.commands)
    if (c.state.blend != BlendMode::Mix || c.state.material || c.state.clip || !c.state.clip_quads.empty()) return false;
  const Pass& pass = _passes.front();
  const Vec2 k = surface_scale();
  const Transform2D pixels = Transform2D::scaling(k) * d.transform;
  // Axis-aligned placements only: the picture is copied pixel for pixel.
  if (pixels.x.y != 0 || pixels.y.x != 0) return false;

  Kept& kept = _kept[d.id];
  kept.used = true;
  if (!kept.target || kept.revision != d.revision || !(kept.pixels == pixels) || !(kept.modulate == d.modulate) ||
      !(kept.framebuffer == pass.framebuffer)) {
    // The drawing's extent in viewport pixels, within the viewport, on whole pixels.
    Mesh mesh;
    std::vector<DrawCommand> placed;
    placed.reserve(d.commands->size());
    for (const DrawCommand& cached : *d.commands) {
      DrawCommand c = cached;
      c.state.transform = pixels * cached.state.transform;
      c.state.modulate = d.modulate * cached.state.modulate;
      tessellate(c, mesh);
      placed.push_back(std::move(c));
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vertex& v : mesh.vertices) {
      x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
      x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
    }
    x0 = std::max(std::floor(x0), 0.0f), y0 = std::max(std::floor(y0), 0.0f);
    x1 = std::min(std::ceil(x1), pass.viewport.size.x), y1 = std::min(std::ceil(y1), pass.viewport.size.y);
    kept.revision = d.revision;
    kept.pixels = pixels;
    kept.modulate = d.modulate;
    kept.framebuffer = pass.framebuffer;
    kept.origin = {x0, y0};
    if (x1 <= x0 || y1 <= y0) {
      kept.target.reset();
      return true;  // nothing of it shows
    }
    const int w = int(x1 - x0), h = int(y1 - y0);
    if (!kept.target || kept.target->size() != IntSize{w, h}) kept.target = create_target(w, h);
    begin_target(kept.target);
    const Transform2D shift = Transform2D::translation({-x0, -y0});
    for (DrawCommand& c : placed) {
      c.state.transform = shift * c.state.transform;
      c.state.clip.reset();
      submit(std::move(c));
    }
    end_target();
    ++_stats.pictures_made;
  }
  if (!kept.target) return true;
  // The picture holds colours already multiplied by their cover; drawn back unfiltered on the
  // pixels it was made for.
  save();
  set_transform(Transform2D{});
  set_modulate(Color::white());
  set_material(nullptr);
  set_blend_mode(BlendMode::PremultipliedAlpha);
  set_texture_filter(TextureFilter::Nearest);
  set_clip(d.clip);
  const IntSize size = kept.target->size();
  draw_texture_rect(kept.target->texture(),
                    Rect2{kept.origin.x / k.x, kept.origin.y / k.y, float(size.w) / k.x, float(size.h) / k.y});
  restore();
  return true;
}

namespace {

bool same_vertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Vertex& x, const Vertex& y) {
           return x.pos == y.pos && x.uv == y.uv && x.color == y.color;
         });
}

std::size_t picture_bytes(IntSize size) { return std::size_t(size.w) * std::size_t(size.h) * 4; }

}  // namespace

bool GlCanvas::_draw_outline_kept(const DrawCommand& c, const BatchKey& key, const Mesh& shape) {
  if (shape.vertices.empty() || shape.vertices.size() > 64) return false;
  const Pass& pass = _passes.front();
  // Canvas units -> window pixels (top row first), as the pass's viewport maps them.
  const float vx = float(std::lround(pass.viewport.position.x)), vy = float(std::lround(pass.viewport.position.y));
  const float vw = float(std::lround(pass.viewport.size.x)), vh = float(std::lround(pass.viewport.size.y));
  if (!(pass.canvas_size.x > 0) || !(pass.canvas_size.y > 0) || vw < 1 || vh < 1) return false;
  const float kx = vw / pass.canvas_size.x, ky = vh / pass.canvas_size.y;
  std::vector<Vertex> placed = shape.vertices;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vertex& v : placed) {
    v.pos = {vx + v.pos.x * kx, vy + v.pos.y * ky};
    x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
    x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
  }
  x0 = std::floor(x0), y0 = std::floor(y0), x1 = std::ceil(x1), y1 = std::ceil(y1);
  // Only drawings wholly inside the viewport: neither form is then cut at its edges.
  if (!(x0 >= vx && y0 >= vy && x1 <= vx + vw && y1 <= vy + vh)) return false;
  const IntSize size{int(x1 - x0), int(y1 - y0)};
  const std::size_t bytes = picture_bytes(size);
  if (size.w < 1 || size.h < 1 || bytes > _outline_budget / 4) return false;
  // The same place within the pixel grid: whole pixels off, subtracted exactly.
  for (Vertex& v : placed) v.pos = {v.pos.x - x0, v.pos.y - y0};

  const Material& material = *key.material;
  std::vector<KeptOutline>& list = _outlines[c.texture.get()];
  auto found = std::find_if(list.begin(), list.end(), [&](const KeptOutline& e) {
    return e.size == size && e.revision == c.texture->revision() && e.filter == key.filter &&
           e.shader == material.shader() && e.indices == shape.indices && same_vertices(e.vertices, placed) &&
           e.params == material.params() && e.picture.lock() == c.texture;
  });
  if (found == list.end()) {
    // Seen once: drawn live, and kept if it comes again. A full list lets its least recently
    // drawn go (never one drawn this frame, whose copy may wait in a batch).
    if (list.size() >= KEPT_OUTLINES_PER_PICTURE) {
      auto oldest = list.end();
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->used < _frame && (oldest == list.end() || it->used < oldest->used)) oldest = it;
      if (oldest == list.end()) return false;
      if (oldest->target) _outline_bytes -= picture_bytes(oldest->size);
      list.erase(oldest);
    }
    list.push_back({c.texture, c.texture->revision(), material.shader(), material.params(), key.filter,
                    std::move(placed), shape.indices, size, nullptr, _frame});
    return false;
  }
  KeptOutline& kept = *found;
  const bool earlier_frame = kept.used < _frame;
  kept.used = _frame;
  if (!kept.target) {
    if (!earlier_frame) return false;
    // Room for it: the least recently drawn pictures go (none drawn this frame).
    while (_outline_bytes + bytes > _outline_budget)
      if (!_drop_oldest_outline()) return false;
    kept.target = create_target(size.w, size.h);
    _outline_bytes += bytes;
    // The live drawing on the same place within the pixel grid, its colours stored unblended.
    // The picture keeps the window's bottom row first, so that the rasterizer sees the same
    // shape moved by whole pixels: a pixel whose centre lies on an edge falls on the same side.
    BatchKey bake = key;
    bake.clip.reset();
    bake.clip_quads.clear();
    Mesh mesh{kept.vertices, kept.indices};
    begin_target(kept.target, Color::transparent());
    Pass& pass_of_picture = _passes.back();
    pass_of_picture.unblended = true;
    pass_of_picture.flipped = false;
    _apply_pass(pass_of_picture);
    _add_shape(std::move(bake), mesh);
    end_target();
    ++_stats.outlines_baked;
  }
  // Copied texel for texel onto the pixels it was made for (its rows upside up), blended as the
  // live drawing is.
  DrawCommand copy;
  copy.kind = DrawKind::TextureRect;
  copy.state.blend = BlendMode::Mix;
  copy.state.filter = TextureFilter::Nearest;
  copy.state.clip = c.state.clip;
  copy.state.clip_quads = c.state.clip_quads;
  copy.texture = kept.target->texture();
  copy.rect = Rect2{(x0 - vx) / kx, (y0 - vy) / ky, float(size.w) / kx, float(size.h) / ky};
  copy.src = Rect2{0, float(size.h), float(size.w), -float(size.h)};
  --_stats.commands;  // the caller's command, drawn another way
  submit(std::move(copy));
  ++_stats.outlines_kept;
  return true;
}

void GlCanvas::_forget_outlines() {
  for (auto it = _outlines.begin(); it != _outlines.end();) {
    std::erase_if(it->second, [&](const KeptOutline& e) {
      const bool gone = e.picture.expired() || e.used + KEPT_OUTLINE_FRAMES < _frame;
      if (gone && e.target) _outline_bytes -= picture_bytes(e.size);
      return gone;
    });
    it = it->second.empty() ? _outlines.erase(it) : std::next(it);
  }
  // Within the budget (when it was lowered): the least recently drawn pictures go.
  while (_outline_bytes > _outline_budget && _drop_oldest_outline()) {
  }
}

bool GlCanvas::_drop_oldest_outline() {
  KeptOutline* oldest = nullptr;
  for (auto& [picture, entries] : _outlines)
    for (KeptOutline& e : entries)
      if (e.target && e.used < _frame && (!oldest || e.used < oldest->used)) oldest = &e;
  if (!oldest) return false;
  oldest->target.reset();
  _outline_bytes -= picture_bytes(oldest->size);
  return true;
}

std::size_t GlCanvas::kept_outlines() const {
  std::size_t n = 0;
  for (const auto& [picture, entries] : _outlines) n += entries.size();
  return n;
}

RenderTargetPtr GlCanvas::create_target(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  std::shared_ptr<RenderTarget> t(new RenderTarget());
  t->_owner = _id;
  t->_size = {width, height};
  GLuint tex = 0;
  _gl.GenTextures(1, &tex);
  _gl.BindTexture(GL_TEXTURE_2D, tex);
  _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  _gl.GenFramebuffers(1, &t->_fbo);
  _gl.BindFramebuffer(GL_FRAMEBUFFER, t->_fbo);
  _gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  if (_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    core::log_error("render target " + std::to_string(width) + "x" + std::to_string(height) + " is incomplete");
  t->_texture = Texture::gpu_only(width, height, tex, _id, "render target");
  if (!_passes.empty())
    _apply_pass(_passes.back());
  else
    _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

RenderTarget::~RenderTarget() {
  if (!g_live_gl || _owner != g_live_id) return;
  if (_fbo) g_live_gl->DeleteFramebuffers(1, &_fbo);
}

void GlCanvas::begin_target(const RenderTargetPtr& target, std::optional<Color> clear) {
  if (!target) return;
  if (target->_owner != _id) {
    core::log_error("render target belongs to another GL context; drawing stays on the current target");
    return;
  }
  flush();
  save();
  set_transform(Transform2D{});
  set_modulate(Color::white());
  set_material(nullptr);
  set_blend_mode(BlendMode::Mix);
  clear_clip();
  Pass p;
  p.fbo = target->_fbo;
  p.framebuffer = target->_size;
  p.viewport = Rect2{0, 0, float(target->_size.w), float(target->_size.h)};
  p.canvas_size = p.viewport.size;
  p.flipped = true;
  p.target = target;
  _passes.push_back(p);
  _apply_pass(p);
  if (clear) {
    _gl.Disable(GL_SCISSOR_TEST);
    _gl.ClearColor(clear->r, clear->g, clear->b, clear->a);
    _gl.Clear(GL_COLOR_BUFFER_BIT);
  }
}

void GlCanvas::end_target() {
  if (_passes.size() < 2) return;
  flush();
  _passes.pop_back();
  _apply_pass(_passes.back());
  restore();
}

Vec2 GlCanvas::surface_scale() const {
  if (_passes.empty()) return {1, 1};
  const Pass& p = _passes.back();
  if (!(p.canvas_size.x > 0) || !(p.canvas_size.y > 0)) return {1, 1};
  return {p.viewport.size.x / p.canvas_size.x, p.viewport.size.y / p.canvas_size.y};
}

void GlCanvas::_apply_pass(const Pass& p) {
  _gl.BindFramebuffer(GL_FRAMEBUFFER, p.fbo);
  int vx = int(std::lround(p.viewport.position.x)), vw = int(std::lround(p.viewport.size.x));
  int vh = int(std::lround(p.viewport.size.y));
  int vy = p.flipped ? int(std::lround(p.viewport.position.y))
                     : p.framebuffer.h - int(std::lround(p.viewport.position.y)) - vh;
  _gl.Viewport(vx, vy, vw, vh);
}

void GlCanvas::submit(DrawCommand&& c) {
  if (_passes.empty()) return;
  ++_stats.commands;
  BatchKey key;
  key.blend = c.state.blend;
  key.filter = c.state.filter;
  key.material = c.state.material.get();
  key.material_ref = c.state.material;
  key.clip = c.state.clip;
  key.clip_quads = c.state.clip_quads;
  if (c.texture) {
    // Render targets change every frame and carry no mipmaps: they sample linearly.
    if (key.filter == TextureFilter::LinearMipmaps && !c.texture->has_image()) key.filter = TextureFilter::Linear;
    // A texture drawn earlier in the pass and changed since is drawn out first: the batches
    // waiting for it were made for its old picture.
    Texture& t = *c.texture;
    if (!_batches.empty() && t.has_image() && t.gl_owner() == _id && t.gl_name() != 0 && t.gl_revision() != t.revision())
      flush();
    key.texture = _texture_name(t, key.filter == TextureFilter::LinearMipmaps);
    key.tex_w = std::uint32_t(std::max(c.texture->width(), 1));
    key.tex_h = std::uint32_t(std::max(c.texture->height(), 1));
  }
  if (key.clip && !key.clip->has_area()) return;  // clipped away entirely
  _shape.clear();
  // Under premultiplied blending a textured batch fades a flat shape by its vertices' alpha
  // alone (see FRAGMENT_MAIN), which would miss a soft rim's cover: such strokes keep their bands.
  bool soft = false;
  if (_soft_strokes && !key.texture && !key.material && key.blend != BlendMode::PremultipliedAlpha)
    soft = tessellate_soft_edge(c, _shape);
  else
    tessellate(c, _shape);
  if (key.material && key.texture && key.blend == BlendMode::Mix && _passes.size() == 1 && c.texture->has_image() &&
      (key.material->shader() == Shader::outline() || key.material->shader() == banded_outline_shader()) &&
      _draw_outline_kept(c, key, _shape))
    return;
  _add_shape(std::move(key), _shape, soft);
}

void GlCanvas::_add_shape(BatchKey&& key, Mesh& shape, bool soft) {
  if (!key.material) _drop_clear_triangles(shape);
  // Where a triangle lands is known here unless a material's vertex code moves it.
  if (_drop_unlit && !(key.material && key.material->shader() && !key.material->shader()->vertex_code().empty()))
    _drop_unlit_triangles(shape);
  clip_to_view(shape, _passes.back().canvas_size);
  if (shape.indices.empty()) return;
  // A shape lying wholly inside its clip goes without it, and so joins its unclipped neighbours.
  if (key.clip && _clip_keeps_all(shape, *key.clip)) key.clip.reset();
  const Vec2 k = surface_scale();
  const bool flat = !key.texture && !key.material;
  const float pixels = flat ? covered_area(shape) * k.x * k.y : 0.0f;
  // A soft stroke's rim is faded by its program, whatever its vertices' alpha.
  const bool all_opaque = flat && !soft && key.blend == BlendMode::Mix &&
                          std::all_of(shape.vertices.begin(), shape.vertices.end(),
                                      [](const Vertex& v) { return v.color.a >= 1.0f; });
  // Whether the shape joins `b`, and the batch kind it asks for.
  // A flat, plain-blended shape whose every vertex is opaque goes into a batch of its own kind:
  // such a batch is drawn without blending, which spares a software rasterizer the read of every
  // pixel it covers (and lets it drop what an opaque tile hides). A small one joins a blended
  // batch as it is: a draw call of its own would cost more than the blending it spares.
  // Small flat shapes and the textured shapes of the default program share one batch: the flat
  // vertices carry a texture coordinate the program reads as "no texture". Large flat areas keep
  // the flat program, which skips the texture fetch for each of their pixels.
  auto opaque_with = [&](const Batch* b) {
    return all_opaque && ((b && key.same(b->key) && b->opaque) || pixels >= OPAQUE_BATCH_MIN_PIXELS);
  };
  auto joins = [&](const Batch& b) {
    const bool opaque = opaque_with(&b);
    if (key.same(b.key) && opaque == b.opaque) return true;
    if (b.opaque || opaque || key.material || b.key.material || key.blend != b.key.blend || key.clip != b.key.clip ||
        key.clip_quads != b.key.clip_quads)
      return false;
    if (flat) return !b.flat && pixels < OPAQUE_BATCH_MIN_PIXELS;
    if (b.flat) return b.flat_pixels < OPAQUE_BATCH_MIN_PIXELS;
    return b.key.texture == key.texture && b.key.filter == key.filter;
  };
  Rect2 bounds{shape.vertices.front().pos, {}};
  for (const Vertex& v : shape.vertices) bounds = bounds.expand_to(v.pos);
  // Pixels are lit where their centres fall inside a triangle: a pixel's margin all round keeps
  // shapes that merely touch apart.
  const Vec2 pixel{1 / k.x, 1 / k.y};
  const Rect2 reach{bounds.position - pixel, bounds.size + pixel * 2.0f};
  // The batch it joins: the last, or an earlier one when every batch after that one lies clear
  // of it (drawn before them, it then shows the same). A material's shape stays in order.
  std::size_t target = _batches.size();
  for (std::size_t i = _batches.size(); i-- > 0 && _batches.size() - i <= LOOK_BACK;) {
    const Batch& b = _batches[i];
    if (joins(b)) {
      target = i;
      break;
    }
    if (key.material || b.anywhere || b.bounds.intersects(reach)) break;
  }
  Batch* open = nullptr;
  if (target == _batches.size()) {
    _batches.push_back({});
    open = &_batches.back();
    open->key = std::move(key);
    open->opaque = opaque_with(nullptr);
    open->flat = flat;
    open->first = _mesh.indices.size();
    open->bounds = bounds;
  } else {
    open = &_batches[target];
    // A flat batch taking the texture: flush() marks its flat runs untextured.
    if (open->flat && !flat) {
      open->key = std::move(key);
      open->flat = false;
    }
    open->bounds = open->bounds.merge(bounds);
    if (target + 1 != _batches.size()) _runs_apart = true;
  }
  open->anywhere = open->anywhere || open->key.material != nullptr;
  open->soft = open->soft || soft;
  open->flat_pixels += pixels;
  const auto base = std::uint32_t(_mesh.vertices.size());
  const auto first = std::uint32_t(_mesh.indices.size());
  _mesh.vertices.insert(_mesh.vertices.end(), shape.vertices.begin(), shape.vertices.end());
  for (std::uint32_t i : shape.indices) _mesh.indices.push_back(base + i);
  const auto count = std::uint32_t(shape.indices.size()), vertices = std::uint32_t(shape.vertices.size());
  Run* last = _runs.empty() ? nullptr : &_runs.back();
  if (last && last->batch == target && last->flat == flat && last->soft == soft && last->first + last->count == first)
    last->count += count, last->vertices += vertices;
  else
    _runs.push_back({std::uint32_t(target), first, count, base, vertices, flat, soft});
  open->count += count;
  open->vertices += int(vertices);
  if (_mesh.vertices.size() > (1u << 20)) flush();
}

bool GlCanvas::_clip_keeps_all(const Mesh& mesh, const Rect2& clip) const {
  // The scissor keeps the pixels whose centres lie inside the clip's rounded edges; a triangle
  // covers only pixels whose centres lie inside its bounds.
  const Pass& pass = _passes.back();
  const float kx = pass.viewport.size.x / pass.canvas_size.x, ky = pass.viewport.size.y / pass.canvas_size.y;
  const float cx0 = float(std::lround(pass.viewport.position.x + clip.position.x * kx));
  const float cy0 = float(std::lround(pass.viewport.position.y + clip.position.y * ky));
  const float cx1 = float(std::lround(pass.viewport.position.x + clip.end().x * kx));
  const float cy1 = float(std::lround(pass.viewport.position.y + clip.end().y * ky));
  for (const Vertex& v : mesh.vertices) {
    const float x = pass.viewport.position.x + v.pos.x * kx, y = pass.viewport.position.y + v.pos.y * ky;
    if (!(x >= cx0 && x <= cx1 && y >= cy0 && y <= cy1)) return false;
  }
  return true;
}

// Without a material every fragment's alpha is its texel's times the vertex colour's, and a
// fragment of alpha 0 leaves the target as it was under each blend mode (Mix and Add scale the
// source by its alpha; the premultiplied and multiply paths scale the colour by it first). A
// triangle whose three vertices are clear is therefore invisible and is not drawn: a faded-out
// shade or a clear gradient band costs a software rasterizer nothing.
namespace {

// Leaves out of `mesh` the triangles `drop(a, b, c)` (their vertices) picks, keeping the order of
// the rest; answers how many went.
template <class Drop>
int drop_triangles(Mesh& mesh, Drop&& drop) {
  auto& idx = mesh.indices;
  const auto& v = mesh.vertices;
  std::size_t kept = 0;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    if (drop(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]])) continue;
    if (kept != i) {
      idx[kept] = idx[i];
      idx[kept + 1] = idx[i + 1];
      idx[kept + 2] = idx[i + 2];
    }
    kept += 3;
  }
  const int dropped = int((idx.size() - kept) / 3);
  idx.resize(kept);
  return dropped;
}

}  // namespace

void GlCanvas::_drop_clear_triangles(Mesh& mesh) {
  _stats.clear_triangles += drop_triangles(mesh, [](const Vertex& a, const Vertex& b, const Vertex& c) {
    return a.color.a <= 0.0f && b.color.a <= 0.0f && c.color.a <= 0.0f;
  });
}

namespace {

// Whether the triangle a, b, c (target pixels) holds no pixel centre, by a margin wider than the
// rasterizer's rounding of its corners: the rasterizer lights only pixels whose centres lie
// inside a triangle, so such a triangle lights none. Triangles reaching over more than a few
// centres are taken to light some, untested.
bool lights_no_pixel(Vec2 a, Vec2 b, Vec2 c) {
  constexpr float MARGIN = 1.0f / 32;
  const float x0 = std::min({a.x, b.x, c.x}) - MARGIN, x1 = std::max({a.x, b.x, c.x}) + MARGIN;
  const float y0 = std::min({a.y, b.y, c.y}) - MARGIN, y1 = std::max({a.y, b.y, c.y}) + MARGIN;
  if (!(x1 - x0 < 4 && y1 - y0 < 4)) return false;  // also when a corner is not a number
  const float i0 = std::ceil(x0 - 0.5f), i1 = std::floor(x1 - 0.5f);
  const float j0 = std::ceil(y0 - 0.5f), j1 = std::floor(y1 - 0.5f);
  if (i1 < i0 || j1 < j0) return true;
  // Each edge as a line n . p + d, positive inside, scaled to pixels; a point is surely
  // outside when it lies beyond an edge by more than the margin. A corner's own edge of no
  // length rules out nothing.
  const float side = (b - a).cross(c - a) >= 0 ? 1.0f : -1.0f;
  const Vec2 corner[3] = {a, b, c};
  Vec2 normal[3];
  float offset[3];
  for (int e = 0; e < 3; ++e) {
    const Vec2 from = corner[e], edge = corner[(e + 1) % 3] - from;
    const float length = edge.length();
    normal[e] = length > 0 ? Vec2{-edge.y, edge.x} * (side / length) : Vec2{};
    offset[e] = -normal[e].dot(from) + MARGIN;
  }
  for (float j = j0; j <= j1; ++j)
    for (float i = i0; i <= i1; ++i) {
      const Vec2 p{i + 0.5f, j + 0.5f};
      if (normal[0].dot(p) + offset[0] >= 0 && normal[1].dot(p) + offset[1] >= 0 && normal[2].dot(p) + offset[2] >= 0)
        return false;
    }
  return true;
}

}  // namespace

void GlCanvas::_drop_unlit_triangles(Mesh& mesh) {
  const Pass& pass = _passes.back();
  if (!(pass.canvas_size.x > 0) || !(pass.canvas_size.y > 0)) return;
  // The viewport's corners and size are whole pixels, so pixel centres lie at half units of
  // the target scaled by `k`, whichever way up the target is.
  const Vec2 k{float(std::lround(pass.viewport.size.x)) / pass.canvas_size.x,
               float(std::lround(pass.viewport.size.y)) / pass.canvas_size.y};
  _stats.unlit_triangles += drop_triangles(mesh, [k](const Vertex& a, const Vertex& b, const Vertex& c) {
    return lights_no_pixel(a.pos * k, b.pos * k, c.pos * k);
  });
}

void GlCanvas::flush() {
  if (!_batches.empty() && !_passes.empty()) {
    // Flat shapes in a textured batch read as untextured, soft strokes there carrying their cross
    // position moved below -1; the other shapes of a flat batch of soft strokes read as wholly
    // covered.
    for (const Run& r : _runs) {
      const Batch& b = _batches[r.batch];
      Vertex* v = _mesh.vertices.data() + r.first_vertex;
      if (r.soft && !b.flat) {
        for (std::uint32_t i = 0; i < r.vertices; ++i) v[i].uv.x += FLAT_IN_TEXTURED;
      } else if (r.flat && !r.soft && (!b.flat || b.soft)) {
        const Vec2 uv = b.flat ? Vec2{0, 1} : Vec2{FLAT_IN_TEXTURED, 1};
        for (std::uint32_t i = 0; i < r.vertices; ++i) v[i].uv = uv;
      }
    }
    const std::vector<std::uint32_t>* indices = &_mesh.indices;
    if (_runs_apart) {
      // Each batch's runs together, in the order they came.
      std::size_t at = 0;
      for (Batch& b : _batches) b.first = std::exchange(at, at + b.count);
      _order.resize(_mesh.indices.size());
      std::vector<std::size_t> next(_batches.size());
      for (std::size_t i = 0; i < _batches.size(); ++i) next[i] = _batches[i].first;
      for (const Run& r : _runs) {
        std::copy_n(_mesh.indices.begin() + r.first, r.count, _order.begin() + std::ptrdiff_t(next[r.batch]));
        next[r.batch] += r.count;
      }
      indices = &_order;
    }
    // The whole pass in one upload of each buffer, then its batches in order.
    _gl.BindVertexArray(_vao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    _gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(_mesh.vertices.size() * sizeof(Vertex)), _mesh.vertices.data(),
                   GL_STREAM_DRAW);
    _gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices->size() * sizeof(std::uint32_t)), indices->data(),
                   GL_STREAM_DRAW);
    _stats.uploads += 2;
    DrawState state;
    for (const Batch& b : _batches) _draw_batch(b, state);
  }
  _batches.clear();
  _runs.clear();
  _runs_apart = false;
  _mesh.clear();
}

void GlCanvas::_uniform(Program& prog, const char* name, int n, float a, float b, float c, float d) {
  const int loc = prog.uniform(_gl, name);
  if (loc < 0) return;
  const std::array<float, 4> v{a, b, c, d};
  auto [it, fresh] = prog.values.try_emplace(loc, v);
  if (!fresh && it->second == v) return;
  it->second = v;
  switch (n) {
    case 1: _gl.Uniform1f(loc, a); break;
    case 2: _gl.Uniform2f(loc, a, b); break;
    case 3: _gl.Uniform3f(loc, a, b, c); break;
    default: _gl.Uniform4f(loc, a, b, c, d); break;
  }
}

void GlCanvas::_draw_batch(const Batch& batch, DrawState& state) {
  const Pass& pass = _passes.back();
  const BatchKey& key = batch.key;
  const bool clipped = !key.clip_quads.empty();
  Program& prog = batch.flat     ? _built_in(batch.soft ? ProgramKind::Soft : ProgramKind::Flat, clipped)
                  : key.material ? _program_for(key.material->shader().get(), clipped)
                  : batch.soft   ? _built_in(ProgramKind::SoftDefault, clipped)
                                 : _program_for(nullptr, clipped);
  if (state.program != std::int64_t(prog.id)) {
    _gl.UseProgram(prog.id);
    state.program = prog.id;
    ++_stats.program_switches;
  }
  if (clipped) _set_clip_edges(prog, key.clip_quads);
  _uniform(prog, "u_canvas_size", 2, pass.canvas_size.x, pass.canvas_size.y);
  _uniform(prog, "u_flip", 1, pass.flipped ? -1.0f : 1.0f);
  _uniform(prog, "TIME", 1, _time);
  _uniform(prog, "TEXTURE_PIXEL_SIZE", 2, 1.0f / float(key.tex_w), 1.0f / float(key.tex_h));
  _uniform(prog, "SCREEN_PIXEL_SIZE", 2, 1.0f / pass.canvas_size.x, 1.0f / pass.canvas_size.y);
  _uniform(prog, "u_premultiply", 1,
           key.blend == BlendMode::Multiply ? 1.0f : (key.blend == BlendMode::PremultipliedAlpha ? 2.0f : 0.0f));

  if (!batch.flat) {
    const std::uint32_t texture = key.texture ? key.texture : _white;
    if (state.texture != std::int64_t(texture)) {
      _gl.ActiveTexture(GL_TEXTURE0);
      _gl.BindTexture(GL_TEXTURE_2D, texture);
      state.texture = texture;
      ++_stats.texture_binds;
    }
    if (state.sampler != std::int64_t(key.filter)) {
      _gl.BindSampler(0, _samplers[int(key.filter)]);
      state.sampler = std::int64_t(key.filter);
    }
  }

  if (key.material) {
    int unit = 1;
    const int texture_loc = prog.uniform(_gl, "TEXTURE");
    if (texture_loc >= 0) _gl.Uniform1i(texture_loc, 0);
    // Shader defaults first, then what the material sets.
    std::map<std::string, const ShaderParam*> values;
    if (key.material->shader())
      for (const auto& [name, value] : key.material->shader()->defaults()) values[name] = &value;
    for (const auto& [name, value] : key.material->params()) values[name] = &value;
    for (const auto& [name, value_ptr] : values) {
      const ShaderParam& value = *value_ptr;
      int loc = prog.uniform(_gl, name);
      if (loc < 0) continue;
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) _gl.Uniform1f(loc, v);
            else if constexpr (std::is_same_v<T, Vec2>) _gl.Uniform2f(loc, v.x, v.y);
            else if constexpr (std::is_same_v<T, Vec3>) _gl.Uniform3f(loc, v.x, v.y, v.z);
            else if constexpr (std::is_same_v<T, Vec4>) _gl.Uniform4f(loc, v.x, v.y, v.z, v.w);
            else if constexpr (std::is_same_v<T, Color>) _gl.Uniform4f(loc, v.r, v.g, v.b, v.a);
            else if constexpr (std::is_same_v<T, TexturePtr>) {
              if (!v) return;
              _gl.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
              _gl.BindTexture(GL_TEXTURE_2D, _texture_name(*v, false));
              _gl.BindSampler(GLuint(unit), _samplers[1]);
              _gl.Uniform1i(loc, unit);
              ++unit;
            }
          },
          value);
    }
    _gl.ActiveTexture(GL_TEXTURE0);
    // The material's uniforms are set on every batch of it, outside the kept values.
    prog.values.clear();
  }

  // A flat batch whose every vertex is opaque blends to its own colour.
  // A kept outline being made takes the shader's colours as they are, to be blended when copied.
  const int blend_on = (batch.opaque && !clipped) || pass.unblended ? 0 : 1;
  if (state.blend_on != blend_on) {
    if (blend_on) _gl.Enable(GL_BLEND);
    else _gl.Disable(GL_BLEND);
    state.blend_on = blend_on;
  }
  if (blend_on && state.blend_mode != std::int64_t(key.blend)) {
    _gl.BlendEquation(GL_FUNC_ADD);
    switch (key.blend) {
      case BlendMode::Mix: _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
      case BlendMode::Add: _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE); break;
      case BlendMode::Multiply: _gl.BlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE); break;
      case BlendMode::PremultipliedAlpha:
        _gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
    state.blend_mode = std::int64_t(key.blend);
  }

  if (key.clip) {
    // Canvas units -> framebuffer pixels.
    float kx = pass.viewport.size.x / pass.canvas_size.x, ky = pass.viewport.size.y / pass.canvas_size.y;
    float x0 = pass.viewport.position.x + key.clip->position.x * kx;
    float y0 = pass.viewport.position.y + key.clip->position.y * ky;
    float x1 = pass.viewport.position.x + key.clip->end().x * kx;
    float y1 = pass.viewport.position.y + key.clip->end().y * ky;
    int ix0 = int(std::lround(x0)), iy0 = int(std::lround(y0)), ix1 = int(std::lround(x1)), iy1 = int(std::lround(y1));
    int sy = pass.flipped ? iy0 : pass.framebuffer.h - iy1;
    const std::array<int, 4> box{ix0, sy, std::max(ix1 - ix0, 0), std::max(iy1 - iy0, 0)};
    if (state.scissor_on != 1) _gl.Enable(GL_SCISSOR_TEST);
    if (state.scissor != box) _gl.Scissor(box[0], box[1], box[2], box[3]);
    state.scissor_on = 1;
    state.scissor = box;
  } else if (state.scissor_on != 0) {
    _gl.Disable(GL_SCISSOR_TEST);
    state.scissor_on = 0;
  }

  _gl.DrawElements(GL_TRIANGLES, GLsizei(batch.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(batch.first * sizeof(std::uint32_t)));
  ++_stats.draw_calls;
  _stats.vertices += batch.vertices;
  _stats.triangles += int(batch.count / 3);
  if (batch.flat) _stats.flat_triangles += int(batch.count / 3);
  if (batch.soft) _stats.soft_triangles += int(batch.count / 3);
}

void GlCanvas::_set_clip_edges(Program& prog, const std::vector<ClipQuad>& quads) {
  const Pass& pass = _passes.back();
  const float kx = pass.viewport.size.x / pass.canvas_size.x, ky = pass.viewport.size.y / pass.canvas_size.y;
  // Canvas units -> the pixels gl_FragCoord counts: from the bottom row up in the window, from the
  // top row down in render targets (which keep the top row first).
  auto to_frag = [&](Vec2 p) {
    const float x = pass.viewport.position.x + p.x * kx, y = pass.viewport.position.y + p.y * ky;
    return Vec2{x, pass.flipped ? y : float(pass.framebuffer.h) - y};
  };
  std::vector<float> edges;
  for (const ClipQuad& q : quads) {
    if (edges.size() / 3 + 4 > std::size_t(MAX_CLIP_EDGES)) break;  // deeper nesting keeps the outer clips
    Vec2 f[4];
    for (int i = 0; i < 4; ++i) f[i] = to_frag(q[size_t(i)]);
    float area = 0;
    for (int i = 0; i < 4; ++i) area += f[i].cross(f[(i + 1) % 4]);
    const float side = area >= 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
      const Vec2 a = f[i], b = f[(i + 1) % 4];
      // Inside is where (b - a) x (p - a) has the quad's own winding.
      const float ea = -(b.y - a.y) * side, eb = (b.x - a.x) * side;
      edges.insert(edges.end(), {ea, eb, -(ea * a.x + eb * a.y)});
    }
  }
  _gl.Uniform3fv(prog.uniform(_gl, "u_clip_edges"), GLsizei(edges.size() / 3), edges.data());
  _gl.Uniform1i(prog.uniform(_gl, "u_clip_edge_count"), GLint(edges.size() / 3));
}

Image GlCanvas::read_pixels() const {
  const_cast<GlCanvas*>(this)->flush();
  if (_passes.empty()) return {};
  const Pass& p = _passes.back();
  Image img(p.framebuffer.w, p.framebuffer.h);
  if (img.empty()) return img;
  _gl.BindFramebuffer(GL_FRAMEBUFFER, p.fbo);
  _gl.ReadPixels(0, 0, p.framebuffer.w, p.framebuffer.h, GL_RGBA, GL_UNSIGNED_BYTE, img.data().data());
  // The window's rows come bottom-up; render targets already hold the top row first.
  return p.flipped ? img : img.flipped_y();
}

bool GlCanvas::screenshot_png(const std::string& path) { return read_pixels().save_png(path); }

}  // namespace torlune::render
