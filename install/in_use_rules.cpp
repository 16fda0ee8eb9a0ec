/*
 * Builds the files-in-use question from two lists with one entry per line. The question names the
 * distinct program names when there are any, and otherwise the files, up to kMostListedFiles.
 */
#include "install/in_use_rules.h"

#include "state/ids_and_texts.h"
#include "support/name_case.h"
#include "support/strings.h"

namespace {

// The next line of lines, without its break and trailing blanks.
std::string_view TakeLine(std::string_view& lines) {
    // string_view::substr throws, and would bring the exception runtime into the program.
    size_t end = lines.find('\n');
    if (end == std::string_view::npos) end = lines.size();
    std::string_view line(lines.data(), end);
    // The break is dropped too when there is one; a last line without a break leaves lines empty.
    lines.remove_prefix(end < lines.size() ? end + 1 : end);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    return line;
}

bool NamedBefore(std::string_view all, size_t upTo, std::string_view name) {
    // Searches only the lines before upTo, so the first spelling of a name is kept and later
    // repeats of it, in any case, are skipped.
    std::string_view earlier(all.data(), upTo);
    while (!earlier.empty())
        if (SameNameNoCase(TakeLine(earlier), name)) return true;
    return false;
}

}  // namespace

Text FilesInUseQuestion(std::string_view programs, std::string_view files) {
    Text text = Text(kFilesInUseBegin) + "\n";
    bool named = false;
    for (std::string_view rest = programs; !rest.empty();) {
        // at is the current line's offset in programs, and it marks where NamedBefore stops
        // looking.
        size_t at = programs.size() - rest.size();
        std::string_view name = TakeLine(rest);
        if (name.empty() || NamedBefore(programs, at, name)) continue;
        named = true;
        text += Text(name) + "\n";
    }
    int32_t listed = 0;
    // The files are read only when no program name was written; blank lines are not counted.
    while (!named && !files.empty()) {
        std::string_view file = TakeLine(files);
        if (file.empty()) continue;
        if (listed++ < kMostListedFiles) text += Text(file) + "\n";
    }
    // Thirteen files list the first ten and then "(3 more files)".
    if (listed > kMostListedFiles) text += "(" + IntToText(listed - kMostListedFiles) + " more files)\n";
    return text + "\n" + kFilesInUseEnd;
}
