// One sort for the uninstaller's lists: an array of indices (or offsets)
// ordered by a comparison that sees them through a context. Not a template,
// so that every list shares one copy of the code: the uninstaller's size
// budget has no room for one std::sort or std::stable_sort per element type.
#pragma once

#include <cstddef>
#include <cstdint>

// True when a goes before b. For a stable order, break ties by the indices.
using IndexLess = bool (*)(int32_t a, int32_t b, const void* context);

// Heap sort: O(n log n) without extra memory, whatever the input's order.
void SortIndices(int32_t* items, size_t count, IndexLess less, const void* context);
