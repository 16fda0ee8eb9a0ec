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
