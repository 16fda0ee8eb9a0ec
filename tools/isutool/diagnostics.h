// Findings of the script check, printed as compilers print theirs.
#pragma once

#include <ostream>
#include <string>
#include <vector>

enum class Severity { Warning, Error };

struct Finding {
    int line;
    Severity severity;
    std::string message;
};

void PrintFindings(std::ostream& out, const std::string& file, const std::vector<Finding>& findings);
int ErrorCount(const std::vector<Finding>& findings);
