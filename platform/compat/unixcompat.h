// Small POSIX helpers the rest of the program uses in place of the old DOS
// library calls.
#pragma once
#include <cstdint>

// Size in bytes of the open disk file behind an OS descriptor, -1 when the
// size cannot be determined.
int32_t filelength(int32_t fhandle);

// Case-insensitive comparison: 0 when equal ignoring case, 1 when x sorts
// after y, -1 when before. Characters are compared as unsigned bytes.
int32_t stricmp(const char *x, const char *y);

// Port reads of the old DOS code: there are no ports; each read is reported
// (with where it came from) on the error stream and gives 0.
int32_t _kinp_handler(int32_t port, const char *source_file, int32_t source_line);
int32_t _inp_handler(int32_t port, const char *source_file, int32_t source_line);
