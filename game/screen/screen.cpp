// One frame: the moving world and the camera smoothed to the moment between
// two ticks, the 3D view (or the split views), the maps, the messages, the
// page flip and the display keys. Every smoothed value is put back before
// drawscreen returns.
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/pragmas.h"
#include "files/cache1d.h"
#include "game/effects/effects.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/screen/hud.h"
#include "game/menu/menu.h"
#include "platform/sdl_driver.h"

int32_t smoothratio;

namespace {

int32_t between(int32_t o, int32_t n) { return wadd(o, mulscale16(wsub(n, o), smoothratio)); }

// The shorter way round from o to n.
int16_t anglebetween(int32_t o, int32_t n)
{
    int32_t d = ((n + 1024 - o) & 2047) - 1024;
    return (int16_t)((o + (int32_t)((int64_t)d * smoothratio / 65536)) & 2047);
}

camera smoothcamera(int16_t snum, int32_t &czoom)
{
    camera c{};
    if (snum == myconnectindex && (networkmode == 1 || myconnectindex != connecthead)) {
        c.x = between(omyx, myx);
        c.y = between(omyy, myy);
        c.z = between(omyz, myz);
        c.horiz = between(omyhoriz, myhoriz);
        c.ang = anglebetween(omyang, myang);
        c.sectnum = mycursectnum;
    } else {
        c.x = between(oposx[snum], posx[snum]);
        c.y = between(oposy[snum], posy[snum]);
        c.z = between(oposz[snum], posz[snum]);
        c.horiz = between(ohoriz[snum], horiz[snum]);
        c.ang = anglebetween(oang[snum], ang[snum]);
        c.sectnum = cursectnum[snum];
    }
    czoom = between(ozoom[snum], zoom[snum]);
    return c;
}

// Text in rows of 40 characters of the 8 x 8 font, row k at y0 + 8k.
void printrows(const uint8_t *text, int32_t len, int32_t y0, int16_t col)
{
    char row[41];
    for (int32_t i = 0, k = 0; i < len; i += 40, k++) {
        int32_t n = len - i < 40 ? len - i : 40;
        memcpy(row, text + i, (size_t)n);
        row[n] = 0;
        printext256(0, y0 + 8 * k, col, -1, row, 0);
    }
}

void typedtext()
{
    uint8_t buf[MESSAGESIZ + 1];
    int32_t len = typemessageleng < MESSAGESIZ ? typemessageleng : MESSAGESIZ;
    memcpy(buf, typemessage, (size_t)len);
    buf[len++] = '_';
    printrows(buf, len, 0, 183);
}

void messages(int16_t snum)
{
    if (getmessageleng > 0 && totalclock.load(std::memory_order_relaxed) > getmessagetimeoff) getmessageleng = 0;
    if (getmessageleng > 0) {
        int32_t len = getmessageleng < MESSAGESIZ ? getmessageleng : MESSAGESIZ;
        printrows(getmessage, len, ydim - 40 - 8 * ((len - 1) / 40), 151);
    }
    if (numplayers > 1 && snum != myconnectindex) {
        int32_t n = 1;
        for (int16_t i = connecthead; i >= 0 && i != snum; i = connectpoint2[i]) n++;
        char buf[40];
        snprintf(buf, sizeof buf, "(Player %ld's view)", (long)n);
        printext256((xdim >> 1) - 4 * (int32_t)strlen(buf), 0, 24, -1, buf, 0);
    }
    if (syncstat != 0) printext256(68, 84, 31, 0, "OUT OF SYNC!", 0);
}

void maps(int16_t snum, const camera &cam, int32_t izoom)
{
    if (dimensionmode[snum] == 3) return;
    int32_t czoom = (int32_t)((int64_t)izoom * screensize / 320);
    if (dimensionmode[snum] == 2) {
        clearview(0);
        drawmapview(cam.x, cam.y, czoom, cam.ang);
    }
    drawoverheadmap(cam.x, cam.y, czoom, cam.ang);
}

bool gotbit(int32_t tile) { return (gotpic[tile >> 3] & (1 << (tile & 7))) != 0; }

}  // namespace

void drawscreen(int16_t snum, int32_t dasmoothratio)
{
    smoothratio = dasmoothratio < 0 ? 0 : (dasmoothratio > 65536 ? 65536 : dasmoothratio);
    dointerpolations(smoothratio);

    int32_t izoom;
    camera cam = smoothcamera(snum, izoom);
    setears(cam.x, cam.y, sintable[(cam.ang + 512) & 2047], sintable[cam.ang & 2047]);

    if (!typemode && dimensionmode[myconnectindex] == 3) screensizekeys();

    if (dimensionmode[snum] != 2) {
        if (numplayers >= 2 && option[OPT_NETWORK] == 0)
            drawsplitviews(snum, cam);
        else
            drawsingleview(snum, cam);
    }

    if (gotbit(34)) {
        gotpic[34 >> 3] &= (uint8_t) ~(1 << (34 & 7));
        if (waloff[34]) movelava((uint8_t *)waloff[34]);
    }
    int16_t s = cursectnum[snum];
    if (s >= 0 && s < numsectors && !(show2dsector[s >> 3] & (1 << (s & 7)))) searchmap(s);

    maps(snum, cam, izoom);
    // The message being typed goes over the finished view: drawn before
    // it, the view would cover it.
    if (typemode) typedtext();
    messages(snum);
    drawhud(snum);
    drawfigures();
    drawmenu();
    nextpage();
    displaykeys();
    restoreinterpolations();
}
