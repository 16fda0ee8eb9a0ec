// The digests of the uninstall log and the install record, which the
// installer keeps in the uninstall entry under HKEY_LOCAL_MACHINE (where only
// administrators write) whenever it writes the two files into ~o (which a
// user may be able to write); the uninstaller checks them before it removes
// anything.
#pragma once

#include <string_view>

#include "support/text.h"

// The entry's value: "<log digest> <record digest>", SHA-256, 64 hex digits each.
constexpr char kDataDigestValue[] = "UninstallDataSha256";
Text DataDigestText(std::string_view log, std::string_view record);
// The record's half of that value; empty when it has none.
Text RecordDigestOf(const Text& entryValue);
// Whether the entry's value proves these record bytes; false for bytes it
// does not vouch for, or no value at all: what they name is then not this
// product's to remove.
bool IsProvenRecord(const Text& entryValue, const Text& recordBytes);
