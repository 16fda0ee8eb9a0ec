// "isutool plan": what an install of a script with its defaults would do, from
// the installer's own interpreter and copy rules, without changing anything.
#pragma once

#include <ostream>
#include <string>

struct PlanRequest {
    std::string script;    // the setup script
    std::string package;   // the folder the installer would be started in
    std::string existing;  // stands for the destination (~a) before the install; empty: an empty destination
    int target = 0;        // --target: 32 or 64 (-bit Windows); 0: the Linux tool's 32, isutool.exe's own machine
};

// Prints the plan to out and the script's check findings to err. Returns the
// exit code of check: 0 fine, 1 errors (check errors or missing package
// files, a 64-bit-only script for a 32-bit target), 2 an unreadable script, a
// package that is no folder, or (isutool.exe) a target that is not this machine.
int PrintInstallPlan(const PlanRequest& request, std::ostream& out, std::ostream& err);
