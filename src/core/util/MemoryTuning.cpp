#include "MemoryTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepLargeBlocksInHeap()
{
#if defined(__GLIBC__)
    constexpr int MaxHeapBlock = 256 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, MaxHeapBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * MaxHeapBlock);
#endif
}
