/*
 * Sorts and prints check findings in a compiler-like "file:line: error/warning: message" form, and
 * counts the errors.
 */
#include "tools/isutool/diagnostics.h"

#include <algorithm>

void PrintFindings(std::ostream& out, const std::string& file, const std::vector<Finding>& findings) {
    std::vector<Finding> sorted = findings;
    // A stable sort keeps findings on the same line in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    for (const Finding& f : sorted)
        out << file << ':' << f.line << ": " << (f.severity == Severity::Error ? "error" : "warning") << ": "
            << f.message << '\n';
}

int ErrorCount(const std::vector<Finding>& findings) {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const Finding& f) { return f.severity == Severity::Error; }));
}
