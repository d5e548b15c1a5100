// The overlay of the view: crosshair, notices, weapon box, frame rate, demo
// mark. Clocks here are the real ones (totalclock, getticks), never the
// game's lockclock, and nothing is written but this file's own state.
#include "game/screen/hud.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "game/actors/weapontables.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

int32_t showcrosshair = 1;
int32_t showfps;
int32_t demomark;

namespace {

constexpr int32_t NOTICECHARS = 40;  // one row of the 8 x 8 font at 320 pixels
char noticeline[NOTICECHARS + 1];
int32_t noticeuntil;

// The palette entry nearest a colour (levels 0..63), looked up once each.
uint8_t nearest(int32_t r, int32_t g, int32_t b)
{
    int32_t best = 0, bestd = 1 << 30;
    for (int32_t i = 0; i < 256; i++) {
        int32_t dr = palette[i * 3] - r, dg = palette[i * 3 + 1] - g, db = palette[i * 3 + 2] - b;
        int32_t d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (d < bestd) bestd = d, best = i;
    }
    return (uint8_t)best;
}

void setnotice(const char *fmt, va_list ap)
{
    vsnprintf(noticeline, sizeof noticeline, fmt, ap);
    noticeuntil = wadd(totalclock.load(std::memory_order_relaxed), NOTICETIME);
}

bool shownhere(int16_t snum)
{
    if (snum == myconnectindex || snum == screenpeek) return true;
    // Split screen: every player is this machine's.
    return option[OPT_NETWORK] == 0;
}

void crosshair()
{
    static const uint8_t col = nearest(63, 63, 40);
    const int32_t cx = (windowx1 + windowx2 + 1) >> 1, cy = (windowy1 + windowy2 + 1) >> 1;
    // Bigger on big frames, so that it stays about as visible.
    const int32_t r = ydim >= 720 ? 6 : (ydim >= 400 ? 4 : 3), gap = r >> 1;
    drawline256((cx - r) << 12, cy << 12, (cx - gap) << 12, cy << 12, col);
    drawline256((cx + gap) << 12, cy << 12, (cx + r) << 12, cy << 12, col);
    drawline256(cx << 12, (cy - r) << 12, cx << 12, (cy - gap) << 12, col);
    drawline256(cx << 12, (cy + gap) << 12, cx << 12, (cy + r) << 12, col);
}

// Frames a second over the last whole second or more.
void framerate()
{
    static uint32_t since = 0;
    static int32_t frames = 0, shown = 0;
    const uint32_t now = getticks();
    frames++;
    if (since == 0) since = now;
    if (now - since >= 1000) {
        shown = (int32_t)((int64_t)frames * 1000 / (int64_t)(now - since));
        frames = 0;
        since = now;
    }
    if (!showfps) return;
    char buf[16];
    snprintf(buf, sizeof buf, "%d fps", (int)shown);
    printext256_noupdate(xdim - 8 * (int32_t)strlen(buf) - 2, 2, 31, -1, buf, 0);
}

const char *weaponname(int32_t w)
{
    static const char *const names[NUMWEAPONS] = {"MGUN", "GUN", "BOMBS", "MISSILE", "GRABBER"};
    return w >= 0 && w < NUMWEAPONS ? names[w] : "";
}

int32_t shownweapon = -1, shownammo = -1;  // what the box shows now

void weaponstate(int16_t snum, int32_t *w, int32_t *ammo)
{
    *w = (_sync[snum].bits >> GUNSHIFT) & 7;
    const int8_t a = *w < NUMWEAPONS ? weaponinfo[*w].ammo : AMMO_NONE;
    *ammo = a == AMMO_NONE ? -1 : ammoinfo[a].count[snum];
}

}  // namespace

void notice(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    setnotice(fmt, ap);
    va_end(ap);
}

void noticefor(int16_t snum, const char *fmt, ...)
{
    if (!shownhere(snum)) return;
    va_list ap;
    va_start(ap, fmt);
    setnotice(fmt, ap);
    va_end(ap);
}

const char *noticetext() { return wsub(noticeuntil, totalclock.load(std::memory_order_relaxed)) > 0 ? noticeline : ""; }

void pickupnotice(int16_t snum, int16_t picnum, int32_t amount)
{
    const pickupdef *p = pickupof(picnum);
    if (!p) return;
    switch (p->gives) {
    case gift::health: noticefor(snum, "Picked up %d health", (int)amount); return;
    case gift::ammunition: {
        static const char *const kinds[NUMAMMO] = {"bombs", "missiles", "grabbers"};
        const char *kind = p->ammo >= 0 && p->ammo < NUMAMMO ? kinds[p->ammo] : "ammunition";
        noticefor(snum, "Picked up %d %s", (int)amount, kind);
        return;
    }
    case gift::flight:
        // Flight time counts in units of lockclock, 120 a second.
        noticefor(snum, "Flight for %d seconds", (int)((amount + 119) / 120));
        return;
    }
}

// On the right of the status bar, above and below the flight time; drawn
// with the bar and again when the weapon or its count changes, like the
// bar's other fields.
void drawweaponbox(int16_t snum)
{
    if (snum != screenpeek || screensize > xdim || ydim < 200) return;
    int32_t w, a;
    weaponstate(snum, &w, &a);
    shownweapon = w, shownammo = a;
    if (w >= NUMWEAPONS) return;
    char name[8], ammo[8];
    snprintf(name, sizeof name, "%-7s", weaponname(w));
    if (a < 0)
        snprintf(ammo, sizeof ammo, "%7s", "---");
    else
        snprintf(ammo, sizeof ammo, "%7d", (int)a);
    printext(xdim - 56, ydim - 28, name, 73, 0);
    printext(xdim - 56, ydim - 12, ammo, 73, 0);
}

void drawhud(int16_t snum)
{
    if (showcrosshair && dimensionmode[snum] == 3 && !typemode) crosshair();
    const char *n = noticetext();
    if (*n) printext256_noupdate((xdim >> 1) - 4 * (int32_t)strlen(n), 10, 31, -1, n, 0);
    if (demomark) printext256_noupdate(2, 2, 31, -1, "Demo", 0);
    int32_t w, a;
    if (snum == screenpeek) {
        weaponstate(snum, &w, &a);
        if (w != shownweapon || a != shownammo) drawweaponbox(snum);
    }
    framerate();
}
