/*
 * Sorts indices in place by heap sort: the first loop builds a max-heap under less, and the second
 * swaps the largest item to the end and sifts the new top down.
 */
#include "support/index_sort.h"

namespace {

void SiftDown(int32_t* items, size_t at, size_t count, IndexLess less, const void* context) {
    int32_t moving = items[at];
    for (;;) {
        size_t child = 2 * at + 1;
        if (child >= count) break;
        if (child + 1 < count && less(items[child], items[child + 1], context)) ++child;
        // A tie stops the sift, so equal items end in no set order unless less breaks ties.
        if (!less(moving, items[child], context)) break;
        items[at] = items[child];
        at = child;
    }
    items[at] = moving;
}

}  // namespace

void SortIndices(int32_t* items, size_t count, IndexLess less, const void* context) {
    if (count < 2) return;
    for (size_t k = count / 2; k-- > 0;) SiftDown(items, k, count, less, context);
    for (size_t end = count - 1; end > 0; --end) {
        int32_t top = items[0];
        items[0] = items[end];
        items[end] = top;
        SiftDown(items, 0, end, less, context);
    }
}
