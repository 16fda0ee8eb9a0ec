// Typed values in one current section of one INI file, with a mode that lets a
// single routine either load (1) or save (2) a group of settings.
#pragma once

#include <cstdint>

#include "support/text.h"

enum : int32_t { kIniRead = 1, kIniWrite = 2, kIniEraseThenWrite = 4 };

extern Text IniFileName;       // changed only by IniOpenSection with a non-empty name
extern Text IniSection;
extern int32_t IniMode;
extern bool IniWriteEnabled;   // false: the Sync helpers write nothing
extern bool IniErrorShown;     // the write-error box has been shown in this run

void IniOpenSection(const Text& fileName, const Text& section, int32_t mode);
void IniEraseSection();  // not governed by IniWriteEnabled
Text IniReadString(const Text& section, const Text& key, const Text& def);
int32_t IniReadInteger(const Text& section, const Text& key, int32_t def);
bool IniReadBool(const Text& section, const Text& key, bool def);
// An empty value deletes the key.
void IniWriteString(const Text& section, const Text& key, const Text& value);
void IniWriteBool(const Text& section, const Text& key, bool value);
// Mode 1: the stored value (or value); mode 2: writes value when enabled. Returns the value.
bool IniSyncBool(const Text& key, bool value);
Text IniSyncString(const Text& key, const Text& value);
