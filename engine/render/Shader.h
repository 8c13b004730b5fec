// A linked program from a vertex and a fragment source, each given without its #version line:
// Shader.cpp puts the one prefix every shader shares in front.
//
// Depends on OpenGL.
#pragma once
#include <string>

namespace fc {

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
