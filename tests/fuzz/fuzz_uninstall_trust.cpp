// Bytes in where the uninstaller trusts nothing: an UninstallString of any
// program's entry, a digest value, a pattern and a name, two record times.
// None may crash; each answer keeps its promise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "uninstall_data/record_time_rules.h"
#include "support/sha256.h"
#include "uninstall_data/data_digest.h"
#include "uninstall/data_proof_rules.h"
#include "uninstall/removal_rules.h"
#include "uninstall/shared_file_rules.h"
#include "uninstall/system_item_rules.h"
#include "support/strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.find('\0') != std::string_view::npos) return 0;
    Text text(bytes);

    // An entry's folder is one this engine's uninstaller runs from, full.
    Text folder = UninstallerFolderOfEntry(text);
    if (!folder.empty() && (folder.back() != '\\' || CanonicalPath(folder).empty())) std::abort();

    // Only the very digests prove the data.
    DataFacts facts;
    facts.entryExists = true;
    facts.stored = text;
    facts.logDigest = Sha256Text("log");
    facts.recordExists = true;
    facts.recordDigest = Sha256Text("record");
    if (ProveData(facts) == DataProof::Proven && text != DataDigestText("log", "record")) std::abort();

    // A pattern and a name, split at the first line break.
    size_t cut = bytes.find('\n');
    if (cut != std::string_view::npos) {
        Text pattern(bytes.substr(0, cut)), name(bytes.substr(cut + 1));
        if (NameMatches(pattern, name) != NameMatches(pattern, UpperText(name))) std::abort();
        if (name.Find('*') == Text::npos && name.Find('?') == Text::npos && !NameMatches(name, name)) std::abort();
    }

    // A second-version time matches itself only; a first-version one itself too.
    if (size >= 8) {
        uint32_t a, b;
        memcpy(&a, data, 4);
        memcpy(&b, data + 4, 4);
        if (RecordedTimeMatches(a, false, b) != (a == b)) std::abort();
        if (FatTimeSeconds(a) >= 0 && !RecordedTimeMatches(a, true, a)) std::abort();
    }
    return 0;
}
