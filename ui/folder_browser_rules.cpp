/*
 * Pure string rules for the folder browser: what the dialog preselects, how a typed name joins the
 * current folder, and which paths creation is refused for.
 */
#include "ui/folder_browser_rules.h"

#include <cstring>

Text InitialSelectionFor(const Text& folder) {
    if (folder.empty()) return Text(" ");
    if (folder.back() == ':') return folder + "\\";
    return folder;
}

Text NewFolderPath(const Text& current, const Text& name) {
    // Both texts must be non-empty, since front() and back() are read unchecked;
    // CreateFolderCommand returns before this on an empty name.
    if (name.front() == '\\' || current.back() == '\\') return current + name;
    return current + "\\" + name;
}

bool IsValidFolderPath(const Text& path) {
    if (path.empty()) return false;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // Control characters below 32 and the wildcard and redirection signs reject the whole
        // path.
        if (c < 32 || std::strchr("*?\"<>|", c)) return false;
        // A drive colon belongs only after the first letter.
        if (c == ':' && i != 1) return false;
    }
    return true;
}
