// Two process-wide flags of the taxi and hotel jobs, never saved.
#pragma once

namespace fc {

struct SaveScript {
  // A taxi trip is under way: set when a trip starts, cleared at the drop-off.
  static bool isTargetSet;
  // The offer of a new passenger is due: set when a trip has been paid, cleared when the next
  // offer is scheduled.
  static bool showNewPassengerPanel;
};

}  // namespace fc
