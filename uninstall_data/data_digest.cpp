/*
 * Builds and checks the entry's digest value: two SHA-256 texts joined by one blank, the record's
 * half being whatever follows the first blank.
 */
#include "uninstall_data/data_digest.h"

#include "support/sha256.h"

Text DataDigestText(std::string_view log, std::string_view record) { return Sha256Text(log) + " " + Sha256Text(record); }

Text RecordDigestOf(const Text& entryValue) {
    size_t blank = entryValue.Find(' ');
    return blank == Text::npos ? Text() : entryValue.Sub(blank + 1);
}

bool IsProvenRecord(const Text& entryValue, const Text& recordBytes) {
    Text digest = RecordDigestOf(entryValue);
    return !digest.empty() && digest == Sha256Text(recordBytes.view());
}
