// A linked GLSL program from a vertex and a fragment source, each written without a version line:
// ShaderPrefix() comes first (GLSL 3.30 core, or GLSL ES 3.00 with its precisions).
//
// Depends on OpenGL.
#pragma once
#include <string>

namespace fc {

const char* ShaderPrefix();

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // False, with the compiler's or linker's message, when the sources do not build.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const;
  int Uniform(const char* name) const;  // -1 when the program has no such uniform
  void Release();

 private:
  unsigned program_ = 0;
};

}  // namespace fc
