// Lists the lines of a setup script that the installer will skip or read
// differently from what its author probably meant.
#pragma once

#include <string>
#include <vector>

#include "tools/isutool/diagnostics.h"

std::vector<Finding> CheckScript(const std::string& bytes);
