#include "platform/memory.h"

#include <malloc.h>

void releaseFreedMemory()
{
    // The allocator keeps freed small blocks for reuse; after a job of
    // millions of them that is hundreds of megabytes nobody will reuse.
    malloc_trim(0);
}
