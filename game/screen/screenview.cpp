// The 3D view of a frame: the tilted or half-resolution view through a
// tile, the floor reflection, the skies, the chase camera, the wall mirrors,
// the main view and the pictures over it; and the split display of several
// players on one machine.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/engine.h"
#include "engine/pragmas.h"
#include "files/cache1d.h"
#include "game/actors/actors.h"
#include "game/effects/effects.h"
#include "game/game.h"
#include "game/screenmode.h"
#include "platform/sdl_driver.h"

// Renders the 3D part of a frame. drawsingleview runs the full sequence for one camera: it may
// redirect drawing into a tile, then draws floor reflection, wall mirrors and main view, puts the
// tile on the screen and adds the overlays. The steps are linked by the gotpic bits left by
// earlier drawing: a special picture that was seen triggers its effect and its bit is cleared, so
// later drawing can report it afresh. drawsplitviews gives the players cells of the screen and
// runs only the plain first-person view and its overlays there. A nonzero detailmode halves the
// tile's resolution.
uint8_t detailmode;

namespace {

constexpr int16_t VIEWTILE = 9214;

bool gotbit(int32_t tile) { return (gotpic[tile >> 3] & (1 << (tile & 7))) != 0; }
void clearbit(int32_t tile) { gotpic[tile >> 3] &= (uint8_t) ~(1 << (tile & 7)); }

// The player's own sprite, hidden from his own first-person eye.
struct hideself {
    int16_t ps;
    int16_t keep;
    hideself(int16_t snum, bool hide) : ps(hide ? playersprite[snum] : (int16_t)-1), keep(0)
    {
        if (ps >= 0) keep = sprite[ps].cstat, sprite[ps].cstat = (int16_t)(keep | 0x8000);
    }
    ~hideself()
    {
        if (ps >= 0) sprite[ps].cstat = keep;
    }
};

int32_t tiltangle()
{
    int32_t t = screentilt & 511;
    return t > 256 ? 512 - t : t;
}

// A turned picture must be larger to fill the window: no tilt gives about 131072 and an eighth of
// a turn about 150600. Half of the first is 65536, normal size.
int32_t tiltzoom() { return 8 * sintable[(tiltangle() + 512) & 2047] + 5 * sintable[tiltangle()]; }

bool beginviewtile()
{
    if (waloff[VIEWTILE] == 0 && allocatepermanenttile(VIEWTILE, 320, 320) == 0) return false;
    // 255 locks the tile's memory in the cache while it is drawn into; endviewtile sets 1, which
    // lets the cache reuse it.
    walock[VIEWTILE] = 255;
    int32_t d = detailmode ? 1 : 0;
    int32_t side = 320 >> d;
    if ((screentilt & 1023) == 0)
        setviewtotile(VIEWTILE, 200 >> d, side);
    else
        setviewtotile(VIEWTILE, side, side);
    if (setviewcnt <= 0) return false;
    // A top limit of 1 with a bottom limit of 0 leaves a column empty: at full detail columns
    // 0..59 and 260..319 are shut, which keeps 200.
    if ((screentilt & 1023) == 512) {
        // Seen on its side, only the central band reaches the screen.
        for (int32_t x = 0; x < (60 >> d); x++) startumost[x] = 1, startdmost[x] = 0;
        for (int32_t x = 260 >> d; x < side; x++) startumost[x] = 1, startdmost[x] = 0;
    }
    setaspect(tiltzoom() / 2, yxaspect);
    return true;
}

void endviewtile()
{
    // Drawing must be back on the screen before the tile itself is drawn. The tile holds the view
    // a quarter turn round, hence the 512 added to the tilt, and a 160-wide half-detail tile takes
    // twice the zoom of a 320-wide one.
    setviewback();
    int32_t z = tiltzoom();
    if (detailmode == 0) z >>= 1;
    rotatesprite(160 << 16, 100 << 16, z, (int16_t)((screentilt + 512) & 2047), VIEWTILE, 0, 0, 70, windowx1, windowy1,
                 windowx2, windowy2);
    walock[VIEWTILE] = 1;
}

void floorreflection(int16_t snum, const camera &cam)
{
    if (!gotbit(166)) return;
    int32_t best = -1;
    int64_t bestd = INT64_MAX;
    for (int32_t i = 0; i < floormirrorcnt && i < MAXFLOORMIRRORS; i++) {
        int16_t s = floormirrorsector[i];
        if (s < 0 || s >= numsectors) continue;
        const walltype &w = wall[sector[s].wallptr];
        int64_t d = (int64_t)std::abs((int64_t)w.x - cam.x) + std::abs((int64_t)w.y - cam.y);
        // The distance is x plus y to the sector's first wall point. In 64 bits far-apart points
        // cannot overflow, and among equal distances the last sector wins.
        if (d <= bestd) bestd = d, best = s;
    }
    if (best >= 0 && cam.sectnum >= 0) {
        // Only the floor mirrors' part of the view shows the reflection,
        // and the part where the wall mirrors drawn next show the floor
        // mirrors in their pictures (the floor that has no pixels keeps
        // the reflection there too). The chase camera moves the view's eye
        // after this, so its frames take the whole window.
        const int32_t n = floormirrorcnt < MAXFLOORMIRRORS ? floormirrorcnt : MAXFLOORMIRRORS;
        reflectrect r{0, 0, windowx2 - windowx1, windowy2 - windowy1};
        if (cameradist < 0) {
            int16_t walls[MAXMIRRORS];
            int32_t nwalls = 0;
            for (int32_t i = 0; i < mirrorcnt && i < MAXMIRRORS; i++)
                if (gotbit(PIC_MIRRORTILES + i)) walls[nwalls++] = mirrorwall[i];
            r = reflectionpart(floormirrorsector, n, walls, nwalls, cam.x, cam.y, cam.z, cam.ang, cam.horiz);
        }
        const reflectview v{cam.x,         cam.y,
                            cam.z,         cam.horiz,
                            cam.ang,       cam.sectnum,
                            (int16_t)best, cameradist < 0 ? playersprite[snum] : (int16_t)-1,
                            palookup[18],  totalclock.load(std::memory_order_relaxed),
                            analyzesprites};
        drawfloorreflection(v, r);
    }
    // Cleared even when no reflection was drawn, so the later test in drawsingleview tells whether
    // the views drawn since then met a floor mirror.
    clearbit(166);
}

void skies()
{
    if (gotbit(89)) {
        pskybits = 1;
        pskyoff[0] = pskyoff[1] = 0;
        clearbit(89);
    }
    if (gotbit(93)) {
        pskybits = 3;
        for (int32_t i = 0; i < 8; i++) pskyoff[i] = 0;
        clearbit(93);
    }
}

void chasecamera(int16_t snum, camera &cam)
{
    if (cameradist < 0) return;
    int16_t a = (int16_t)((cam.ang + cameraang) & 2047);
    int16_t ps = playersprite[snum];
    int16_t keep = ps >= 0 ? sprite[ps].cstat : 0;
    // Without these bits the ray cast below passes through the player's own sprite, which would
    // otherwise hold the camera at the eye.
    if (ps >= 0) sprite[ps].cstat = (int16_t)(keep & ~0x101);

    // The ray runs opposite to the view angle and is about 1024 units long; a horiz of 100 is
    // level, and 120 adds 2560 in z.
    int32_t vx = sintable[(a + 1536) & 2047] / 16;
    int32_t vy = sintable[(a + 1024) & 2047] / 16;
    int32_t vz = (cam.horiz - 100) * 128;
    int16_t sect = cam.sectnum;
    updatesectorz(cam.x, cam.y, cam.z, &sect);
    int16_t hitsect = -1, hitwall = -1, hitsprite = -1;
    int32_t hitx = cam.x, hity = cam.y, hitz = cam.z;
    if (sect >= 0) {
        hitscan(cam.x, cam.y, cam.z, sect, vx, vy, vz, &hitsect, &hitwall, &hitsprite, &hitx, &hity, &hitz, 16777280);
        bool xmajor = std::abs(vx) > std::abs(vy);
        if (std::abs(vx) + std::abs(vy) > std::abs(hitx - cam.x) + std::abs(hity - cam.y)) {
            sect = hitsect;
            if (hitwall >= 0) {
                const walltype &w = wall[hitwall];
                int32_t wa = getangle(wall[w.point2].x - w.x, wall[w.point2].y - w.y);
                // i grows with how squarely the ray meets the wall: a straight hit by the
                // 1024-unit ray ends about 64 units short and a glancing one less, which keeps the
                // eye off the wall's surface.
                int32_t i = vx * sintable[wa & 2047] + vy * sintable[(wa + 1536) & 2047];
                if (xmajor)
                    hitx -= mulscale28(vx, i);
                else
                    hity -= mulscale28(vy, i);
            } else if (hitsprite < 0) {
                if (xmajor)
                    hitx -= vx >> 5;
                else
                    hity -= vy >> 5;
            }
            // The share of the ray up to the hit in 1/65536, so 512 of 1024 units gives 32768. The
            // longer axis is used because dividing by a tiny component would lose precision.
            int32_t i = xmajor ? (vx ? divscale16(hitx - cam.x, vx) : 0) : (vy ? divscale16(hity - cam.y, vy) : 0);
            // A hit right at the eye would make the distance negative, which
            // reads as the chase camera switched off: it stays at 0 instead.
            if (i < 0) i = 0;
            if (i < cameradist) cameradist = i;
        }
        cam.x = wadd(cam.x, mulscale16(vx, cameradist));
        cam.y = wadd(cam.y, mulscale16(vy, cameradist));
        cam.z = wadd(cam.z, mulscale16(vz, cameradist));
        updatesectorz(cam.x, cam.y, cam.z, &sect);
        cam.sectnum = sect;
    }
    if (ps >= 0) sprite[ps].cstat = keep;
}

void mirrors(const camera &cam)
{
    for (int32_t i = MAXMIRRORS - 1; i >= 0; i--) {
        if (!gotbit(4000 + i)) continue;
        // Cleared before drawing, so the views that follow can mark it again. A tile at or past
        // mirrorcnt has no mirror and is only cleared.
        clearbit(4000 + i);
        if (i >= mirrorcnt) continue;
        int32_t tx = cam.x, ty = cam.y;
        int16_t ta = cam.ang;
        preparemirror(cam.x, cam.y, cam.z, cam.ang, cam.horiz, mirrorwall[i], mirrorsector[i], &tx, &ty, &ta);
        int32_t vis = visibility, pvis = parallaxvisibility;
        visibility = wmul(vis, 2), parallaxvisibility = wmul(pvis, 2);
        // Mirrors are lighter: the shade tables trade places (when the
        // lighter one was made).
        bool swap = palookup[17] != nullptr;
        if (swap) std::swap(palookup[0], palookup[17]);
        // The mirrored eye lies behind the mirror wall; the MAXSECTORS flag makes drawrooms start
        // in the mirror's sector instead of looking for the one that holds the eye.
        drawrooms(tx, ty, cam.z, ta, cam.horiz, (int16_t)(mirrorsector[i] | MAXSECTORS));
        // tsprite is the frame's own list, so the flip leaves the level's sprites alone. It must
        // come after drawrooms fills the list and before drawmasks uses it.
        for (int32_t j = 0; j < spritesortcnt; j++)
            if ((tsprite[j].cstat & CSTAT_SPRITE_KIND) == CSTAT_SPRITE_FACE) tsprite[j].cstat |= CSTAT_SPRITE_XFLIP;
        analyzesprites(tx, ty);
        drawmasks();
        if (swap) std::swap(palookup[0], palookup[17]);
        visibility = vis, parallaxvisibility = pvis;
        completemirror();
    }
}

// One player's own pictures over his view.
void playeroverlays(int16_t snum, bool firstperson)
{
    int32_t x1 = windowx1, y1 = windowy1, x2 = windowx2, y2 = windowy2;
    if (firstperson && (numgrabbers[snum] > 0 || nummissiles[snum] > 0 || numbombs[snum] > 0)) {
        if (x1 == 0 && x2 == 319 && yxaspect == 65536 && screentilt == 0)
            for (int32_t x = 0; x <= x2; x++) startdmost[x] = (int16_t)(y2 + 1);
        int16_t s = cursectnum[snum];
        int8_t shade = (s >= 0 && s < numsectors) ? sector[s].floorshade : 0;
        rotatesprite(160 << 16, 184 << 16, 65536, 0, 102, shade, 0, 2, x1, y1, x2, y2);
    }
    if (health[snum] <= 0) {
        // The picture grows and turns as health sinks: -32 gives full size and half a turn, while
        // 0 gives a size of zero.
        int32_t h = -health[snum];
        rotatesprite(160 << 16, 100 << 16, wmul(h, 2048), (int16_t)((h * 32) & 2047), 74, 0, 0, 2, x1, y1, x2, y2);
    }
}

void title()
{
    if (lockclock >= 384) return;
    int32_t x1 = windowx1, y1 = windowy1, x2 = windowx2, y2 = windowy2;
    int16_t a = (int16_t)((lockclock * 16) & 2047);
    if (lockclock < 128) {
        rotatesprite(160 << 16, 100 << 16, lockclock * 512, a, 75, (int8_t)((128 - lockclock) / 4), 0, 3, x1, y1, x2,
                     y2);
        return;
    }
    // From 128 to 255 two pictures are drawn: this one at full size, and the one below shrinking
    // from double to full size, which then goes on shrinking to nothing at 384.
    if (lockclock < 256) rotatesprite(160 << 16, 100 << 16, 65536, a, 75, 0, 0, 3, x1, y1, x2, y2);
    rotatesprite(160 << 16, 100 << 16, (384 - lockclock) * 512, a, 75, (int8_t)((lockclock - 256) / 4), 0, 3, x1, y1,
                 x2, y2);
}

void viewplayer(int16_t i, const camera &cam, bool firstperson)
{
    if (cam.sectnum >= 0) {
        // The sprite needs hiding only while drawrooms collects the visible sprites; its flags
        // come back at the end of this block.
        hideself hide(i, firstperson);
        drawrooms(cam.x, cam.y, cam.z, cam.ang, cam.horiz, cam.sectnum);
    }
    analyzesprites(cam.x, cam.y);
    drawmasks();
}

}  // namespace

void drawoverlays(int16_t snum)
{
    playeroverlays(snum, cameradist < 0);
    if (cachecount != 0) {
        rotatesprite(304 << 16, 16 << 16, 32768, 0, 49, 0, 0, 66, windowx1, windowy1, windowx2, windowy2);
        cachecount = 0;
    }
    title();
}

void drawsingleview(int16_t snum, camera &cam)
{
    bool viewtile = (screentilt != 0 || detailmode) && beginviewtile();
    // A view through the tile has the tile's own shape.
    if (!viewtile) cam.horiz = framehoriz(cam.horiz);
    floorreflection(snum, cam);
    skies();
    // This moves cam itself, so the reflection above is drawn from the player's eye while the
    // mirrors and the main view use the chase eye.
    chasecamera(snum, cam);
    mirrors(cam);
    viewplayer(snum, cam, cameradist < 0);
    if (gotbit(166)) transarea = wadd(transarea, (windowx2 - windowx1 + 1) * (windowy2 - windowy1 + 1));
    // The overlays belong on the real screen, so the tile has to be finished first.
    if (viewtile) endviewtile();
    drawoverlays(snum);
}

void drawsplitviews(int16_t snum, const camera &cam)
{
    int32_t gx[5] = {0, xdim / 4, xdim / 2, xdim - xdim / 4, xdim};
    int32_t gy[5] = {0, ydim / 4, ydim / 2, ydim - ydim / 4, ydim};
    int32_t n = 0;
    for (int16_t i = connecthead; i >= 0; i = connectpoint2[i]) n++;
    int32_t slot = 0;
    for (int16_t i = connecthead; i >= 0; i = connectpoint2[i], slot++) {
        int32_t x1, y1, x2, y2;
        if (n <= 4) {
            int32_t c = slot & 1, r = (slot >> 1) & 1;
            x1 = c ? xdim / 2 : 0, x2 = c ? xdim - 1 : xdim / 2 - 1;
            y1 = r ? ydim / 2 : 0, y2 = r ? ydim - 1 : ydim / 2 - 1;
        } else {
            // More than four players share a grid of four by four cells: slot 6 is column 2, row
            // 1.
            int32_t c = slot & 3, r = (slot >> 2) & 3;
            x1 = gx[c], x2 = gx[c + 1] - 1, y1 = gy[r], y2 = gy[r + 1] - 1;
        }
        if (x2 < x1 || y2 < y1) continue;
        setview(x1, y1, x2, y2);
        setframeaspect();
        camera c = cam;
        if (i != snum) c = camera{posx[i], posy[i], posz[i], horiz[i], ang[i], cursectnum[i]};
        c.horiz = framehoriz(c.horiz);
        viewplayer(i, c, true);
        playeroverlays(i, true);
        title();
    }
    // Each cell replaced the window, so the normal one is set again at the end.
    setviewrect(screensize);
}
