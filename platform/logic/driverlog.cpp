// The layer's debug log: off unless TORVA_SDLDEBUG names standard output
// ("-") or a file. Every line carries the layer's prefix and is flushed at
// once, so that the log is complete even when the process dies right after.
#include <cstdarg>
#include <cstdio>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

static FILE *_sdl_debug_file;

void _closelog()
{
    if (_sdl_debug_file != nullptr && _sdl_debug_file != stdout) fclose(_sdl_debug_file);
    _sdl_debug_file = nullptr;
}

void _openlog(const char *where)
{
    _closelog();
    if (where == nullptr) return;
    _sdl_debug_file = (where[0] == '-' && where[1] == '\0') ? stdout : fopen(where, "w");
    if (_sdl_debug_file == nullptr) {
        printf("TORVASDL: -WARNING- Could not open debug file!\n");
        return;
    }
    setbuf(_sdl_debug_file, nullptr);
}

bool _logopen() { return _sdl_debug_file != nullptr; }

void sdldebug(const char *fmt, ...)
{
    if (_sdl_debug_file == nullptr) return;
    fprintf(_sdl_debug_file, "%s: ", "TORVASDL");
    va_list ap;
    va_start(ap, fmt);
    vfprintf(_sdl_debug_file, fmt, ap);
    va_end(ap);
    fprintf(_sdl_debug_file, "\n");
    fflush(_sdl_debug_file);
}

bool appendlogtext(char *buf, const char *piece)
{
    size_t len = 0, plen = 0;
    while (buf[len] != '\0') len++;
    while (piece[plen] != '\0') plen++;
    if (len + plen > 254) {
        const char *more = " ...";
        size_t at = len >= 4 ? len - 4 : 0;
        for (size_t i = 0; i < 4; i++) buf[at + i] = more[i];
        buf[at + 4] = '\0';
        return false;
    }
    for (size_t i = 0; i <= plen; i++) buf[len + i] = piece[i];
    return true;
}
