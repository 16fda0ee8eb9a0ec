// What pack needs to know of the program image it appends a script to: that it
// is a 32-bit Windows program, and that no signature is in it yet.
#pragma once

#include <string>

// "" when image is an unsigned PE32 program for i386; else why pack must not
// append to it, as a sentence about `name`.
std::string PackableImageProblem(const std::string& image, const std::string& name);

// 32 for a library (a DLL: a plug-in that a host loads into its own process)
// for i386, 64 for one for x86-64 or ARM64; 0 for anything else, programs
// included, which run in either kind of folder. header: the file's first
// bytes (4 KB hold every real header).
int LibraryBits(const std::string& header);
