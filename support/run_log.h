// The run's log file (/LOG=): a header when the program starts, then every line
// the copying page gets and, in a silent run, the texts of the boxes not shown.
// Each line is appended on its own (opened, written, closed), so that what was
// written stays whichever way the program ends, and several runs can share a file.
#pragma once

#include "platform/platform.h"
#include "support/text.h"

// Three lines naming the start's date and time, the installer and its arguments.
Text RunLogHeader(const PlatDateTime& when, const Text& installer, const Text& arguments);
// A page line begins with its carriage return; the file's lines end in CR LF.
Text RunLogLine(const Text& pageLine);
// "caption: text", or the text alone for a box without a caption.
Text BoxLogLine(const char* caption, const char* text);

// From now on lines go to path, the header first; false when it cannot be written.
bool StartRunLog(const Text& path, const Text& header);
// Nothing while no log was started.
void LogPageLine(const Text& pageLine);
void LogBox(const char* caption, const char* text);
// Lines that already end in CR LF, as they are.
void LogLines(const Text& lines);
// True once a write to a started log failed.
bool RunLogFailed();
