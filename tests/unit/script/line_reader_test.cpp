/*
 * Checks how ReadScriptLine splits bytes into script lines. Each case's bytes are served from
 * memory through a LineReader, and the lines gathered until ReadScriptLine returns false are
 * compared with the expected list. The cases fix which bytes end a line, that Ctrl-Z ends the
 * input, and that lines longer than the reader's buffer, or a CR LF split across it, come through
 * whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/line_reader.h"

namespace {

// Collects every line of bytes. The MemorySource points into bytes from offset 0, so bytes must
// outlive the reader. Each line is copied with its explicit size, so embedded NUL bytes survive.
std::vector<std::string> Lines(const std::string& bytes) {
    MemorySource source{bytes.data(), bytes.size(), 0};
    LineReader reader;
    StartLineReader(reader, ReadFromMemory, &source);
    std::vector<std::string> lines;
    Text line;
    while (ReadScriptLine(reader, line)) lines.emplace_back(line.c_str(), line.size());
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(ReadScriptLine, SplitsAtCrAndCrLfOnly) {
    const std::string longLine(5000, 'x');  // longer than the reader's buffer
    const LineCase cases[] = {
        {"empty file", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR alone", "a\rb\r", {"a", "b"}},
        {"lone LF stays in the line", "a\nb\nc", {"a\nb\nc"}},
        {"LF CR", "a\n\rb", {"a\n", "b"}},
        {"last line without a line end", "a\r\nlast", {"a", "last"}},
        {"empty lines", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
        {"CR CR gives an empty line", "a\r\rb", {"a", "", "b"}},
        {"Ctrl-Z ends the file", "a\r\nb\x1a" "c\r\nd", {"a", "b"}},
        {"Ctrl-Z at the start of a line", "a\r\n\x1a" "b", {"a"}},
        {"Ctrl-Z first", "\x1a" "abc", {}},
        {"NUL is an ordinary byte", std::string("a\0b", 3), {std::string("a\0b", 3)}},
        {"line longer than the buffer", longLine + "\r\nz", {longLine, "z"}},
        {"CR LF across the buffer boundary", std::string(4095, 'y') + "\r\nz", {std::string(4095, 'y'), "z"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.bytes), c.lines);
    }
}

}  // namespace
