// isutool: the vendor's tool for setup scripts; see --help.
#include <iostream>

#include "tools/isutool/cli.h"

int main(int argc, char** argv) {
    return IsutoolMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
