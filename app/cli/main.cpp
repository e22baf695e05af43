#include "cli/cli.h"

#include <unistd.h>

#include <iostream>

int main(int argc, char** argv) {
    return ruvezuv::cli::runCli(argc, argv, std::cout, std::cerr, isatty(STDERR_FILENO) != 0,
                                isatty(STDOUT_FILENO) != 0);
}
