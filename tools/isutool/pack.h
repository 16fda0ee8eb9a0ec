// Builds a self-contained installer: the program image, the marker, the script
// as it is, and one Ctrl-Z byte that ends it.
#pragma once

#include <string>

// Offset of the marker's last byte in image + marker as the installer's own
// search sees it; the pack is sound only when that is the appended marker.
long long MarkerEndAfterAppending(const std::string& image);

// Writes output through a temporary file and a rename, so that a failure never
// leaves part of a file. Returns "" on success, else the reason.
std::string WritePackedInstaller(const std::string& image, const std::string& script, const std::string& output);
