/*
 * Sends message-box texts to the run log whenever SilentRun is set.
 */
#include "support/silent_run.h"

#include "support/run_log.h"

bool SilentRun = false;

bool DivertedBox(const char* caption, const char* text) {
    if (!SilentRun) return false;
    LogBox(caption, text);
    return true;
}
