// ruvezuv-mdb-read PATH [TABLE]: the Access reader the programs start for every read of a database,
// so that a damaged file can only take this process down.
#include "platform/mdb/reader_program.h"

int main(int argc, char** argv) {
    return ruvezuv::mdb::runReaderProgram(argc, argv);
}
