// The colour quantiser's own threads: it spreads a picture over every core
// and its idle threads then spin while they wait for more. The tools run
// the quantiser on small pictures, or beside their own threads, where that
// does not pay: it runs on the thread that calls it.
#pragma once

namespace convert {

// Called on a thread before it runs the quantiser.
void quantiser_on_this_thread();

}  // namespace convert
