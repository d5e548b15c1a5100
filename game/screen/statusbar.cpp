// The status bar: the game's own 8 x 8 font tile, the bar's frame at the
// bottom of the screen, and its fields (deaths, health, ammunition, flight
// time), each redrawn on its own when its value changes.
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/game.h"
#include "game/screen/hud.h"
#include "game/screenmode.h"
#include "platform/sdl_driver.h"

// Draws the status bar in the bottom 32 rows with its text and tiled backgrounds, and changes the
// player values shown there. setviewrect places the 3D window above the bar, or over it when the
// size exceeds xdim; drawstatusbarframe paints the bar, and drawstatusbar then writes the fields
// on top. The change functions update health or ammunition first and repaint the field only when
// barshown agrees. ostatusflytime holds the last flight time drawn, so drawstatusflytime can skip
// an unchanged one.
int32_t ostatusflytime;

void printext(int32_t x, int32_t y, const char *buffer, int16_t tilenum, char)
{
    for (const char *p = buffer; *p; p++, x += 8) {
        int32_t k = (uint8_t)*p;
        // The cell's background is glyph 8, drawn opaque; the character
        // goes over it with its transparent pixels left out.
        rotatesprite((x - 64) << 16, y << 16, 65536, 0, tilenum, 0, 0, 216, x, y, x + 7, y + 7);
        // The whole font tile, 16 glyphs to a row, is shifted so that the wanted glyph falls in
        // the 8 x 8 clip box: 'A' is 65, column 1 and row 4, so the tile moves 8 left and 32 up.
        rotatesprite((x - 8 * (k & 15)) << 16, (y - 8 * (k >> 4)) << 16, 65536, 0, tilenum, 0, 0, 152, x, y, x + 7,
                     y + 7);
    }
}

void drawtilebackground(int32_t, int32_t, int16_t tilenum, int8_t shade, int32_t cx1, int32_t cy1, int32_t cx2,
                        int32_t cy2, uint8_t dapalnum)
{
    if (tilenum < 0 || tilenum >= MAXTILES) return;
    int32_t xs = tilesizx[tilenum], ys = tilesizy[tilenum];
    // An empty strip is allowed and draws nothing; screensizekeys passes such strips when an edge
    // of the window has not moved.
    if (xs <= 0 || ys <= 0 || cx1 > cx2 || cy1 > cy2) return;
    if (cx1 < 0) cx1 = 0;
    if (cy1 < 0) cy1 = 0;
    if (cx2 >= xdim) cx2 = xdim - 1;
    if (cy2 >= ydim) cy2 = ydim - 1;
    // Tiles start at multiples of their size from the screen's corner, not at cx1, so neighbouring
    // strips join without a seam: with 64-pixel tiles a strip from 70 starts drawing at 64 and is
    // clipped.
    for (int32_t y = cy1 - cy1 % ys; y <= cy2; y += ys)
        for (int32_t x = cx1 - cx1 % xs; x <= cx2; x += xs)
            rotatesprite(x << 16, y << 16, 65536, 0, tilenum, shade, dapalnum, 216, cx1, cy1, cx2, cy2);
}

void setviewrect(int32_t s)
{
    if (xdim <= 0 || ydim <= 32) return;
    if (s > xdim) {
        setview(0, 0, xdim - 1, ydim - 1);
        setframeaspect();
        return;
    }
    int32_t x1 = (xdim - s) / 2;
    // Keeps the shape of the full window above the bar: on a 640 x 480 screen a size of 560 gives
    // 392 rows, placed at 40, 28.
    int32_t h = scale(ydim - 32, s, xdim);
    int32_t y1 = ((ydim - 32) - h) / 2;
    if (s > 0 && h > 0) setview(x1, y1, x1 + s - 1, y1 + h - 1);
    setframeaspect();
}

void drawstatusbarframe()
{
    int32_t cx2 = xdim - 1, cy2 = ydim - 1, y = ydim - 32;
    int32_t x0 = (xdim - 320) / 2;
    rotatesprite(x0 << 16, y << 16, 65536, 0, 87, 0, 0, 216, 0, 0, cx2, cy2);
    int32_t x = x0;
    // Eight-pixel pieces run outward from the 320-wide middle and a four-pixel step fills what is
    // left: a width of 360 leaves 20 on each side, two pieces of 8 and one of 4.
    while (x > 7) {
        x -= 8;
        rotatesprite(x << 16, y << 16, 65536, 0, 160, 0, 0, 216, 0, 0, cx2, cy2);
    }
    if (x > 3) rotatesprite((x - 4) << 16, y << 16, 65536, 0, 161, 0, 0, 216, 0, 0, cx2, cy2);
    for (x = x0 + 320; x < xdim - 7; x += 8) rotatesprite(x << 16, y << 16, 65536, 0, 160, 0, 0, 216, 0, 0, cx2, cy2);
    if (x < xdim - 3) rotatesprite(x << 16, y << 16, 65536, 0, 161, 0, 0, 216, 0, 0, cx2, cy2);
}

// The fields are shown only for the player whose status is watched, and
// only while the view leaves the bar visible.
static bool barshown(int16_t snum) { return snum == screenpeek && screensize <= xdim; }

static void centred(const char *text, int32_t y) { printext((xdim >> 1) - 4 * (int32_t)strlen(text), y, text, 73, 0); }

static void showhealth(int16_t snum)
{
    char buf[32];
    // Both texts are ten characters long for health up to 999, so one overwrites the other
    // completely.
    if (health[snum] < 1)
        snprintf(buf, sizeof buf, "YOU STINK!");
    else
        snprintf(buf, sizeof buf, "Health:%3ld", (long)health[snum]);
    centred(buf, ydim - 24);
}

static void showammo(const char *fmt, int16_t n, int32_t y)
{
    char buf[32];
    snprintf(buf, sizeof buf, fmt, (int)n);
    printext(8, y, buf, 73, 0);
}

// The remaining flight in units of 120 lockclock, rounded up; in 64 bits
// so that far-off flight times cannot overflow.
static int64_t flytimeshown(int16_t snum) { return (119 - (int64_t)lockclock + flytime[snum]) / 120; }

static void showflytime(int64_t t)
{
    char buf[32];
    if (t < 0)
        snprintf(buf, sizeof buf, "FT:  0");
    else if (t < 1000)
        snprintf(buf, sizeof buf, "FT:%3ld", (long)t);
    else
        snprintf(buf, sizeof buf, "FT:BIG");
    printext(xdim - 56, ydim - 20, buf, 73, 0);
}

void drawstatusbar(int16_t snum)
{
    if (snum < 0 || snum >= MAXPLAYERS || !barshown(snum)) return;
    char buf[32];
    snprintf(buf, sizeof buf, "Deaths:%d", (int)deaths[snum]);
    centred(buf, ydim - 16);
    snprintf(buf, sizeof buf, "Health:%3ld", (long)health[snum]);
    centred(buf, ydim - 24);
    showammo("B:%3d", numbombs[snum], ydim - 28);
    showammo("M:%3d", nummissiles[snum], ydim - 20);
    showammo("G:%3d", numgrabbers[snum], ydim - 12);
    int64_t t = flytimeshown(snum);
    showflytime(t);
    ostatusflytime = t < 0 ? 0 : (t < 1000 ? (int32_t)t : 999);
    drawweaponbox(snum);
}

void drawstatusflytime(int16_t snum)
{
    if (snum < 0 || snum >= MAXPLAYERS || !barshown(snum)) return;
    int64_t t = flytimeshown(snum);
    if (t < 0) t = 0;
    // Everything from 1000 up shows as BIG, so it counts as one value and a far-off time is not
    // redrawn at each step.
    if (t > 1000) t = 1000;
    if (t == ostatusflytime) return;
    showflytime(t);
    ostatusflytime = (int32_t)t;
}

int32_t changehealth(int16_t snum, int16_t deltahealth)
{
    // A dead player stays dead here, healing included, and so the sound and the sprite change
    // happen only at the crossing: 20 with a change of -50 ends at -1.
    if (health[snum] > 0) {
        health[snum] += deltahealth;
        if (health[snum] >= 1000) health[snum] = 999;
        if (health[snum] < 1) {
            health[snum] = -1;
            wsayfollow("player_death.wav", 4096, 256, &posx[snum], &posy[snum], 1);
            if (playersprite[snum] >= 0) sprite[playersprite[snum]].picnum = 113;
        }
    }
    if (barshown(snum)) showhealth(snum);
    return health[snum] < 1;
}

// Ammunition stays within 0..999; running out makes a sound.
static void changeammo(int16_t &n, int16_t delta)
{
    int32_t v = n + delta;
    if (v >= 1000) v = 999;
    // This also holds for a count already at 0 that is not raised, so the sound plays again then.
    if (v < 1) {
        v = 0;
        wsay("switch.wav", 4096, 255, 255);
    }
    n = (int16_t)v;
}

void changenumbombs(int16_t snum, int16_t deltanumbombs)
{
    changeammo(numbombs[snum], deltanumbombs);
    if (barshown(snum)) showammo("B:%3d", numbombs[snum], ydim - 28);
}

void changenummissiles(int16_t snum, int16_t deltanummissiles)
{
    changeammo(nummissiles[snum], deltanummissiles);
    if (barshown(snum)) showammo("M:%3d", nummissiles[snum], ydim - 20);
}

void changenumgrabbers(int16_t snum, int16_t deltanumgrabbers)
{
    changeammo(numgrabbers[snum], deltanumgrabbers);
    if (barshown(snum)) showammo("G:%3d", numgrabbers[snum], ydim - 12);
}
