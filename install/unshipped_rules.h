// An upgrade with [Options] ~d=1: which files of the previous release go
// before the copy, decided from the previous release's record.
#pragma once

#include <vector>

#include "support/text.h"
#include "uninstall_data/install_record.h"

// The files of earlier's file lines that no copy step of this run writes
// (shipped: this run's targets) and that are still as recorded: one changed
// since is the user's and stays, as the removal would keep it.
std::vector<Text> FilesToDrop(const InstallRecord& earlier, const std::vector<Text>& shipped);
