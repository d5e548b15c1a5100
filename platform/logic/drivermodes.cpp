// The list of screen resolutions the game may switch between: six standard
// sizes, whatever the display lists, one the user asks for, all under a
// ceiling, without duplicates, smallest first. Built once.
#include <cstdio>
#include <cstdlib>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

// Builds the table of selectable screen sizes in parallel arrays that share one index and one
// count. getvalidvesamodes gathers the sizes through addvalidmode, drops those above the ceiling,
// then the repeats, and sorts what is left. Repeats must go before the sort, which would swap two
// equal neighbours forever. Two environment variables shape the result; text that parseresolution
// rejects is logged and otherwise ignored.
int32_t validmodecnt;
int32_t validmodexdim[MAXVALIDMODES], validmodeydim[MAXVALIDMODES];
int16_t validmode[MAXVALIDMODES];

static bool modesbuilt;

void addvalidmode(int32_t w, int32_t h, const char *what)
{
    // A full table ignores further sizes without logging them.
    if (validmodecnt >= MAXVALIDMODES) return;
    sdldebug("Adding %s resolution (%dx%d).", what, (int)w, (int)h);
    validmodexdim[validmodecnt] = w;
    validmodeydim[validmodecnt] = h;
    // The number given here travels with its entry through removals and sorting, so later it need
    // not equal the entry's position.
    validmode[validmodecnt] = (int16_t)validmodecnt;
    validmodecnt++;
}

static void removevalidmode(int32_t i, const char *why)
{
    sdldebug("Removing resolution #%d, %dx%d [%s].", (int)i, (int)validmodexdim[i], (int)validmodeydim[i], why);
    for (int32_t j = i + 1; j < validmodecnt; j++) {
        validmodexdim[j - 1] = validmodexdim[j];
        validmodeydim[j - 1] = validmodeydim[j];
        validmode[j - 1] = validmode[j];
    }
    validmodecnt--;
}

// A plain run of decimal digits (no sign, no blanks) that fits in 31 bits.
static const char *parsenumber(const char *s, int32_t *val)
{
    int64_t v = 0;
    const char *p = s;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        // Checked after each digit, so v is below 2^31 before the next multiplication and the
        // 64-bit value cannot overflow, however long the text.
        if (v > INT32_MAX) return nullptr;
        p++;
    }
    if (p == s) return nullptr;
    *val = (int32_t)v;
    return p;
}

// "800x600" gives 800 and 600; "800x", "800x600 " and "1x600" are refused. The outputs are written
// only on success.
bool parseresolution(const char *text, int32_t *w, int32_t *h)
{
    if (text == nullptr) return false;
    int32_t x, y;
    const char *p = parsenumber(text, &x);
    if (p == nullptr || *p != 'x' || p[1] == '\0') return false;
    p = parsenumber(p + 1, &y);
    if (p == nullptr || *p != '\0') return false;
    if (x <= 1 || y <= 1) return false;
    *w = x;
    *h = y;
    return true;
}

static void addphysicalmodes()
{
    static int32_t w[MAXVALIDMODES], h[MAXVALIDMODES];
    int32_t n = backend_listmodes(sdl_flags | VIDEOFLAG_FULLSCREEN, w, h, MAXVALIDMODES);
    // With no full screen modes listed, the flag is cleared in sdl_flags itself, so the change
    // outlasts this query.
    if (n == 0) {
        sdl_flags &= ~VIDEOFLAG_FULLSCREEN;
        n = backend_listmodes(sdl_flags, w, h, MAXVALIDMODES);
    }
    if (n > 0) {
        sdldebug("Highest physical resolution is (%dx%d).", (int)w[0], (int)h[0]);
        for (int32_t i = 0; i < n; i++) addvalidmode(w[i], h[i], "physical");
    } else {
        sdldebug("Couldn't get any physical resolutions.");
    }
}

static void sortvalidmodes()
{
    bool swapped;
    do {
        swapped = false;
        for (int32_t i = 0; i + 1 < validmodecnt; i++) {
            // Both sides must be at least as large for a swap: 800x600 before 640x480 changes
            // places, but 800x480 before 640x600 stays, since neither contains the other.
            if (validmodexdim[i] >= validmodexdim[i + 1] && validmodeydim[i] >= validmodeydim[i + 1]) {
                int32_t tx = validmodexdim[i], ty = validmodeydim[i];
                int16_t tm = validmode[i];
                validmodexdim[i] = validmodexdim[i + 1];
                validmodeydim[i] = validmodeydim[i + 1];
                validmode[i] = validmode[i + 1];
                validmodexdim[i + 1] = tx;
                validmodeydim[i + 1] = ty;
                validmode[i + 1] = tm;
                swapped = true;
            }
        }
    } while (swapped);
}

void getvalidvesamodes()
{
    static const int32_t stdw[6] = {320, 320, 640, 640, 800, 1024};
    static const int32_t stdh[6] = {200, 240, 350, 480, 600, 768};

    // Later calls keep the first list, even if the environment has changed since.
    if (modesbuilt) return;
    modesbuilt = true;

    vidoption = 1;
    validmodecnt = 0;
    for (int32_t i = 0; i < 6; i++) addvalidmode(stdw[i], stdh[i], "standard");

    addphysicalmodes();

    int32_t w, h;
    const char *user = getenv("TORVA_USERSCREENRES");
    if (user != nullptr) {
        if (parseresolution(user, &w, &h))
            addvalidmode(w, h, "user defined");
        else
            sdldebug("User defined resolution [%s] is bogus!", user);
    }

    int32_t maxw = MAXXDIM, maxh = MAXYDIM;
    const char *ceiling = getenv("TORVA_MAXSCREENRES");
    if (ceiling != nullptr) {
        if (parseresolution(ceiling, &w, &h)) {
            maxw = w;
            maxh = h;
        } else {
            sdldebug("User's resolution ceiling [%s] is bogus!", ceiling);
        }
    }
    sdldebug("Setting resolution ceiling to (%ldx%ld).", (long)maxw, (long)maxh);

    // The index stands still after a removal, because the next entry has moved into slot i. The
    // user's own size is held to the ceiling too.
    for (int32_t i = 0; i < validmodecnt;) {
        if (validmodexdim[i] > maxw || validmodeydim[i] > maxh)
            removevalidmode(i, "above resolution ceiling");
        else
            i++;
    }
    // The earliest of equal sizes survives, so a standard size stays and its physical twin goes.
    for (int32_t i = 0; i < validmodecnt; i++) {
        for (int32_t j = i + 1; j < validmodecnt;) {
            if (validmodexdim[j] == validmodexdim[i] && validmodeydim[j] == validmodeydim[i])
                removevalidmode(j, "duplicate");
            else
                j++;
        }
    }

    sortvalidmodes();

    if (_logopen()) {
        char text[256] = "";
        char piece[64];
        for (int32_t i = 0; i < validmodecnt; i++) {
            snprintf(piece, sizeof piece, " (%ldx%ld)", (long)validmodexdim[i], (long)validmodeydim[i]);
            // appendlogtext returns false once the text is full, having ended it with " ..."; only
            // the log line is cut, not the list.
            if (!appendlogtext(text, piece)) break;
        }
        sdldebug("Final sorted modelist:%s", text);
    }
}
