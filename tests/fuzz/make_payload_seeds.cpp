// Writes the payload fuzzer's seeds with the packer's own code at build time,
// so that they follow the layout as it is: a few small packages, each in the
// shapes that reach the reader's rarer paths (stored blocks, several coded
// blocks, a window that goes round, a dictionary of 3 * 2^n bytes, empty
// files and folders). The files get one fixed time, so that every build
// writes the same seeds.
//
// Usage: make_payload_seeds <output folder>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/isutool/payload_pack.h"

namespace fs = std::filesystem;

namespace {

std::string Prose(size_t size, int salt) {
    std::string s;
    for (int n = 0; s.size() < size; ++n) s += "line " + std::to_string((n * salt) % 97) + " of a readme\r\n";
    return s.substr(0, size);
}

std::string Noise(size_t size, uint32_t seed) {
    std::string s(size, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

struct File {
    const char* name;  // "/" between the pieces; ending in "/": a folder
    std::string bytes;
};

struct Seed {
    const char* name;
    std::vector<File> files;
    PayloadShape shape;
};

bool Write(const fs::path& folder, const Seed& seed, std::string* problem) {
    const fs::path pkg = folder / (std::string(seed.name) + ".pkg");
    fs::remove_all(pkg);
    fs::create_directories(pkg);
    for (const File& f : seed.files) {
        const fs::path path = pkg / fs::path(f.name).relative_path();
        std::string name = f.name;
        if (name.back() == '/') {
            fs::create_directories(path);
            continue;
        }
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << f.bytes;
    }
    const struct timespec fixed[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(pkg))
        utimensat(AT_FDCWD, e.path().c_str(), fixed, 0);
    std::vector<PackItem> items;
    *problem = ListPackageFolder(pkg.string(), items);
    std::ostringstream out;
    PayloadFigures figures;
    if (problem->empty()) *problem = WritePayload(items, out, figures, seed.shape);
    fs::remove_all(pkg);
    if (!problem->empty()) return false;
    std::ofstream(folder / seed.name, std::ios::binary) << out.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_payload_seeds <output folder>\n";
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    const std::vector<File> mixed = {
        {"Readme.txt", Prose(3000, 7)},  {"Empty.dat", ""},           {"noise.bin", Noise(1500, 1)},
        {"App.exe", Prose(12000, 3)},    {"Data/c.dll", Prose(6000, 5)}, {"Data/Old.txt", "old"},
        {"Data/Deeper/x.y.z", Noise(10, 3)}, {"NoExt", "no extension"}, {"EmptyFolder/", ""},
    };
    const Seed seeds[] = {
        {"mixed-blocks", mixed, PayloadShape()},
        // Blocks larger than their dictionary: the decoder goes round its window.
        {"small-blocks", mixed, PayloadShape{4096, 4096}},
        {"dictionary-3x2n", {{"App.exe", Prose(20000, 11)}, {"b.txt", Prose(9000, 13)}}, PayloadShape{16384, 3u << 12}},
        {"one-coded-file", {{"Readme.txt", Prose(2000, 17)}}, PayloadShape()},
        {"only-empty-files-and-folders", {{"a.txt", ""}, {"Sub/", ""}, {"Sub/b", ""}, {"Sub/Inner/", ""}},
         PayloadShape()},
    };
    for (const Seed& seed : seeds) {
        std::string problem;
        if (!Write(folder, seed, &problem)) {
            std::cerr << "make_payload_seeds: " << seed.name << ": " << problem << "\n";
            return 1;
        }
    }
    return 0;
}
