/*
 * Registers a label's text, colour and font size by name.
 */
#include "engine/ui/Text.h"

namespace fc {

void Text::Bind(ClassBuilder<Text>& c) {
  c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

}  // namespace fc
