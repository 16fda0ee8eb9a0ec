// A small text file read or written whole: the uninstall log and the install
// record. Written under a free name of the file's folder and moved over the
// old file only when complete, so that a full disk or a failed run leaves the
// old file as it was.
#pragma once

#include "platform/platform.h"
#include "support/text.h"

PlatError ReadWholeFile(const Text& name, Text* content);
PlatError WriteWholeFile(const Text& name, const Text& content);
