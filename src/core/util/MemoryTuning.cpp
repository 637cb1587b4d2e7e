#include "MemoryTuning.h"

#include <cstdlib>  // defines __GLIBC__ on glibc systems

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepLargeBlocksInHeap()
{
#if defined(__GLIBC__)
    // 32 MiB is the largest mmap threshold glibc accepts on 64-bit systems.
    constexpr int MaxHeapBlock = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, MaxHeapBlock);
    mallopt(M_TRIM_THRESHOLD, 8 * MaxHeapBlock);
#endif
}
