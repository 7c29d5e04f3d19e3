/*
 * Hands out the run's one SessionContext, created on first call.
 */
#include "session_context.h"

namespace ld {

SessionContext& session()
{
    static SessionContext context;
    return context;
}

} // namespace ld
