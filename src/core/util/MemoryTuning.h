#pragma once

// Pages and result sets run to megabytes of text and are built again for
// every paper. glibc maps blocks that large freshly each time, so every build
// pays for page faults on new memory; keeping them in the heap lets the next
// paper reuse them (about half the time of a large chapter paper). Call once
// at start, before other threads exist.
void KeepLargeBlocksInHeap();
