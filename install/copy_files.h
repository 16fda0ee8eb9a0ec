// The first step of the install run: the package's files into their folders.
#pragma once

void CopyProgramFiles();
