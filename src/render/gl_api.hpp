/*
 * Keeps one list of OpenGL functions and turns it into a table of function pointers, so drawing
 * code can call GL through a GlApi object instead of linking to each function. The list is a macro
 * that takes another macro: GlApi expands it to declare the pointers, and GlApi::load expands it
 * again to look them up, so the two cannot drift apart. The table is ready for use only after load
 * has returned true. The GL header supplies the pointer types named in the list.
 */
#pragma once
// OpenGL 3.3 core / GLES 3.0 entry points, loaded through SDL_GL_GetProcAddress once a context
// is current. Only the subset both profiles share is used.
#include <GL/glcorearb.h>

#include <string>

namespace torlune::render {

// To add a function, add one line with its pointer type and its name without the gl prefix, which
// load puts back. Type and name must belong together: load casts the address it finds to the given
// type, and the compiler cannot notice a mismatch. Each entry is a requirement, so a function that
// only one of the two profiles has can make load fail on the other. Every line but the last ends
// in a backslash with nothing after it, and a line comment inside the list would swallow the
// entries that follow.
#define TORLUNE_GL_FUNCTIONS(X)                                                             \
  X(PFNGLGETSTRINGPROC, GetString)                                                          \
  X(PFNGLGETERRORPROC, GetError)                                                            \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                      \
  X(PFNGLENABLEPROC, Enable)                                                                \
  X(PFNGLDISABLEPROC, Disable)                                                              \
  X(PFNGLVIEWPORTPROC, Viewport)                                                            \
  X(PFNGLSCISSORPROC, Scissor)                                                              \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                                        \
  X(PFNGLCLEARPROC, Clear)                                                                  \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                          \
  X(PFNGLBLENDEQUATIONPROC, BlendEquation)                                                  \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                      \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                                        \
  X(PFNGLFLUSHPROC, Flush)                                                                  \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                                        \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                  \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                                        \
  X(PFNGLBUFFERDATAPROC, BufferData)                                                        \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                  \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                              \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                        \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                              \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                      \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                              \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                    \
  X(PFNGLCREATESHADERPROC, CreateShader)                                                    \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                                    \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                    \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                                  \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                      \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                            \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                  \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                  \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                                    \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                        \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                      \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                    \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                          \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                                        \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                        \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                                          \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                                          \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                                          \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                                          \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                                        \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                                          \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                                      \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                                      \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                  \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                        \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                  \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                \
  X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                      \
  X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                \
  X(PFNGLBINDSAMPLERPROC, BindSampler)                                                      \
  X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                          \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                              \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                        \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                              \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                    \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                            \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                      \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                            \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                      \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                              \
  X(PFNGLSTENCILFUNCPROC, StencilFunc)                                                      \
  X(PFNGLSTENCILOPPROC, StencilOp)                                                          \
  X(PFNGLSTENCILMASKPROC, StencilMask)                                                      \
  X(PFNGLCLEARSTENCILPROC, ClearStencil)                                                    \
  X(PFNGLCOLORMASKPROC, ColorMask)

// Calls go through an instance, as in gl.Clear(mask). The table owns neither the context nor
// anything made through it, and copying it just copies the pointers. On some platforms, Windows
// among them, the addresses belong to the context they were loaded from, so a new context calls
// for a new load. A failed load leaves the table half done: entries before the missing one are
// set, the missing one is null, and later ones keep the value they had.
struct GlApi {
// The entry for Flush becomes a member PFNGLFLUSHPROC Flush that starts as null, so a table that
// was not loaded holds no stray addresses. The members leave out the gl prefix, which keeps them
// apart from the GL header's own function names.
#define TORLUNE_GL_MEMBER(type, name) type name = nullptr;
  // No semicolon follows, because each expanded entry brings its own. The members come out in list
  // order, which is also the order of the lookups, so the error from load names the earliest
  // missing entry in the list.
  TORLUNE_GL_FUNCTIONS(TORLUNE_GL_MEMBER)
#undef TORLUNE_GL_MEMBER

  bool gles = false;  // the context is OpenGL ES (shaders get the ES version line)

  // Loads every entry point from the current context; false (and `error`) when one is missing.
  bool load(bool is_gles, std::string* error);
};

}  // namespace torlune::render
