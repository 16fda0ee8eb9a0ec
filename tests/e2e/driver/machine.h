// What a user can see of the machine, for tests that compare it before and
// after runs: every file below a folder with its size and digest, registry
// values in either view, the renames waiting for the restart. A look is a map
// from a name ("C:\\Apps\\x.dll", "registry ...") to what was found there.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

namespace driver {

using Machine = std::map<std::string, std::string>;

// FNV-1a over `data`, continuing `hash`.
constexpr uint64_t kFnvStart = 14695981039346656037ull;
uint64_t Fnv(uint64_t hash, const char* data, size_t size);
std::string SizeAndHash(uint64_t size, uint64_t hash);
// The size and digest `text` has as a file.
std::string Digest(const std::string& text);

// The bytes of a file on the drive: "missing", "folder", "held" when another
// program keeps it from being read, else its size and digest.
std::string Found(const std::string& path);

// Every file and folder below `folder` but C:\windows. The uninstaller's own
// copies in the temporary folder (Vazararo-<32 hex digits>) are left out: the
// emptied folder of one waits for the next restart whatever the install did.
void Walk(const std::string& folder, Machine& machine);
bool NamesUninstallerCopy(const std::string& path);

// The data of a value below HKEY_LOCAL_MACHINE as its bytes, "" when it is
// missing; `view` as below, `type` gets the value's type.
std::string RegistryValue(const std::string& key, const std::string& value, REGSAM view = 0, DWORD* type = nullptr);

// The values of `key` below HKEY_LOCAL_MACHINE as "<type> <data>", named
// "registry<tag> <key>\\<value>"; `view` is 0, KEY_WOW64_32KEY or KEY_WOW64_64KEY.
void Values(const std::string& key, Machine& machine, REGSAM view = 0, const std::string& tag = "");
// The same for the key and every key below it; with `keys`, each key is named
// too, so that one left without values shows.
void Tree(const std::string& key, Machine& machine, REGSAM view, const std::string& tag, bool keys = true);

// The renames waiting for the restart, as "from -> to" lines, the
// uninstaller's own copies left out.
std::string PendingRenames();
constexpr char kPendingRenamesItem[] = "registry renames waiting for the restart";

// One line for each name that differs: "-" gone, "+" new, "~" changed.
std::string Differences(const Machine& before, const Machine& after);

// A look kept in a file, for a later program (after a restart) to compare with.
bool SaveMachine(const std::string& path, const Machine& machine);
bool LoadMachine(const std::string& path, Machine* machine);

}  // namespace driver
