#pragma once
// The running program as the add-in sees it, whichever program hosts it.
#include "platform/services.h"

namespace apps {

// `startMode` 0 is "started on its own"; any other value "started for the IDE".
platform::Application AddInApplication(int startMode);

} // namespace apps
