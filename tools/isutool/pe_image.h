// What pack needs to know of the program image it appends a script to: that it
// is a 32-bit Windows program, and that no signature is in it yet.
#pragma once

#include <string>

// "" when image is an unsigned PE32 program for i386; else why pack must not
// append to it, as a sentence about `name`.
std::string PackableImageProblem(const std::string& image, const std::string& name);
