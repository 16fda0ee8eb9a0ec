// isutool's command line: "check SCRIPT", "pack [--force] SETUP.EXE SCRIPT
// OUTPUT", "plan [--existing DEST] SCRIPT DIR", "--help" and "--version". Returns the exit code: 0 fine, 1 errors
// or refused, 2 bad usage or an unreadable file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

int IsutoolMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
