/*
 * Keeps the log's path and a failure flag in file-local state. StartRunLog sets both and writes
 * the header; after that, each Log call formats its text and Append opens, writes and closes the
 * file for that one call. While LogPath is empty, nothing is written. The formatting functions
 * keep no state and work without a log.
 */
#include "support/run_log.h"

#include "support/strings.h"

namespace {

Text LogPath;
bool WriteFailed = false;

// Pads to two digits: 7 gives "07", 12 gives "12".
Text TwoDigits(int value) { return (value < 10 ? "0" : "") + IntToText(value); }

void Append(const Text& lines) {
    if (LogPath.empty()) return;
    PlatFile file;
    // The write is tried only after the open succeeded.
    bool written = PlatOpenAppend(LogPath.c_str(), &file) == 0 && PlatWrite(file, lines.c_str(), lines.size()) == 0;
    PlatClose(file);
    // The flag stays set until the next StartRunLog clears it.
    if (!written) WriteFailed = true;
}

}  // namespace

Text RunLogHeader(const PlatDateTime& when, const Text& installer, const Text& arguments) {
    Text date = IntToText(when.year) + "-" + TwoDigits(when.month) + "-" + TwoDigits(when.day);
    Text time = TwoDigits(when.hour) + ":" + TwoDigits(when.minute) + ":" + TwoDigits(when.second);
    return "Setup started " + date + " " + time + "\r\nInstaller: " + installer + "\r\nArguments: " + arguments +
           "\r\n";
}

Text RunLogLine(const Text& pageLine) {
    Text line;
    for (size_t i = pageLine.front() == '\r' ? 1 : 0; i < pageLine.size(); ++i) {
        line += pageLine[i];
        // A lone CR gains its LF: "\rCopying\rDone" gives "Copying\r\nDone\r\n".
        if (pageLine[i] == '\r' && (i + 1 == pageLine.size() || pageLine[i + 1] != '\n')) line += '\n';
    }
    return line + "\r\n";
}

Text BoxLogLine(const char* caption, const char* text) {
    Text line = *caption ? Text(caption) + ": " : Text();
    return line + text + "\r\n";
}

bool StartRunLog(const Text& path, const Text& header) {
    LogPath = path;
    WriteFailed = false;
    Append(header);
    return !WriteFailed;
}

void LogPageLine(const Text& pageLine) { Append(RunLogLine(pageLine)); }

void LogBox(const char* caption, const char* text) { Append(BoxLogLine(caption, text)); }

void LogLines(const Text& lines) { Append(lines); }

bool RunLogFailed() { return WriteFailed; }
