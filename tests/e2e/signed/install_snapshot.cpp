// Installs a package with Setup.exe in the automatic mode and writes down
// everything the installation left behind, so that two installations can be
// compared byte for byte: the summary, the exit code, the files of the
// destination and of the uninstaller's folder (the uninstall log among them),
// the values of the uninstall entry and the shortcuts.
// Usage: install_snapshot <package folder> <snapshot file> <uninstall entry>
// Exit code 0 when the installation completed and the snapshot was written.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "wizard_session.h"

using namespace wizard;

namespace {

// Lists the folder's entries that match the pattern, leaving out "." and "..", and sorts them by a
// plain byte comparison of their names. Two snapshots of the same folder therefore list it in the
// same order, whatever order the file system returns. A folder that cannot be searched gives an
// empty list.
std::vector<WIN32_FIND_DATAA> Entries(const std::string& folder, const char* pattern) {
    std::vector<WIN32_FIND_DATAA> entries;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(driver::JoinPath(folder, pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..") entries.push_back(found);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(entries.begin(), entries.end(), [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
        return std::string(a.cFileName) < b.cFileName;
    });
    return entries;
}

// Every file below folder with its size and bytes.
void WriteTree(std::ofstream& out, const std::string& folder) {
    // Each subfolder is walked right after its "folder" line, so the listing is depth first and
    // nested paths follow their parent. Each file's whole contents follow its size line.
    for (const WIN32_FIND_DATAA& entry : Entries(folder, "*")) {
        std::string path = driver::JoinPath(folder, entry.cFileName);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out << "folder " << path << "\n";
            WriteTree(out, path);
        } else {
            std::string bytes = driver::ReadTextFile(path);
            out << "file " << path << " " << bytes.size() << " bytes\n" << bytes << "\n";
        }
    }
}

// Lists only the .lnk files directly in the folder, without its subfolders, each with the target
// that LinkTarget reports.
void WriteLinks(std::ofstream& out, const std::string& folder) {
    for (const WIN32_FIND_DATAA& entry : Entries(folder, "*.lnk")) {
        std::string path = driver::JoinPath(folder, entry.cFileName);
        out << "link " << path << " -> " << LinkTarget(path) << "\n";
    }
}

// Writes the key's values under HKLM in enumeration order. A missing key is recorded as a line and
// does not end the run, so snapshots of runs that made no entry still compare.
void WriteRegistryKey(std::ofstream& out, const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        out << "no registry key HKLM\\" << key << "\n";
        return;
    }
    out << "registry key HKLM\\" << key << "\n";
    for (DWORD index = 0;; ++index) {
        char name[256];
        BYTE data[2048];
        DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
        // Any failure ends the listing, as the end of the values does. This includes a name longer
        // than the 256-byte buffer or data larger than the 2048-byte buffer.
        if (RegEnumValueA(opened, index, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
        std::string text(reinterpret_cast<char*>(data), dataSize);
        // A four-byte REG_DWORD is assembled little-endian; for example, the bytes 01 02 00 00
        // give 513. A REG_SZ loses its stored terminating zero, and every other type is written as
        // its raw bytes.
        if (type == REG_DWORD && dataSize == 4)
            text = std::to_string(data[0] | data[1] << 8 | data[2] << 16 | static_cast<DWORD>(data[3]) << 24);
        else if (type == REG_SZ && !text.empty() && text.back() == '\0')
            text.pop_back();
        out << "  value " << name << " type " << type << " = " << text << "\n";
    }
    RegCloseKey(opened);
}

std::string FolderOf(std::string path) {
    if (!path.empty() && path[0] == '"') path = path.substr(1, path.find('"', 1) - 1);
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Prints the reason, stops the session and returns 1 so that main can return the result directly.
// The lines written so far stay in the snapshot, which is flushed when the stream is destroyed.
int Fail(Session& s, const std::string& why) {
    std::fprintf(stderr, "install_snapshot: %s\n", why.c_str());
    Stop(s);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks wrong usage or a snapshot that cannot be written, apart from the 1 of a
    // failed run.
    if (argc != 4) {
        std::fprintf(stderr, "usage: install_snapshot <package folder> <snapshot file> <uninstall entry>\n");
        return 2;
    }
    const std::string package = driver::WindowsPath(argv[1]);
    const std::string entry = argv[3];
    // Opened in binary so that the copied file bytes and the "\n" separators are written without
    // newline translation.
    std::ofstream out(driver::WindowsPath(argv[2]), std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "install_snapshot: cannot write %s\n", argv[2]);
        return 2;
    }

    Session s;
    std::string why;
    // The argument string "AUTO" is passed to Setup. The summary page's text is then read from the
    // shared control and written first.
    if (!Start(s, package, "AUTO", &why)) return Fail(s, why);
    auto c = WaitForPage(s, kReady, driver::kStartTimeoutMs);
    if (PageShown(c) != kReady) return Fail(s, "no summary page:\n" + Describe(c));
    const std::string summary = TextOf(c, kSharedId);
    out << "summary\n" << summary << "\n";
    driver::ClickControl(s.window, kNext);
    c = WaitForPage(s, kCompleted, driver::kStartTimeoutMs);
    if (PageShown(c) != kCompleted) return Fail(s, "the run did not complete:\n" + Describe(c));
    driver::ClickControl(s.window, kOk);
    if (!WaitForEnd(s, driver::kStartTimeoutMs)) return Fail(s, "Setup did not end after OK");
    // The exit code is written only after WaitForEnd and Stop, once the process has ended.
    Stop(s);
    out << "exit code " << s.exitCode << "\n";

    // The destination is the rest of the summary's "Target Folder:" line after its two blanks, up
    // to the CRLF. For example, "Target Folder:  C:\Apps\X\r\nNext" gives C:\Apps\X.
    const std::string target = "Target Folder:  ";
    size_t at = summary.find(target);
    std::string destination = at == std::string::npos ? std::string() : summary.substr(at + target.size());
    destination = destination.substr(0, destination.find("\r\n"));
    out << "destination " << destination << "\n";
    WriteTree(out, destination);

    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + entry;
    WriteRegistryKey(out, key);
    // The uninstaller's folder comes from the entry's UninstallString. It is listed only when it
    // differs from the destination, so the same files are not written twice.
    const std::string uninstallerFolder = FolderOf(ReadRegistry(HKEY_LOCAL_MACHINE, key, "UninstallString"));
    out << "uninstaller folder " << uninstallerFolder << "\n";
    if (!uninstallerFolder.empty() && uninstallerFolder != destination) WriteTree(out, uninstallerFolder);

    // LastIconPath names the program group under the Programs folder. Its shortcuts are listed
    // first, then those lying directly in the four special folders.
    const std::string group = ReadRegistry(HKEY_LOCAL_MACHINE, key, "LastIconPath");
    if (!group.empty()) WriteLinks(out, driver::JoinPath(SpecialFolder(CSIDL_PROGRAMS), group));
    for (int csidl : {CSIDL_STARTUP, CSIDL_DESKTOPDIRECTORY, CSIDL_STARTMENU, CSIDL_PROGRAMS})
        WriteLinks(out, SpecialFolder(csidl));
    out.close();
    // Success needs both a zero exit code from Setup and a stream still good after closing, that
    // is, every write reached the file.
    return s.exitCode == 0 && out ? 0 : 1;
}
