#include "cli/cli.h"

#include <iostream>

int main(int argc, char** argv) {
    return ruvezuv::cli::runCli(argc, argv, std::cout, std::cerr);
}
