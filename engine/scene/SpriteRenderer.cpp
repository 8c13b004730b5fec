#include "engine/scene/SpriteRenderer.h"

namespace fc {

FC_REGISTER(SpriteRenderer)
void SpriteRenderer::Bind(ClassBuilder<SpriteRenderer>& c) { c.field("color", &SpriteRenderer::color); }

}  // namespace fc
