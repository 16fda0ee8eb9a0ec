// Builds a self-contained installer: the program image, the marker, the script
// as it is, one Ctrl-Z byte that ends it, and with a package folder the
// payload of its files after that.
#pragma once

#include <string>
#include <vector>

#include "tools/isutool/payload_pack.h"

// Offset of the marker's last byte in image + marker as the installer's own
// search sees it; the pack is sound only when that is the appended marker.
long long MarkerEndAfterAppending(const std::string& image);

// Writes output through a temporary file in its folder and a rename, so that
// a failure never leaves part of a file and an existing output stays as it
// was. With items (a package folder's, nullptr for none) the script is
// taken up to its own first Ctrl-Z, which the installer stops at, and the
// payload follows. Returns "" on success, else the reason.
std::string WritePackedInstaller(const std::string& image, const std::string& script, const std::string& output,
                                 std::vector<PackItem>* items = nullptr, PayloadFigures* figures = nullptr);

// "" when output is neither the image nor the script (by the file system's
// identity, not by name); else why pack must not write it.
std::string OutputOverwritesInput(const std::string& output, const std::vector<std::string>& inputs);
