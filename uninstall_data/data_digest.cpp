#include "uninstall_data/data_digest.h"

#include "support/sha256.h"

Text DataDigestText(std::string_view log, std::string_view record) { return Sha256Text(log) + " " + Sha256Text(record); }
