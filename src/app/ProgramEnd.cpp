#include "ProgramEnd.h"

#include <QCoreApplication>
#include <QTimer>

namespace ld::app {

namespace {
struct EndState {
    bool requested = false;
    EndHook hook = [] {
        // Queued, so that a request made before the event loop runs still
        // stops it the moment it starts.
        if (QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    };
};

EndState& state()
{
    static EndState s;
    return s;
}
} // namespace

void endProgram()
{
    const bool first = !state().requested;
    state().requested = true;
    if (first && state().hook)
        state().hook();
}

bool endRequested() { return state().requested; }

EndHook setEndHook(EndHook hook)
{
    std::swap(state().hook, hook);
    return hook;
}

void resetEndRequest() { state().requested = false; }

} // namespace ld::app
