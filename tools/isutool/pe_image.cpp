/*
 * Decides from the raw bytes of a Windows program image whether pack may append a script to it,
 * and which bitness a library has. Both functions follow the same chain: the "MZ" header, then the
 * PE header found through the 32-bit offset at 0x3c, then its machine and characteristics fields.
 * PackableImageProblem goes on to the optional header, the section table and the certificate
 * directory entry. Reader does the bounds checks and little-endian reads over the one byte string,
 * so each field is tested with Has before Get reads it.
 */
#include "tools/isutool/pe_image.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr uint16_t kMachineI386 = 0x014c;
constexpr uint16_t kMagicPe32 = 0x010b;
constexpr uint16_t kExecutableImage = 0x0002;
constexpr uint16_t kDll = 0x2000;
constexpr size_t kCertificateEntry = 4;  // index in the data directory

struct Reader {
    const std::string& bytes;
    // Compares length with the room left after offset, so offset + length is never computed and
    // cannot overflow; Has(size, 0) is true.
    bool Has(size_t offset, size_t length) const { return offset <= bytes.size() && length <= bytes.size() - offset; }
    uint32_t Get(size_t offset, int length) const {
        uint32_t value = 0;
        // Little-endian: the bytes 4c 01 at offset give 0x014c; every call here reads 2 or 4
        // bytes.
        for (int i = length - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
        return value;
    }
};

std::string Hex(uint32_t value) {
    char text[16];
    // At least four hex digits: 0x14c prints as 0x014c and 0x8664 as 0x8664.
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(value));
    return text;
}

const char* MachineName(uint32_t machine) {
    switch (machine) {
    case 0x8664: return " (x86-64)";
    case 0xaa64: return " (ARM64)";
    case 0x01c4: return " (ARM)";
    default: return "";
    }
}

}  // namespace

std::string PackableImageProblem(const std::string& image, const std::string& name) {
    const Reader r{image};
    const std::string notWindows = name + " is not a Windows program";
    if (!r.Has(0, 64) || image[0] != 'M' || image[1] != 'Z') return notWindows + " (it does not begin with \"MZ\")";
    // Offset of the PE header; the Has below rejects one whose 24 bytes of signature and file
    // header run past the end.
    const size_t pe = r.Get(0x3c, 4);
    if (!r.Has(pe, 24) || image.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
        return notWindows + " (it has no PE header)";
    const uint32_t machine = r.Get(pe + 4, 2);
    if (machine != kMachineI386)
        return name + " is a Windows program for machine " + Hex(machine) + MachineName(machine) +
               ", not a 32-bit one (i386)";
    const size_t optional = pe + 24;
    const size_t optionalSize = r.Get(pe + 20, 2);
    if (!r.Has(optional, 2) || optionalSize < 2) return notWindows + " (its PE header has no optional header)";
    const uint32_t magic = r.Get(optional, 2);
    if (magic != kMagicPe32) return name + " is not a PE32 image (optional header magic " + Hex(magic) + ")";
    const uint32_t characteristics = r.Get(pe + 22, 2);
    if (!(characteristics & kExecutableImage) || (characteristics & kDll))
        return name + " is a library or an object, not a program (characteristics " + Hex(characteristics) + ")";

    // A cut download or a damaged header packs into a file Windows refuses
    // ("Bad EXE format"): headers and every section's bytes lie inside the file.
    if (!r.Has(optional, 96)) return notWindows + " (it ends inside its headers: cut short?)";
    // Count of data directories, 8 bytes each after the 96 fixed bytes of a PE32 optional header.
    const uint32_t directories = r.Get(optional + 92, 4);
    // The size must hold every directory, with at most 16 of them: with 16 directories it must be
    // exactly 224 (96 + 128); with 5, at least 136.
    if (optionalSize < 96 || optionalSize > 96 + 8 * 16 || directories > 16 || optionalSize < 96 + 8 * directories)
        return notWindows + " (its optional header's size " + std::to_string(optionalSize) +
               " does not fit its " + std::to_string(directories) + " data directories)";
    if (!r.Has(optional, optionalSize)) return notWindows + " (it ends inside its headers: cut short?)";
    const size_t sections = optional + optionalSize;
    const uint32_t sectionCount = r.Get(pe + 6, 2);
    const uint32_t headersSize = r.Get(optional + 60, 4);
    // Each section header is 40 bytes, so three sections need 120 bytes after the optional header;
    // the headers' declared size must also fit in the file.
    if (!r.Has(sections, 40 * size_t{sectionCount}) || headersSize > image.size())
        return notWindows + " (it ends inside its headers: cut short?)";
    for (uint32_t k = 0; k < sectionCount; ++k) {
        const size_t at = sections + 40 * size_t{k};
        const uint32_t rawSize = r.Get(at + 16, 4), rawOffset = r.Get(at + 20, 4);
        // Sections with no raw data take no file bytes and are not checked.
        if (rawSize != 0 && !r.Has(rawOffset, rawSize))
            return notWindows + " (section " + std::to_string(k + 1) + " lies beyond its end: cut short?)";
    }

    // Signing tools fill this entry and append the certificate after the image;
    // bytes appended after that are outside the signature and void it.
    const size_t entry = optional + 96 + 8 * kCertificateEntry;
    // Entry 4 counts only if the file reaches it, the optional header's size covers it (at least
    // 136 bytes) and the directory count exceeds 4.
    const bool hasEntry = r.Has(entry, 8) && optionalSize >= entry + 8 - optional &&
                          r.Get(optional + 92, 4) > kCertificateEntry;
    if (hasEntry && (r.Get(entry, 4) != 0 || r.Get(entry + 4, 4) != 0))
        return name +
               " already carries a signature (its certificate table is set), and a script appended after it "
               "would break it. Pack the unsigned Setup.exe first, then sign the packed file";
    return "";
}

int LibraryBits(const std::string& header) {
    const Reader r{header};
    if (!r.Has(0, 64) || header[0] != 'M' || header[1] != 'Z') return 0;
    const size_t pe = r.Get(0x3c, 4);
    if (!r.Has(pe, 24) || header.compare(pe, 4, std::string("PE\0\0", 4)) != 0 || !(r.Get(pe + 22, 2) & kDll))
        return 0;
    const uint32_t machine = r.Get(pe + 4, 2);
    // Any other machine gives 0, even for a DLL.
    return machine == kMachineI386 ? 32 : machine == 0x8664 || machine == 0xaa64 ? 64 : 0;
}
