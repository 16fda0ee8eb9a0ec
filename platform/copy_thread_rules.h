// Which copies run on a helper thread, so that the calling thread keeps
// reporting progress (and serving its windows) while the file is copied.
#pragma once

#include <cstdint>

bool CopiesOnHelperThread(bool reportsProgress, uint64_t expectedSize);
