// The line map over the 3D view or the textured map: the walls and sprites
// the player has seen, turned so that the view points up the screen.
#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

namespace {

// Draws the map as lines and sprite pictures around a given world point. drawoverheadmap packs
// position, zoom and turn into a mapview, then draws two-sided walls, sprites and one-sided walls
// in that order, so the solid outlines end up on top. The watched player's mode decides how much
// is shown: 1 draws floor sprites as outlines and face sprites as arrows, while 2 draws face
// sprites as pictures and thins out the wall lines. The sets tested by bit hold one flag per
// index, low bit first: index 13 is bit 5 of byte 1.
bool bit(const uint8_t *set, int32_t i) { return (set[i >> 3] & (1 << (i & 7))) != 0; }

struct mapview {
    int32_t cposx, cposy, xv, yv, xv2, yv2;
    // A world point's place on the screen in 1/4096 pixel.
    void project(int32_t x, int32_t y, int32_t &sx, int32_t &sy) const
    {
        int32_t ox = wsub(x, cposx), oy = wsub(y, cposy);
        // xdim * 2048 is half the screen's width in these units, so the point cposx, cposy lands
        // in the middle.
        sx = wadd(dmulscale16(ox, xv, wneg(oy), yv), xdim * 2048);
        sy = wadd(dmulscale16(oy, xv2, ox, yv2), ydim * 2048);
    }
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t col) const
    {
        int32_t a, b, c, d;
        project(x1, y1, a, b);
        project(x2, y2, c, d);
        drawline256(a, b, c, d, col);
    }
};

bool blockingormasked(const walltype &w) { return (w.cstat & (CSTAT_WALL_MASKED | CSTAT_WALL_ONEWAY)) != 0; }

void twosidedwalls(const mapview &m, int32_t mode)
{
    for (int32_t s = 0; s < numsectors; s++) {
        const sectortype &sec = sector[s];
        int32_t end = sec.wallptr + sec.wallnum;
        for (int32_t j = sec.wallptr; j < end; j++) {
            const walltype &w = wall[j];
            int32_t nw = w.nextwall, k = w.nextsector;
            // One-sided walls have no neighbour and are left to onesidedwalls; the range checks
            // must come before wall[nw] and sector[k] are read.
            if (nw < 0 || nw >= numwalls || k < 0 || k >= numsectors) continue;
            if (!bit(show2dwall, j)) continue;
            if (nw > j && bit(show2dwall, nw)) continue;  // drawn once, from the higher wall
            const walltype &o = wall[nw];
            const sectortype &nsec = sector[k];
            bool marked = blockingormasked(w) || blockingormasked(o);
            if (sec.ceilingz == nsec.ceilingz && sec.floorz == nsec.floorz && !marked) continue;
            uint8_t col = 152;
            // In mode 2 a line survives only between floors of the same picture and shade, and
            // there only at a floor step, a marked wall or a sector closed from floor to ceiling.
            if (mode == 2) {
                if (sec.floorz != sec.ceilingz && nsec.floorz != nsec.ceilingz && !marked && sec.floorz == nsec.floorz)
                    continue;
                if (sec.floorpicnum != nsec.floorpicnum || sec.floorshade != nsec.floorshade) continue;
                col = 12;
            }
            m.line(w.x, w.y, wall[w.point2].x, wall[w.point2].y, col);
        }
    }
}

int32_t signedbyte(int32_t v) { return (int8_t)(uint8_t)(v & 255); }

void wallsprite(const mapview &m, const spritetype &s, int32_t x, int32_t y, uint8_t col)
{
    int32_t xoff = signedbyte(picanm[s.picnum] >> 8) + s.xoffset;
    if (s.cstat & CSTAT_SPRITE_XFLIP) xoff = -xoff;
    // dax and day point along the sprite's width, at right angles to its angle. At xrepeat 64 a
    // tile pixel is 16 world units, so a 64-pixel tile gives a line of about 1024.
    int32_t dax = sintable[s.ang & 2047] * s.xrepeat, day = sintable[(s.ang + 1536) & 2047] * s.xrepeat;
    int32_t width = tilesizx[s.picnum];
    int32_t l = (width >> 1) + xoff;
    int32_t x1 = wsub(x, mulscale16(dax, l)), y1 = wsub(y, mulscale16(day, l));
    m.line(x1, y1, wadd(x1, mulscale16(dax, width)), wadd(y1, mulscale16(day, width)), col);
}

void floorsprite(const mapview &m, const spritetype &s, int32_t x, int32_t y, uint8_t col)
{
    int32_t xoff = signedbyte(picanm[s.picnum] >> 8) + s.xoffset;
    int32_t yoff = signedbyte(picanm[s.picnum] >> 16) + s.yoffset;
    if (s.cstat & CSTAT_SPRITE_XFLIP) xoff = -xoff;
    if (s.cstat & CSTAT_SPRITE_YFLIP) yoff = -yoff;
    int32_t width = tilesizx[s.picnum], height = tilesizy[s.picnum];
    int32_t sn = sintable[s.ang & 2047], cs = sintable[(s.ang + 512) & 2047];
    int32_t i = ((width >> 1) + xoff) * s.xrepeat, j = ((height >> 1) + yoff) * s.yrepeat;
    // The first corner is the centre plus i across and j along the sprite's angle. The others
    // follow by stepping back the full width and the full height, so the four lines close a
    // rectangle.
    int32_t x1 = wadd(x, dmulscale16(sn, i, cs, j)), y1 = wadd(y, dmulscale16(sn, j, -cs, i));
    int32_t wx = width * s.xrepeat, hy = height * s.yrepeat;
    int32_t x2 = wsub(x1, mulscale16(sn, wx)), y2 = wadd(y1, mulscale16(cs, wx));
    int32_t hx = mulscale16(cs, hy), hyy = mulscale16(sn, hy);
    int32_t x3 = wsub(x2, hx), y3 = wsub(y2, hyy), x4 = wsub(x1, hx), y4 = wsub(y1, hyy);
    m.line(x1, y1, x2, y2, col);
    m.line(x2, y2, x3, y3, col);
    m.line(x3, y3, x4, y4, col);
    m.line(x4, y4, x1, y1, col);
}

void facearrow(const mapview &m, const spritetype &s, int32_t x, int32_t y, bool own, int32_t czoom, uint8_t col)
{
    int32_t px, py;
    m.project(x, y, px, py);
    int32_t vx, vy;
    if (own) {
        // The map is turned to the view, so the watched player points straight up. At czoom 768
        // the half length is 24576, or 6 pixels, about what the turned vector below gives the
        // other sprites.
        vx = 0, vy = wmul(-32, czoom);
    } else {
        int32_t dx = sintable[(s.ang + 512) & 2047] >> 7, dy = sintable[s.ang & 2047] >> 7;
        vx = dmulscale16(dx, m.xv, -dy, m.yv);
        vy = dmulscale16(dy, m.xv, dx, m.yv);
    }
    int32_t a = mulscale16(vy, yxaspect), b = mulscale16(vx, yxaspect);
    int32_t tx = wadd(px, vx), ty = wadd(py, a);
    drawline256(wsub(px, vx), wsub(py, a), tx, ty, col);
    drawline256(wsub(px, vy), wadd(py, b), tx, ty, col);
    drawline256(wadd(px, vy), wsub(py, b), tx, ty, col);
}

void facepicture(const mapview &m, const spritetype &s, int32_t x, int32_t y, bool own, int32_t czoom, int16_t cang)
{
    if (s.sectnum < 0 || !bit(gotsector, s.sectnum) || czoom <= 96) return;
    int32_t px, py;
    m.project(x, y, px, py);
    int32_t z = mulscale16(wmul(czoom, s.yrepeat), yxaspect);
    int16_t a = (int16_t)((s.ang - cang) & 2047);
    // The watched player is put upright at the exact middle, still in the 1/4096 pixel units of
    // project; the factor 16 below brings them to the 1/65536 that rotatesprite takes.
    if (own) px = xdim << 11, py = ydim << 11, a = 0;
    rotatesprite(wmul(px, 16), wmul(py, 16), z, a, s.picnum, s.shade, s.pal,
                 (s.cstat & CSTAT_SPRITE_TRANSLUCENT) ? 1 : 0, windowx1, windowy1, windowx2, windowy2);
}

void sprites(const mapview &m, int32_t mode, int32_t czoom, int16_t cang)
{
    int16_t own = (screenpeek >= 0 && screenpeek < MAXPLAYERS) ? playersprite[screenpeek] : -1;
    for (int32_t sect = 0; sect < numsectors; sect++)
        for (int16_t j = headspritesect[sect]; j >= 0; j = nextspritesect[j]) {
            const spritetype &s = sprite[j];
            if (!bit(show2dsprite, j) || (s.cstat & CSTAT_SPRITE_INVISIBLE)) continue;
            if (s.picnum < 0 || s.picnum >= MAXTILES) continue;
            uint8_t col = (s.cstat & CSTAT_SPRITE_BLOCK) ? 248 : 56;
            if (j == own) col = 31;
            int32_t x = s.x, y = s.y;
            int32_t f = spritesmoothfactor(j, s.statnum);
            // The factor is the share of the way from the old position to the new in 1/65536, so
            // 32768 draws the sprite halfway. A negative factor keeps the current position.
            if (f >= 0) {
                x = wadd(osprite[j].x, mulscale16(wsub(s.x, osprite[j].x), f));
                y = wadd(osprite[j].y, mulscale16(wsub(s.y, osprite[j].y), f));
            }
            switch (s.cstat & CSTAT_SPRITE_KIND) {
            case CSTAT_SPRITE_WALL: wallsprite(m, s, x, y, col); break;
            case CSTAT_SPRITE_FLOOR:
                if (mode == 1) floorsprite(m, s, x, y, col);
                break;
            case CSTAT_SPRITE_FACE:
                if (mode == 1)
                    facearrow(m, s, x, y, j == own, czoom, col);
                else if (mode == 2)
                    facepicture(m, s, x, y, j == own, czoom, cang);
                break;
            default: break;
            }
        }
}

void onesidedwalls(const mapview &m)
{
    for (int32_t s = 0; s < numsectors; s++) {
        int32_t end = sector[s].wallptr + sector[s].wallnum;
        for (int32_t j = sector[s].wallptr; j < end; j++) {
            const walltype &w = wall[j];
            if (w.nextwall >= 0 || !bit(show2dwall, j)) continue;
            if (w.picnum < 0 || w.picnum >= MAXTILES || tilesizx[w.picnum] == 0 || tilesizy[w.picnum] == 0) continue;
            m.line(w.x, w.y, wall[w.point2].x, wall[w.point2].y, 24);
        }
    }
}

}  // namespace

void drawoverheadmap(int32_t cposx, int32_t cposy, int32_t czoom, int16_t cang)
{
    mapview m{};
    m.cposx = cposx;
    m.cposy = cposy;
    // At cang 1536 yv is 0 and xv is at its largest, so world x runs right and y runs down; with
    // czoom 768 a distance of 1024 units then covers about 48 pixels.
    m.xv = wmul(sintable[(-cang) & 2047], czoom);
    m.yv = wmul(sintable[(1536 - cang) & 2047], czoom);
    m.xv2 = mulscale16(m.xv, yxaspect);
    m.yv2 = mulscale16(m.yv, yxaspect);
    // An invalid screenpeek gives mode 3, which draws the wall lines as in mode 1 but, of the
    // sprites, only those standing as walls.
    int32_t mode = (screenpeek >= 0 && screenpeek < MAXPLAYERS) ? dimensionmode[screenpeek] : 3;
    twosidedwalls(m, mode);
    sprites(m, mode, czoom, cang);
    onesidedwalls(m);
}
