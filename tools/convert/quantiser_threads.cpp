/*
 * Limits OpenMP parallel regions started by the calling thread to one thread.
 */
#include "tools/convert/quantiser_threads.h"

#include <omp.h>

namespace convert {

void quantiser_on_this_thread() { omp_set_num_threads(1); }

}  // namespace convert
