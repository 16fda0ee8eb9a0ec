// The install run: the one place where the installer changes the machine.
#pragma once

void RunPendingInstall();
void InstallRun();
// True when the last install run had at least one failure (exit code 1 then).
bool InstallFailed();
