/*
 * Binds a test component's members to the names that set lines and calls use; count is readable
 * but not writable, and aimedAt stays unbound, visible to C++ alone.
 */
#include "tests/script/ScriptTarget.h"

namespace fc {

void IoScriptTarget::Bind(ClassBuilder<IoScriptTarget>& c) {
  c.field("speed", &IoScriptTarget::speed)
      .field("laps", &IoScriptTarget::laps)
      .field("on", &IoScriptTarget::on)
      .field("at", &IoScriptTarget::at)
      .field("label", &IoScriptTarget::label)
      .field("target", &IoScriptTarget::target)
      .field("spot", &IoScriptTarget::spot)
      .readOnly("count", &IoScriptTarget::count)
      .op("Aim", &IoScriptTarget::Aim)
      .op("Lap", &IoScriptTarget::Lap);
}

}  // namespace fc
