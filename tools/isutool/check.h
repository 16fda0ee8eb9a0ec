// Lists the lines of a setup script that the installer will skip or read
// differently from what its author probably meant.
#pragma once

#include <string>
#include <vector>

#include "tools/isutool/diagnostics.h"

std::vector<Finding> CheckScript(const std::string& bytes);
// What the installer reads the script as, for the report: empty for a script
// of ASCII bytes only, which reads the same in either encoding.
std::string EncodingReport(const std::string& bytes);
// The install mode the script's [Options] ~x line asks for ("install mode: 64-bit
// only (~x=64)"); empty for a script without the line.
std::string ModeReport(const std::string& bytes);

// The kind of folder each [Files] line installs into, as the installer
// expands its value on 64-bit Windows: 64 for a 64-bit folder (~p, ~v, ~k,
// ~c, ~t in a script with an [Options] ~x line), 32 for a 32-bit one (the
// same letters without the line, or "Program Files (x86)" and "SysWOW64"
// spelled out); lines whose folder is neither are left out.
struct FilesLineFolder {
    int line;
    int bits;
    std::string folder;  // the value, with ~a, ~o, ~t, ~w as [Paths] gives them
};
std::vector<FilesLineFolder> FilesLineFolders(const std::string& bytes);
// The warning for a package file whose library image (LibraryBits) does not
// fit the folder its line installs it into; empty when it fits or is none.
std::string MachineMismatch(const std::string& file, int imageBits, const FilesLineFolder& folder);
