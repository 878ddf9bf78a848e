#pragma once
// Large pages for the C heap. A derivation takes tens of megabytes of nodes, tables and
// stored results, nearly all of it written for the first time; in pages of 4 KiB every page
// is a fault of its own and every few nodes another entry of the address cache. Where the
// system gives large pages on request, the heap's first part is asked for them before the
// session takes any of it.

// Marks the first part of the heap for large pages, and keeps the heap from being given
// back to the system (a part given back and taken again would come back in small pages).
// Does nothing where the system gives no large pages on request, or when the heap is not
// the C library's own (a sanitizer's allocator). Call once, at start-up, before the heap is
// in real use. True when a part of the heap was marked.
bool PrepareHeapForLargePages();

// Whether the system gives large pages to memory marked for them.
bool SystemGivesLargePagesOnRequest();
