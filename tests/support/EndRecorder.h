#pragma once
// Records the requests to end the program instead of stopping the event
// loop, for the lifetime of the object; the request flag is cleared on the
// way in and out, and the program's own way of ending comes back afterwards.
#include "app/ProgramEnd.h"

namespace ld::test {

class EndRecorder {
public:
    EndRecorder()
    {
        app::resetEndRequest();
        previous_ = app::setEndHook([] {});
    }
    ~EndRecorder()
    {
        app::setEndHook(std::move(previous_));
        app::resetEndRequest();
    }
    EndRecorder(const EndRecorder&) = delete;
    EndRecorder& operator=(const EndRecorder&) = delete;

    // Whether the program was asked to end since the recorder was installed.
    bool ended() const { return app::endRequested(); }

private:
    app::EndHook previous_;
};

} // namespace ld::test
