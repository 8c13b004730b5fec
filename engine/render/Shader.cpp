#include "engine/render/Shader.h"

#include "engine/render/GL.h"

namespace fc {

namespace {
// The lines every shader starts with. The sources keep to what GLSL 3.30 and GLSL ES 3.00
// share (explicit float literals, attribute locations, one output), so a build for OpenGL ES or
// WebGL 2 (FARECITY_GLES) changes only this, with the precision statements ES asks for.
#ifdef FARECITY_GLES
constexpr const char* kPrefix = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kPrefix = "#version 330 core\n";
#endif

GLuint Compile(GLenum kind, const char* source, std::string* error) {
  GLuint s = gl::CreateShader(kind);
  const char* parts[] = {kPrefix, source};
  gl::ShaderSource(s, 2, parts, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Shader::~Shader() { Release(); }

void Shader::Release() {
  // Without a program no OpenGL call is made, so the destructor may follow an earlier Release even
  // when the context has gone.
  if (program_ && gl::DeleteProgram) gl::DeleteProgram(program_);
  program_ = 0;
}

bool Shader::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
  // The old program goes first, so a failed rebuild does not leave the previous one in use.
  Release();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    gl::DeleteShader(vs);
    return false;
  }
  program_ = gl::CreateProgram();
  gl::AttachShader(program_, vs);
  gl::AttachShader(program_, fs);
  gl::LinkProgram(program_);
  // OpenGL keeps an attached shader until its program is deleted, so both can be given up here,
  // whether or not the link worked.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetProgramInfoLog(program_, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link: ") + log;
    Release();
    return false;
  }
  return true;
}

void Shader::Use() const { gl::UseProgram(program_); }
// Locations belong to one linked program; look them up again after each Build.
int Shader::Uniform(const char* name) const { return gl::GetUniformLocation(program_, name); }

}  // namespace fc
