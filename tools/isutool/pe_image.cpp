#include "tools/isutool/pe_image.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr uint16_t kMachineI386 = 0x014c;
constexpr uint16_t kMagicPe32 = 0x010b;
constexpr uint16_t kExecutableImage = 0x0002;
constexpr uint16_t kDll = 0x2000;
constexpr size_t kCertificateEntry = 4;  // index in the data directory

struct Reader {
    const std::string& bytes;
    bool Has(size_t offset, size_t length) const { return offset <= bytes.size() && length <= bytes.size() - offset; }
    uint32_t Get(size_t offset, int length) const {
        uint32_t value = 0;
        for (int i = length - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
        return value;
    }
};

std::string Hex(uint32_t value) {
    char text[16];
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

    // Signing tools fill this entry and append the certificate after the image;
    // bytes appended after that are outside the signature and void it.
    const size_t entry = optional + 96 + 8 * kCertificateEntry;
    const bool hasEntry = r.Has(entry, 8) && optionalSize >= entry + 8 - optional &&
                          r.Get(optional + 92, 4) > kCertificateEntry;
    if (hasEntry && (r.Get(entry, 4) != 0 || r.Get(entry + 4, 4) != 0))
        return name +
               " already carries a signature (its certificate table is set), and a script appended after it "
               "would break it. Pack the unsigned Setup.exe first, then sign the packed file";
    return "";
}
