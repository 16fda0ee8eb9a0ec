// The vendor tool's check on any bytes: it must report, never crash, and every
// finding must name a line the script has and say something.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tools/isutool/check.h"
#include "tools/isutool/diagnostics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    const std::vector<Finding> findings = CheckScript(script);

    // No reading counts more lines than there are line-break bytes, plus one.
    size_t lines = 1;
    for (char c : script) lines += c == '\r' || c == '\n';
    for (const Finding& f : findings) {
        if (f.line < 1 || static_cast<size_t>(f.line) > lines) std::abort();
        if (f.message.empty()) std::abort();
    }
    if (ErrorCount(findings) < 0 || static_cast<size_t>(ErrorCount(findings)) > findings.size()) std::abort();
    std::ostringstream out;
    PrintFindings(out, "setup.isu", findings);
    if (findings.empty() != out.str().empty()) std::abort();
    return 0;
}
