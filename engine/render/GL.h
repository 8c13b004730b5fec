// The OpenGL 3.3 core functions the renderer uses, loaded once a context is current through
// SDL_GL_GetProcAddress. They live in fc::gl (gl::Clear for glClear), so nothing clashes with the
// system's GL functions. Every one of them is in OpenGL ES 3.0 (WebGL 2) too: FARECITY_GLES
// builds against that header instead.
//
// Depends on SDL2, OpenGL.
#pragma once
#ifdef FARECITY_GLES
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

#include <string>

// Names each OpenGL entry point once, as a pair of pointer type and name without the gl prefix,
// and leaves what to make of a pair to the macro passed as X. Below, the list becomes a set of
// function pointer variables in fc::gl, so a call such as gl::Clear(mask) goes through a pointer
// that Load has to fill first. Load needs a current context, so the order is context, Load, then
// drawing. An added function needs only its line here to be declared below; every line but the
// last ends in a backslash with nothing after it.
#define FC_GL_FUNCTIONS(X)                                                \
  X(PFNGLCLEARPROC, Clear)                                                \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                      \
  X(PFNGLVIEWPORTPROC, Viewport)                                          \
  X(PFNGLENABLEPROC, Enable)                                              \
  X(PFNGLDISABLEPROC, Disable)                                            \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                        \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                        \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                        \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                            \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                            \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                      \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                      \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                      \
  X(PFNGLBUFFERDATAPROC, BufferData)                                      \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                    \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)            \
  X(PFNGLCREATESHADERPROC, CreateShader)                                  \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                  \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                    \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                          \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                  \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                  \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                    \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                  \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                        \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                      \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                      \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                          \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                          \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                        \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                        \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                        \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                        \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                        \
  X(PFNGLCULLFACEPROC, CullFace)                                          \
  X(PFNGLFRONTFACEPROC, FrontFace)                                        \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                      \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                    \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                    \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                      \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                  \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                              \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                    \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                      \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                      \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                            \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                            \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                      \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)            \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)              \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                          \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                          \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                    \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                    \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                    \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

namespace fc::gl {

// Turns one pair into a declaration: X(PFNGLCLEARPROC, Clear) becomes `extern PFNGLCLEARPROC
// Clear;`. The PFNGL...PROC types come from the GL header included above and carry the signature
// and calling convention, so the compiler checks arguments as it would for the plain function.
// With extern this only declares, so several sources may include the header, but each pointer
// needs exactly one definition in the program, with the same type and in this namespace. A name
// used here must have its type in both headers, the desktop one and the one FARECITY_GLES selects.
#define FC_GL_DECLARE(type, name) extern type name;
// The expansion stands inside fc::gl, which keeps Clear, Enable and the rest apart from other
// names. A null pointer means not loaded: Painter::Release and Painter::FreeTexture test
// gl::DeleteBuffers and gl::DeleteTextures before calling, so they do nothing to GL where it was
// never set up. The painter's other calls make no such test and rely on Load having succeeded. The
// helper macro is undefined straight after, as macros ignore namespaces and would otherwise reach
// whatever includes this header.
FC_GL_FUNCTIONS(FC_GL_DECLARE)
#undef FC_GL_DECLARE

// Loads every function of the list from the current context. False, naming the first one
// missing, if the context lacks any.
bool Load(std::string* error);

}  // namespace fc::gl
