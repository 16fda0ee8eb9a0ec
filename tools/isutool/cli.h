// isutool's command line: "check SCRIPT" and "pack [--force] SETUP.EXE SCRIPT
// OUTPUT". Returns the exit code: 0 clean, 1 errors or refused, 2 bad usage.
#pragma once

#include <ostream>
#include <string>
#include <vector>

int IsutoolMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
