#pragma once
// The box that shows a save waiting for another workstation. While another
// workstation holds the database's write lock, a statement waits; after a
// moment a small modal box says so, with "ยกเลิก" to give up (the statement
// then ends with the database layer's "try again" error and writes nothing).
// While it waits the windows repaint, but the modal box keeps the user from
// starting anything else.
#include "platform/db/Connection.h"

namespace ld::ui {

// A waiter that shows the box once a wait has lasted showAfterMs.
db::BusyWaiter lockWaitBox(int showAfterMs = 300);

// Makes the box the way every connection opened from now on waits.
void installLockWaitBox();

} // namespace ld::ui
