// Kept apart from print_queues.h, which needs Qt's GUI classes: only this
// reaches libcups.
#include <cups/cups.h>

namespace queues {

void forgetServer()
{
    // The connection to the server read before goes with it.
    cupsSetServer(nullptr);
}

} // namespace queues
