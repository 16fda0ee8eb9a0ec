/*
 * Parses two nonzero decimal numbers, each ended by a comma, then keeps the non-empty rest as the
 * original's path.
 */
#include "uninstaller/self_copy_rules.h"

bool ParseSelfCopyLink(const Text& value, SelfCopyLink* link) {
    uint32_t* numbers[] = {&link->process, &link->codePipe};
    size_t at = 0;
    for (uint32_t* number : numbers) {
        size_t start = at;
        *number = 0;
        // Handle values are far below a billion.
        for (; at < value.size() && value[at] >= '0' && value[at] <= '9' && at - start < 9; ++at)
            *number = *number * 10 + static_cast<uint32_t>(value[at] - '0');
        // A number of more than nine digits fails here, since its tenth digit is no comma.
        if (*number == 0 || at >= value.size() || value[at] != ',') return false;
        ++at;
    }
    link->original = value.Sub(at);
    return !link->original.empty();
}
