#include "engine/ui/Canvas.h"

namespace fc {

FC_REGISTER(Canvas)
void Canvas::Bind(ClassBuilder<Canvas>& c) { c.field("sortOrder", &Canvas::sortOrder); }

}  // namespace fc
