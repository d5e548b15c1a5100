// The screen's layout and its keys: the video mode and the first layout,
// the view-size keys, and the display keys handled after each frame
// (detail, screenshot, stereo, video mode, frame rate, brightness, local
// players).
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/game.h"
#include "game/screen/hud.h"
#include "game/screenmode.h"
#include "platform/sdl_driver.h"

// Chooses the video mode, sizes the 3D window and carries out the display keys. setup3dscreen sets
// the mode first and then builds window and status bar from xdim and ydim. screensizekeys compares
// the local input bits with those of its last call, while displaykeys consumes entries of
// keystatus. Both work on screensize: up to xdim it is the window's width above the status bar,
// and xdim + 1 means the whole screen without the bar.
const int32_t vesares[NUMVESARES][2] = {
    {320, 200}, {360, 200}, {320, 240}, {360, 240},  {320, 400},   {360, 400},   {640, 350},
    {640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200},
};
int16_t screensizeflag;
uint8_t brightness;

void setup3dscreen()
{
    // The low 4 bits reach 15 but the table has 13 rows: the rest fall back
    // to the default row.
    int32_t r = option[OPT_RESOLUTION] & 15;
    // Row 1 is 360 x 200, so a stored value of 14 gives that mode unless screenmodew and
    // screenmodeh are both positive and override the table.
    if (r >= NUMVESARES) r = 1;
    if (screenmodew > 0 && screenmodeh > 0)
        setgamemode(option[OPT_VIDEO], screenmodew, screenmodeh);
    else
        setgamemode(option[OPT_VIDEO], vesares[r][0], vesares[r][1]);
    const uint8_t black[4] = {0, 0, 0, 0};
    VBE_setPalette(255, 1, black);
    screensize = (int16_t)xdim;
    setviewrect(screensize);
    flushperms();
    drawstatusbarframe();
    drawstatusbar(screenpeek);
}

void screensizekeys()
{
    int32_t bits = loc.bits;
    if ((bits & 32) && !(screensizeflag & 32) && screensize > 64) {
        int32_t ox1 = windowx1, oy1 = windowy1, ox2 = windowx2, oy2 = windowy2;
        int32_t old = screensize;
        screensize = (int16_t)(screensize - screensize / 8);
        // From the whole-screen size the first press only brings the status bar back: on a
        // 320-wide screen 321 becomes 320, not 281. The view covered the bar, so it has to be
        // drawn again.
        if (old > xdim) {
            screensize = (int16_t)xdim;
            flushperms();
            drawstatusbarframe();
            drawstatusbar(screenpeek);
        }
        setviewrect(screensize);
        // The strips stop above the status bar, which was just drawn.
        if (oy2 > ydim - 33) oy2 = ydim - 33;
        int32_t x1 = windowx1, y1 = windowy1, x2 = windowx2, y2 = windowy2;
        // Going from 320 to 280 on a 320 x 200 screen puts the window at 20..299 by 10..156, so
        // the strips fill rows 0..9 and 157..167 and the columns on either side.
        drawtilebackground(0, 0, 37, 8, ox1, oy1, ox2, y1 - 1, 0);
        drawtilebackground(0, 0, 37, 8, ox1, y2 + 1, ox2, oy2, 0);
        drawtilebackground(0, 0, 37, 8, ox1, y1, x1 - 1, y2, 0);
        drawtilebackground(0, 0, 37, 8, x2 + 1, y1, ox2, y2, 0);
    }
    if ((bits & 16) && !(screensizeflag & 16) && screensize <= xdim) {
        int32_t old = screensize;
        int32_t s = screensize + screensize / 8;
        // Growth stops at full width before the bar is given up: on a 320-wide screen 315 would
        // grow to 354 and becomes 320, and only the next press gives 321.
        if (s > xdim) s = old == xdim ? xdim + 1 : xdim;
        screensize = (int16_t)s;
        setviewrect(screensize);
    }
    // Kept for the next call, so a held key changes the size once.
    screensizeflag = (int16_t)bits;
}

namespace {

bool take(int32_t k)
{
    if (!keystatus[k]) return false;
    keystatus[k] = 0;
    return true;
}

bool shift() { return keystatus[SC_LEFTSHIFT] || keystatus[SC_RIGHTSHIFT]; }

void nextvideomode()
{
    getvalidvesamodes();
    for (int32_t j = 0; j < validmodecnt; j++) {
        if (validmodexdim[j] != xdim || validmodeydim[j] != ydim) continue;
        if (j + 1 < validmodecnt)
            setgamemode(1, validmodexdim[j + 1], validmodeydim[j + 1]);
        else
            setgamemode(2, 320, 200);
        screensize = (int16_t)(xdim + 1);
        setviewrect(screensize);
        // setgamemode has changed the screen size, so going on would match the next entry and step
        // through the list again.
        break;
    }
    snprintf((char *)getmessage, MESSAGESIZ, "Video mode: %ld x %ld", (long)xdim, (long)ydim);
    getmessageleng = (uint8_t)strlen((char *)getmessage);
    getmessagetimeoff = wadd(totalclock.load(std::memory_order_relaxed), 600);
}

void addlocalplayer()
{
    if (numplayers >= MAXPLAYERS) return;
    int16_t last = connecthead;
    while (connectpoint2[last] >= 0) last = connectpoint2[last];
    // The old count is the new index, so the players must occupy 0 to numplayers - 1 without gaps.
    int16_t i = numplayers;
    connectpoint2[last] = i;
    connectpoint2[i] = -1;
    movefifoend[i] = movefifoend[0];
    numplayers++;
    initplayersprite(i);
    clearallviews(0);
}

void removelocalplayer()
{
    if (numplayers <= 1) return;
    int16_t prev = connecthead, last = connecthead;
    while (connectpoint2[last] >= 0) prev = last, last = connectpoint2[last];
    if (playersprite[last] >= 0) deletesprite(playersprite[last]);
    playersprite[last] = -1;
    connectpoint2[prev] = -1;
    numplayers--;
    // An index at or past the new count no longer names a player, so control and view fall back to
    // player 0.
    if (myconnectindex >= numplayers) myconnectindex = 0;
    if (screenpeek >= numplayers) screenpeek = 0;
    if (numplayers < 2)
        setup3dscreen();
    else
        clearallviews(0);
}

}  // namespace

void displaykeys()
{
    if (take(0x3f)) detailmode ^= 1;
    if (take(0x58)) screencapture("captxxxx.pcx", (uint8_t)shift());
    if (take(0x3c)) {
        stereomode++;
        if (stereomode > 2) stereomode = 0;
    }
    if (take(0x3e)) nextvideomode();
    if (take(SC_F7)) showfps ^= 1;
    if (take(0x57)) {
        brightness++;
        if (brightness > 8) brightness = 0;
        setbrightness(brightness, palette);
        notice("Brightness %d of 8", (int)brightness);
    }
    // Outside stereo mode these two keys are not consumed and stay set in keystatus.
    if (stereomode != 0) {
        if (take(0x0a)) {
            if (shift())
                stereopixelwidth = stereopixelwidth < 2 ? 0 : stereopixelwidth - 1;
            else
                stereowidth = stereowidth <= 512 ? 0 : stereowidth - 512;
        }
        if (take(0x0b)) {
            if (shift())
                stereopixelwidth++;
            else
                stereowidth += 512;
        }
    }
    if (option[OPT_NETWORK] == 0) {
        if (take(0xd2)) addlocalplayer();
        if (take(0xd3)) removelocalplayer();
        if (take(0x46)) {
            myconnectindex = nextplayer(myconnectindex);
            screenpeek = myconnectindex;
        }
    }
}
