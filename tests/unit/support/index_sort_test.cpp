/*
 * Checks SortIndices, which orders an array of indices with a comparison and context supplied by
 * the caller, against std::stable_sort on the same keys. KeyThenIndex breaks ties by index, so any
 * correct sort must produce exactly the stable order. The fixed arrays and two random arrays with
 * keys 0 to 9 can therefore be compared element for element.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "support/index_sort.h"

namespace {

// Keys compared through the context, ties broken by the index: the order
// std::stable_sort gives, which the uninstaller's lists rely on.
bool KeyThenIndex(int32_t a, int32_t b, const void* context) {
    const int* keys = static_cast<const int*>(context);
    return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
}

std::vector<int32_t> Sorted(const std::vector<int>& keys) {
    std::vector<int32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    SortIndices(order.data(), order.size(), KeyThenIndex, keys.data());
    return order;
}

std::vector<int32_t> StableReference(const std::vector<int>& keys) {
    std::vector<int32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return keys[a] < keys[b]; });
    return order;
}

}  // namespace

TEST(SortIndices, GivesTheStableOrderWhenTiesGoByIndex) {
    // The fixed seed makes the random arrays the same on every run.
    std::mt19937 random(7);
    std::vector<std::vector<int>> cases = {{}, {5}, {1, 2, 3, 4}, {4, 3, 2, 1}, {2, 2, 2, 2, 2}, {3, 1, 3, 1, 2, 3, 1}};
    for (size_t n : {17u, 1000u}) {
        std::vector<int> keys(n);
        for (int& k : keys) k = static_cast<int>(random() % 10);  // many ties
        cases.push_back(keys);
    }
    for (const std::vector<int>& keys : cases) {
        SCOPED_TRACE(keys.size());
        EXPECT_EQ(Sorted(keys), StableReference(keys));
    }
}
