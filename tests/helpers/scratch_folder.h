// Scratch folders and the file helpers of the tests, the same in both
// configurations: paths are written with "\" as the product writes them and
// become "/" natively. Under Wine every test program has a prefix of its own;
// natively the folders go when the program ends. Free of product code, so that
// the end-to-end driver links it too.
#pragma once

#include <set>
#include <string>

// A new empty folder for this program, without a trailing "\"; a name makes
// it easier to find and is reused emptied when asked for again.
std::string ScratchFolder(const std::string& name = "");

// A fresh scratch folder that is the current directory for the object's life,
// for code that looks its files up relative to the current directory.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

  private:
    std::string previous_;
};

void MakeFolder(const std::string& path);
// Deletes the folder with everything in it, read-only entries too.
void RemoveTree(const std::string& path);
void WriteFileText(const std::string& path, const std::string& content);
// The file's bytes, "" when it cannot be read.
std::string ReadFileText(const std::string& path);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Names of the files (not folders) directly in folder.
std::set<std::string> FilesIn(const std::string& folder);
void MakeReadOnly(const std::string& path);
// False when the attribute could not be set.
bool MakeSystem(const std::string& path);
