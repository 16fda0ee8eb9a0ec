// Script bytes in, tables and variables out: both passes must stay inside the
// tables whatever the bytes, and the result must not depend on how the bytes
// arrive in blocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/interpreter.h"
#include "script/setup_variables.h"
#include "state/setup_state.h"

namespace {

// Feeds a buffer in chunks of at most step bytes, to vary how the reader receives the script.
struct TrickleSource {
    const char* data;
    size_t size, pos, step;
};

// Returns the smallest of what is left, step and size, and 0 at the end; with size 10, pos 8 and
// step 3 it gives 2.
size_t ReadTrickle(void* source, char* buffer, size_t size) {
    TrickleSource& t = *static_cast<TrickleSource*>(source);
    size_t n = t.size - t.pos;
    if (n > t.step) n = t.step;
    if (n > size) n = size;
    std::memcpy(buffer, t.data + t.pos, n);
    t.pos += n;
    return n;
}

// Flattens the tables, counts and variables into one string, with '|' between entries, so two runs
// compare by equality.
std::string Snapshot() {
    const SetupScriptRecord& s = SetupScript;
    std::string out = std::string(s.WelcomeText.view()) + '|' + std::string(s.FooterText.view()) + '|';
    for (int i = 0; i < s.FileCount; ++i)
        out += std::string(1, s.FileTable[i].CopyFlag) + s.FileTable[i].DestLetter +
               std::string(s.FileTable[i].DestFolder.view()) + std::string(s.FileTable[i].SourceBase.view()) + '|';
    for (int i = 0; i < s.GroupIconCount; ++i)
        out += std::string(s.GroupIconTable[i].LinkName.view()) + std::string(s.GroupIconTable[i].LinkTarget.view()) +
               std::string(s.GroupIconTable[i].LinkArguments.view()) + '|';
    out += std::to_string(s.FilesDropped) + std::to_string(s.GroupIconsDropped) + s.LaunchMode +
           std::string(SetupVariables.a.view()) + std::string(SetupVariables.i.view()) +
           std::string(PathLogValues.a.view()) + std::string(s.SpecialIconMarks, kSpecialIconCount);
    return out;
}

// Resets the global records first, so the second run starts without the first's state.
std::string RunPasses(const uint8_t* data, size_t size, size_t step) {
    SetupScript = SetupScriptRecord();
    SetupVariables = SetupVariablesRecord();
    PathLogValues = PathLogValuesRecord();
    // Read as start-up reads a file: the encoding first, then the lines.
    Text text = ScriptLinesText(Text(reinterpret_cast<const char*>(data), size));
    data = reinterpret_cast<const uint8_t*>(text.data());
    size = text.size();
    // Both passes read the same text; the install pass runs on the state the start-up pass left.
    for (ScriptPass pass : {ScriptPass::StartupPass, ScriptPass::InstallPass}) {
        TrickleSource source{reinterpret_cast<const char*>(data), size, 0, step};
        LineReader reader;
        StartLineReader(reader, ReadTrickle, &source);
        InterpretScriptLines(pass, reader);
        // The counts are checked after each pass, not only at the end.
        if (SetupScript.FileCount < 0 || SetupScript.FileCount > kTableSlots) std::abort();
        if (SetupScript.GroupIconCount < 0 || SetupScript.GroupIconCount > kTableSlots) std::abort();
    }
    return Snapshot();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One run reads 1 MiB blocks, the other 1 to 7 bytes at a time; any difference in results
    // aborts.
    if (RunPasses(data, size, 1 << 20) != RunPasses(data, size, 1 + size % 7)) std::abort();
    return 0;
}
