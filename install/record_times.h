// A first-version record's times made UTC, looking at the files it names.
#pragma once

#include "uninstall_data/install_record.h"

// For writing it in the second version: a file still as recorded (its size,
// its time off by a zone's offset) gets its UTC time; for any other the local
// time is taken as today's, and it stays changed. Looks at each file once.
void RecordTimesToUtc(InstallRecord& record);
