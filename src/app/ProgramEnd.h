#pragma once
// Ending the program. Wherever a window decides that the program ends (a
// failed start-up check, Cancel on the login panel, the exit menu, a changed
// password), it asks here: the handler that asked finishes its own remaining
// steps, and the event loop stops as soon as control returns to it (or as soon
// as it starts, when the request comes before it runs).
#include <functional>

namespace ld::app {

void endProgram();
// True once the end was asked for in this run.
bool endRequested();

// What endProgram does besides remembering the request; by default the event
// loop is told to quit on its next turn. Tests install a hook that only
// records. Returns the previous hook.
using EndHook = std::function<void()>;
EndHook setEndHook(EndHook hook);
// Forgets an earlier request (tests that start several main windows).
void resetEndRequest();

} // namespace ld::app
