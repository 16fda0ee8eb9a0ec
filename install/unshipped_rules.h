// An upgrade with [Options] ~d=1: which files of the previous release go
// before the copy, decided from the previous release's record.
#pragma once

#include <vector>

#include "support/text.h"
#include "uninstall_data/install_record.h"

// The earlier record's bytes when the entry's digest (entryDigest, the
// UninstallDataSha256 value) proves them; false for bytes it does not vouch
// for, or no digest at all: what they name is then not this product's to remove.
bool IsProvenRecord(const Text& entryDigest, const Text& bytes);
// The files of earlier's file lines that no copy step of this run writes
// (shipped: this run's targets) and that are still as recorded: one changed
// since is the user's and stays, as the removal would keep it.
std::vector<Text> FilesToDrop(const InstallRecord& earlier, const std::vector<Text>& shipped);
