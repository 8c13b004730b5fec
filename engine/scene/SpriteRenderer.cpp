/*
 * Registers the sprite's colour as a field bound by name.
 */
#include "engine/scene/SpriteRenderer.h"

namespace fc {

void SpriteRenderer::Bind(ClassBuilder<SpriteRenderer>& c) { c.field("color", &SpriteRenderer::color); }

}  // namespace fc
