/*
 * Gives a file's size by descriptor, compares strings without regard to ASCII case, and answers
 * port reads with 0 after logging the caller.
 */
#include "platform/compat/unixcompat.h"

#include <cstdio>
#include <sys/stat.h>

int32_t filelength(int32_t fhandle)
{
    struct stat st;
    if (fstat(fhandle, &st) != 0) return -1;
    // A larger size would not fit the result, so it gives -1 like a failed fstat.
    if (st.st_size > INT32_MAX) return -1;
    return (int32_t)st.st_size;
}

static uint8_t upcase(uint8_t c) { return (c >= 'a' && c <= 'z') ? (uint8_t)(c - 32) : c; }

int32_t stricmp(const char *x, const char *y)
{
    const uint8_t *a = (const uint8_t *)x, *b = (const uint8_t *)y;
    for (;; a++, b++) {
        // Folding to upper case puts '_' (95) after 'z' (122, compared as 90); bytes from 128 up
        // sort after ASCII.
        uint8_t ca = upcase(*a), cb = upcase(*b);
        if (ca != cb) return ca > cb ? 1 : -1;
        if (ca == 0) return 0;
    }
}

int32_t _kinp_handler(int32_t port, const char *source_file, int32_t source_line)
{
    fprintf(stderr, "kinp(0x%X) call in %s, line %d.\n", (unsigned)port, source_file, (int)source_line);
    return 0;
}

int32_t _inp_handler(int32_t port, const char *source_file, int32_t source_line)
{
    fprintf(stderr, "inp(0x%X) call in %s, line %d.\n", (unsigned)port, source_file, (int)source_line);
    return 0;
}
