/*
 * Table-driven checks of the path-splitting and backslash helpers on fixed strings, with no
 * file-system access. Only the backslash and the drive colon separate pieces; a forward slash
 * stays part of the name, as "a/b.c" shows. FilePathPart keeps the trailing separator. FileDirPart
 * drops it, except at a root such as "C:\\", "\\" or "\\\\", which keep it.
 */
#include "support/paths.h"

#include <gtest/gtest.h>

TEST(Paths, PathPieces) {
    // The extension starts at the last dot of the name only. "C:\\Dir.old\\File" has none,
    // "Archive.tar.gz" gives ".gz", "File." gives ".", and a leading dot makes all of ".profile"
    // the extension.
    struct Case { const char* in; const char* path; const char* dir; const char* name; const char* ext; } cases[] = {
        {"C:\\Dir\\File.txt", "C:\\Dir\\", "C:\\Dir", "File.txt", ".txt"},
        {"C:\\File.txt", "C:\\", "C:\\", "File.txt", ".txt"},
        {"C:File", "C:", "C:", "File", ""},
        {"File.txt", "", "", "File.txt", ".txt"},
        {"C:\\Dir\\", "C:\\Dir\\", "C:\\Dir", "", ""},
        {"\\File", "\\", "\\", "File", ""},
        {"\\\\Server\\Share\\File", "\\\\Server\\Share\\", "\\\\Server\\Share", "File", ""},
        {"\\\\", "\\\\", "\\\\", "", ""},
        {"C:\\Dir.old\\File", "C:\\Dir.old\\", "C:\\Dir.old", "File", ""},
        {"Archive.tar.gz", "", "", "Archive.tar.gz", ".gz"},
        {"File.", "", "", "File.", "."},
        {".profile", "", "", ".profile", ".profile"},
        {"a/b.c", "", "", "a/b.c", ".c"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.path, FilePathPart(c.in)) << "FilePathPart of " << c.in;
        EXPECT_EQ(c.dir, FileDirPart(c.in)) << "FileDirPart of " << c.in;
        EXPECT_EQ(c.name, FileNamePart(c.in)) << "FileNamePart of " << c.in;
        EXPECT_EQ(c.ext, FileExtPart(c.in)) << "FileExtPart of " << c.in;
    }
}

// Both parts are capped at 255 characters. The name keeps its first 255, and the extension counts
// its dot, hence "." plus 254.
TEST(Paths, NameAndExtensionAreCutTo255) {
    Text longName(300, 'n');
    EXPECT_EQ(Text(255, 'n'), FileNamePart("C:\\" + longName));
    EXPECT_EQ("." + Text(254, 'n'), FileExtPart("C:\\x." + longName));
}

// The new extension replaces everything from the last dot of the name. An empty extension removes
// it, and a dot in a folder name is left alone.
TEST(Paths, ReplaceFileExt) {
    struct Case { const char* name; const char* ext; const char* want; } cases[] = {
        {"Setup", ".isu", "Setup.isu"}, {"Name.txt", ".uns", "Name.uns"}, {"Archive.", ".zip", "Archive.zip"},
        {"Name.txt", "", "Name"}, {"C:\\Dir.old\\File", ".bak", "C:\\Dir.old\\File.bak"},
        {"a.b.c", ".d", "a.b.d"}, {"", ".x", ".x"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, ReplaceFileExt(c.name, c.ext)) << c.name << " + " << c.ext;
}

// WithTrailingBackslash adds one only when the text does not already end in a backslash.
// WithoutTrailingBackslash removes exactly one, so "C:\\Dir\\\\" keeps one. A forward slash does
// not count.
TEST(Paths, TrailingBackslash) {
    struct Case { const char* in; const char* with; const char* without; } cases[] = {
        {"", "", ""},
        {"C:", "C:\\", "C:"},
        {"C:\\", "C:\\", "C:"},
        {"C:\\Dir\\", "C:\\Dir\\", "C:\\Dir"},
        {"C:\\Dir\\\\", "C:\\Dir\\\\", "C:\\Dir\\"},
        {"C:\\Dir", "C:\\Dir\\", "C:\\Dir"},
        {"a/", "a/\\", "a/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.with, WithTrailingBackslash(c.in)) << "WithTrailingBackslash of " << c.in;
        EXPECT_EQ(c.without, WithoutTrailingBackslash(c.in)) << "WithoutTrailingBackslash of " << c.in;
    }
}
