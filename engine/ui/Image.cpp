/*
 * Binds the fields by name, with no check on their values.
 */
#include "engine/ui/Image.h"

namespace fc {

void Image::Bind(ClassBuilder<Image>& c) {
  c.field("fillAmount", &Image::fillAmount).field("sprite", &Image::sprite).field("color", &Image::color);
}

}  // namespace fc
