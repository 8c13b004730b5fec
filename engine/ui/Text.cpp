/*
 * Registers the label class and its three fields for reflection.
 */
#include "engine/ui/Text.h"

namespace fc {

FC_REGISTER(Text)
void Text::Bind(ClassBuilder<Text>& c) {
  c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

}  // namespace fc
