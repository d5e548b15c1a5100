// The screen options of the command line.
#include "game/screenmode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl_driver.h"

// Takes the screen options out of argv and stores what they ask for in globals that outlive the
// call. takescreenargs walks the list once, passes each value to parsesize or parsescale, and
// packs the remaining arguments together in place. The first bad value ends the walk with -1, so
// options ahead of it have already taken effect.
int32_t screenmodew, screenmodeh;
bool screenscalegiven;

namespace {

bool parsesize(const char *text, int32_t *w, int32_t *h)
{
    if (text == nullptr) return false;
    char *end = nullptr;
    const long a = strtol(text, &end, 10);
    // strtol would accept a sign or leading blanks, so the character after the x must be a digit:
    // "640x-480" and "640x 480" both fail here.
    if (end == text || *end != 'x' || end[1] < '0' || end[1] > '9') return false;
    const char *p = end + 1;
    const long b = strtol(p, &end, 10);
    if (*end != '\0' || text[0] < '0' || text[0] > '9') return false;
    // Both numbers are checked before either is stored, so a refused size leaves the old one
    // intact.
    if (a < 1 || b < 1 || a > MAXXDIM || b > MAXYDIM) return false;
    *w = (int32_t)a;
    *h = (int32_t)b;
    return true;
}

bool parsescale(const char *text, int32_t *n)
{
    if (text == nullptr || text[0] < '0' || text[0] > '9') return false;
    char *end = nullptr;
    const long v = strtol(text, &end, 10);
    if (*end != '\0' || v < 0 || v > MAXSCREENSCALE) return false;
    *n = (int32_t)v;
    return true;
}

}  // namespace

int32_t takescreenargs(int32_t argc, char **argv, char *error, size_t errorsize)
{
    int32_t out = argc > 0 ? 1 : 0;
    for (int32_t i = 1; i < argc; i++) {
        const char *a = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (strcmp(a, "-screen") == 0) {
            if (!parsesize(value, &screenmodew, &screenmodeh)) {
                snprintf(error, errorsize, "-screen wants WIDTHxHEIGHT between 1x1 and %dx%d, not \"%s\"", (int)MAXXDIM,
                         (int)MAXYDIM, value != nullptr ? value : "");
                return -1;
            }
            i++;
        } else if (strcmp(a, "-scale") == 0) {
            if (!parsescale(value, &screenscale)) {
                snprintf(error, errorsize, "-scale wants a whole factor from 0 to %d, not \"%s\"", (int)MAXSCREENSCALE,
                         value != nullptr ? value : "");
                return -1;
            }
            screenscalegiven = true;
            i++;
        } else if (strcmp(a, "-aspect43") == 0) {
            screenaspect43 = 1;
        } else {
            // out never passes i, so no unread argument is overwritten: "game -scale 2 foo" moves
            // foo to slot 1 and returns 2.
            argv[out++] = argv[i];
        }
    }
    if (out < argc) argv[out] = nullptr;
    return out;
}
