/*
 * Checks the files-in-use question. It names each program once, ignoring case and blank names, or
 * lists the files when no program is named, always between fixed begin and end lines. A long file
 * list is cut short with a count of the rest.
 */
#include <gtest/gtest.h>

#include <string>

#include "install/in_use_rules.h"
#include "state/ids_and_texts.h"

namespace {

std::string Question(const char* programs, const std::string& files) {
    // Copying into a std::string makes EXPECT_EQ compare contents.
    return FilesInUseQuestion(programs, files).c_str();
}

TEST(FilesInUse, NamesTheProgramsOnceElseTheFiles) {
    const std::string begin = std::string(kFilesInUseBegin) + "\n", end = std::string("\n") + kFilesInUseEnd;
    const struct {
        const char* name;
        const char* programs;
        std::string files;
        std::string middle;
    } cases[] = {
        {"programs named", "Host\nEditor", "C:\\App\\a.dll\n", "Host\nEditor\n"},
        {"each name once, whatever its case", "Host\nEditor\r\nHOST\n\n", "C:\\App\\a.dll\n", "Host\nEditor\n"},
        {"none named: the files", "", "C:\\App\\a.dll\nC:\\App\\b.dll\n", "C:\\App\\a.dll\nC:\\App\\b.dll\n"},
        {"blank names count as none", "\n \n", "C:\\App\\a.dll", "C:\\App\\a.dll\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Question(c.programs, c.files), begin + c.middle + end);
    }
}

TEST(FilesInUse, ALongListOfFilesEndsWithACount) {
    std::string files;
    // With kMostListedFiles + 3 files, the checks below expect the list to stop after f9 and then
    // read "(3 more files)".
    for (int k = 0; k < kMostListedFiles + 3; ++k) files += "C:\\App\\f" + std::to_string(k) + "\n";
    std::string text = Question("", files);
    EXPECT_NE(text.find("C:\\App\\f9\n(3 more files)\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("C:\\App\\f10"), std::string::npos);
}

}  // namespace
