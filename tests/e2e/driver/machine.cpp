/*
 * Takes snapshots of the machine as a sorted map from names to short descriptions. Found hashes
 * file bytes into a size-and-digest string, Walk recurses through folders, and Values and Tree
 * read registry values through RegistryValue. PendingRenames turns the pending rename list into
 * lines, and Differences compares two maps name by name. SaveMachine and LoadMachine write and
 * read a map as length-prefixed pieces, so a snapshot can be compared after a restart.
 */
#include "machine.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace driver {

uint64_t Fnv(uint64_t hash, const char* data, size_t size) {
    // Each byte is XORed in, then multiplied by the FNV prime; the product wraps modulo 2^64.
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return hash;
}

std::string SizeAndHash(uint64_t size, uint64_t hash) {
    char text[64];
    // The digest is printed as 16 zero-padded hex digits; the longest text is 43 characters, well
    // within 64.
    snprintf(text, sizeof text, "%llu bytes %016llx", static_cast<unsigned long long>(size),
             static_cast<unsigned long long>(hash));
    return text;
}

std::string Digest(const std::string& text) { return SizeAndHash(text.size(), Fnv(kFnvStart, text.data(), text.size())); }

std::string Found(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "missing";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "folder";
    // Full sharing lets a file that other programs have open still be read; the open fails, giving
    // "held", only when a holder refuses that.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "held";
    // Files are read in 1 MiB blocks, so a large file is never loaded whole; a failing read ends
    // the loop with what was hashed so far.
    std::string block(1 << 20, '\0');
    uint64_t hash = kFnvStart, size = 0;
    DWORD got = 0;
    while (ReadFile(file, &block[0], static_cast<DWORD>(block.size()), &got, nullptr) && got > 0) {
        hash = Fnv(hash, block.data(), got);
        size += got;
    }
    CloseHandle(file);
    return SizeAndHash(size, hash);
}

namespace {

bool UninstallerCopyFolder(const std::string& name) {
    // The name must be "Vazararo-" plus 32 lowercase hex digits, 41 characters in all; uppercase
    // hex or another length does not match.
    return name.size() == 9 + 32 && name.rfind("Vazararo-", 0) == 0 &&
           name.find_first_not_of("0123456789abcdef", 9) == std::string::npos;
}

}  // namespace

std::string RegistryValue(const std::string& key, const std::string& value, REGSAM view, DWORD* type) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) return "";
    // A value larger than this 64 KiB buffer makes the query fail and reads as "".
    std::string data(65536, '\0');
    DWORD size = static_cast<DWORD>(data.size()), kind = 0;
    LONG result = RegQueryValueExA(opened, value.c_str(), nullptr, &kind, reinterpret_cast<BYTE*>(&data[0]), &size);
    RegCloseKey(opened);
    // type is set even when the query failed.
    if (type) *type = kind;
    // size is the byte count written, so string data keeps its terminating zero here; Values
    // strips it.
    return result == ERROR_SUCCESS ? data.substr(0, size) : "";
}

bool NamesUninstallerCopy(const std::string& path) {
    size_t slash = path.rfind('\\');
    // Only the part after the last backslash is tested.
    return UninstallerCopyFolder(slash == std::string::npos ? path : path.substr(slash + 1));
}

void Walk(const std::string& folder, Machine& machine) {
    WIN32_FIND_DATAA d;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &d);
    // more starts false when the search failed, so a missing or unreadable folder adds nothing.
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &d)) {
        std::string name = d.cFileName, path = folder + "\\" + name;
        if (name == "." || name == "..") continue;
        // Such a folder is skipped with all its contents, at any depth.
        if ((d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && UninstallerCopyFolder(name)) continue;
        if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            machine[path] = Found(path);
        } else if (_stricmp(path.c_str(), "C:\\windows") != 0) {
            machine[path] = "folder";
            Walk(path, machine);
        }
    }
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

void Values(const std::string& key, Machine& machine, REGSAM view, const std::string& tag) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) return;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        // length is reset on each pass because the call overwrites it; a name over 255 characters,
        // or the end of the list, stops the listing.
        if (RegEnumValueA(opened, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        DWORD type = 0;
        std::string data = RegistryValue(key, name, view, &type);
        // The terminating zero of string data is dropped, so a snapshot shows plain text.
        if (type == REG_SZ && !data.empty() && data.back() == '\0') data.pop_back();
        // A four-byte DWORD becomes decimal text: bytes 01 00 00 00 give "1". Other types keep
        // their raw bytes.
        if (type == REG_DWORD && data.size() == 4) data = std::to_string(*reinterpret_cast<const DWORD*>(data.data()));
        machine["registry" + tag + " " + key + "\\" + name] = std::to_string(type) + " " + data;
    }
    RegCloseKey(opened);
}

void Tree(const std::string& key, Machine& machine, REGSAM view, const std::string& tag, bool keys) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) return;
    if (keys) machine["registry" + tag + " " + key] = "key";
    // Subkey names are gathered and the key closed first; Values and each recursive call open keys
    // of their own.
    std::vector<std::string> below;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(opened, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        below.push_back(name);
    }
    RegCloseKey(opened);
    Values(key, machine, view, tag);
    for (const std::string& sub : below) Tree(key + "\\" + sub, machine, view, tag, keys);
}

std::string PendingRenames() {
    std::string value = RegistryValue("System\\CurrentControlSet\\Control\\Session Manager",
                                      "PendingFileRenameOperations", 0),
                lines;
    std::vector<std::string> names;
    for (size_t at = 0; at < value.size();) {
        size_t end = value.find('\0', at);
        // A value not ending in a zero still gives its last name.
        if (end == std::string::npos) end = value.size();
        names.push_back(value.substr(at, end - at));
        at = end + 1;
    }
    // A pair is two strings, the second empty for a deletion; the list ends with an empty one.
    for (size_t i = 0; i + 1 < names.size(); i += 2) {
        if (names[i].empty()) break;
        // Pairs whose source names an uninstaller copy are dropped; an empty target marks a
        // deletion.
        if (!NamesUninstallerCopy(names[i])) lines += names[i] + " -> " + names[i + 1] + "\n";
    }
    return lines;
}

std::string Differences(const Machine& before, const Machine& after) {
    std::string lines;
    for (const auto& item : before) {
        auto now = after.find(item.first);
        // Both maps are sorted, so removals and changes come out in name order, followed by
        // additions in name order.
        if (now == after.end())
            lines += "- " + item.first + ": " + item.second + "\n";
        else if (now->second != item.second)
            lines += "~ " + item.first + ": " + item.second + " -> " + now->second + "\n";
    }
    for (const auto& item : after)
        if (!before.count(item.first)) lines += "+ " + item.first + ": " + item.second + "\n";
    return lines;
}

// Each name and each value as its length, a blank and its bytes: values are
// registry data of any bytes.
bool SaveMachine(const std::string& path, const Machine& machine) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& item : machine)
        out << item.first.size() << ' ' << item.first << item.second.size() << ' ' << item.second;
    return static_cast<bool>(out);
}

bool LoadMachine(const std::string& path, Machine* machine) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The map is cleared first, so a load that fails partway leaves only the pieces read so far.
    machine->clear();
    size_t at = 0;
    auto piece = [&](std::string* out) {
        size_t blank = text.find(' ', at);
        // A piece starts with 1 to 9 digits and a blank; nine digits keep the number within an
        // unsigned long of even 32 bits.
        if (blank == std::string::npos || blank == at ||
            text.find_first_not_of("0123456789", at) != blank || blank - at > 9)
            return false;
        size_t length = static_cast<size_t>(std::strtoul(text.c_str() + at, nullptr, 10));
        // A length that runs past the end of the text fails the load.
        if (blank + 1 + length > text.size()) return false;
        *out = text.substr(blank + 1, length);
        at = blank + 1 + length;
        return true;
    };
    while (at < text.size()) {
        std::string name, value;
        // A name without a value fails the whole load.
        if (!piece(&name) || !piece(&value)) return false;
        (*machine)[name] = value;
    }
    return true;
}

}  // namespace driver
