/*
 * Holds the process-wide log that probes append to, which lasts until cleared, and registers the
 * probe's three operations by name.
 */
#include "tests/ui/PointerProbe.h"

namespace fc {

std::vector<std::string>& ProbeLog() {
  static std::vector<std::string> log;
  return log;
}

void IoPointerProbe::Bind(ClassBuilder<IoPointerProbe>& c) {
  c.op("Poke", &IoPointerProbe::Poke).op("Note", &IoPointerProbe::Note).op("Take", &IoPointerProbe::Take);
}

void IoPointerProbe::Take(float v) { ProbeLog().push_back(name() + ".Take(" + Json(v).dump() + ")"); }

}  // namespace fc
