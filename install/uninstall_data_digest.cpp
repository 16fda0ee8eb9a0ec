#include "install/uninstall_data_digest.h"

#include "support/sha256.h"

Text DataDigestText(std::string_view log, std::string_view record) {
    char a[65], b[65];
    Sha256Hex(log.data(), log.size(), a);
    Sha256Hex(record.data(), record.size(), b);
    return Text(a) + " " + b;
}
