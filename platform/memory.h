#pragma once

// Hands the heap memory freed by a large job back to the system, so that
// the program's resident size returns to where it was before the job.
void releaseFreedMemory();
