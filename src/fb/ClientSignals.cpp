#include "fb/ClientSignals.h"

#include <ibase.h>

namespace fb {

namespace {
int confirmShutdown(const int reason, const int, void*)
{
    // Non-zero cancels: the program's own signal handler closes the connections in order.
    return reason == fb_shutrsn_signal ? 1 : 0;
}
} // namespace

bool KeepConnectionsOnSignals()
{
    ISC_STATUS_ARRAY status = {};
    fb_shutdown_callback(status, confirmShutdown, fb_shut_confirmation, nullptr);
    return !(status[0] == 1 && status[1] != 0);
}

} // namespace fb
