#include "platform/copy_thread_rules.h"

namespace {

// Below this size a copy ends long before the window would be missed.
constexpr uint64_t kHelperThreadSize = 1u << 20;

}  // namespace

bool CopiesOnHelperThread(bool reportsProgress, uint64_t expectedSize) {
    return reportsProgress && expectedSize >= kHelperThreadSize;
}
