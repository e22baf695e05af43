#pragma once

namespace ruvezuv::mdb {

// The Access reader program, `ruvezuv-mdb-read PATH [TABLE]`: the table names of PATH, or the rows of
// TABLE, in the wire format (wire_format.h) on standard output; errors are sent the same way, as values.
// Exit status 0 when a reply was written, 2 on wrong arguments, 1 when the reply could not be written.
// Its address space is limited (RLIMIT_AS, kReaderMemoryLimit), so a loop in the reading library on a
// damaged file ends in a refused allocation rather than in gigabytes of memory.
int runReaderProgram(int argc, const char* const* argv);

inline constexpr unsigned long kReaderMemoryLimit = 512UL << 20;

}  // namespace ruvezuv::mdb
