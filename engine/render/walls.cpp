// drawalls: one bunch, front to back. The sector's ceiling and floor
// between the bunch's columns first, then each wall: a solid or one-way
// wall closes its columns; a portal draws its upper and lower parts,
// narrows its columns to the hole between them, records that narrowing
// for the masked pass and has the sector behind it scanned.
#include <cstdint>

#include "engine/render/frontend.h"
#include "engine/internal.h"

int16_t uplc[MAXVIEWCOLS], dplc[MAXVIEWCOLS];
int16_t uwall[MAXVIEWCOLS], dwall[MAXVIEWCOLS];
int32_t swall[MAXVIEWCOLS], lwall[MAXVIEWCOLS + 3];

int16_t smost[MAXYSAVES];
int32_t smostcnt;
int32_t smostwall[MAXWALLSB], smoststart[MAXWALLSB];
uint8_t smostwalltype[MAXWALLSB];
int32_t smostwallcnt;
int16_t maskwall[MAXWALLSB];
int16_t maskwallcnt;

void addsmostrecord(int32_t z, uint8_t type)
{
    if (smostwallcnt >= MAXWALLSB) return;
    smostwall[smostwallcnt] = z;
    smostwalltype[smostwallcnt] = type;
    smostwallcnt++;
}

void addsmostcolumns(int32_t z, uint8_t type, const int16_t *most, int32_t x1, int32_t x2)
{
    const int32_t n = x2 - x1 + 1;
    if (smostwallcnt >= MAXWALLSB || smostcnt + n >= MAXYSAVES) return;
    smoststart[smostwallcnt] = smostcnt;
    for (int32_t x = x1; x <= x2; x++) smost[smostcnt++] = most[x];
    smostwall[smostwallcnt] = z;
    smostwalltype[smostwallcnt] = type;
    smostwallcnt++;
}

namespace {

struct walltexsource {
    int32_t picnum, cstat, xpanning, ypanning, shade, pal;
};

walltexsource ownsource(const walltype *wal, int32_t picnum)
{
    return {picnum, wal->cstat, wal->xpanning, wal->ypanning, wal->shade, wal->pal};
}

// The surface of one wall part: tile, shading, vertical scale from the
// wall's yrepeat and the texture anchored at height anchorz.
columnsurface setupwall(const walltexsource &src, int32_t wallnum, int32_t yrepeat, int32_t anchorz,
                        const sectortype *sec)
{
    columnsurface w;
    w.picnum = surfacetile(src.picnum, (int16_t)(wallnum + 16384));
    w.xpanning = src.xpanning;
    w.shade = src.shade;
    w.pal = src.pal;
    w.vis = sectorvis(globalvisibility, sec);
    w.horiz = globalhoriz;

    int32_t b = picsiz[w.picnum] >> 4;
    if (pow2long[b] != tilesizy[w.picnum]) b++;
    w.shiftval = 32 - b;
    w.yscale = shiftby(yrepeat, w.shiftval - 19);
    w.zd = wadd(shl(wmul(wsub(globalposz, anchorz), w.yscale), 8), shl(src.ypanning, 24));
    if ((src.cstat & 256) != 0) {
        w.yscale = wneg(w.yscale);
        w.zd = wneg(w.zd);
    }
    return w;
}

// Narrowing the open rows of columns x1..x2 to start at the larger of
// a[x] and b[x] (raiseumost) or to end at the smaller (lowerdmost), where
// that narrows them; a column whose open interval becomes empty counts as
// closed. Written without branches: which columns narrow follows the
// picture, and a branch on it would be mispredicted as often as not.
void raiseumost(int32_t x1, int32_t x2, const int16_t *a, const int16_t *b)
{
    int32_t closed = 0;
    for (int32_t x = x1; x <= x2; x++) {
        const int32_t u = umost[x], d = dmost[x];
        const int32_t v = a[x] > b[x] ? a[x] : b[x];
        const bool narrow = u <= d && v > u;
        umost[x] = (int16_t)(narrow ? v : u);
        closed += narrow && v > d;
    }
    numhits -= closed;
}

void lowerdmost(int32_t x1, int32_t x2, const int16_t *a, const int16_t *b)
{
    int32_t closed = 0;
    for (int32_t x = x1; x <= x2; x++) {
        const int32_t u = umost[x], d = dmost[x];
        const int32_t v = a[x] < b[x] ? a[x] : b[x];
        const bool narrow = u <= d && v < d;
        dmost[x] = (int16_t)(narrow ? v : d);
        closed += narrow && u > v;
    }
    numhits -= closed;
}

// Every open column of x1..x2 closes.
void closecolumns(int32_t x1, int32_t x2)
{
    int32_t closed = 0;
    for (int32_t x = x1; x <= x2; x++) {
        const bool open = umost[x] <= dmost[x];
        umost[x] = open ? (int16_t)1 : umost[x];
        dmost[x] = open ? (int16_t)0 : dmost[x];
        closed += open;
    }
    numhits -= closed;
}

struct portalheights {
    int32_t cz[5], fz[5];
};

// The part of a portal above the next sector's ceiling.
void upperpart(int32_t z, const walltype *wal, int32_t wallnum, const sectortype *sec, int32_t nextsectnum,
               const portalheights &h, bool *gotswall)
{
    const sectortype *nextsec = &sector[nextsectnum];
    const int32_t x1 = xb1[z], x2 = xb2[z];
    const int32_t *cz = h.cz, *fz = h.fz;

    if (cz[2] <= cz[0] && cz[3] <= cz[1]) {
        if (globparaceilclip) raiseumost(x1, x2, uplc, uplc);
    } else {
        wallmost(dwall, z, nextsectnum, 0);
        if (cz[2] > fz[0] || cz[3] > fz[1])
            for (int32_t x = x1; x <= x2; x++)
                if (dwall[x] > dplc[x]) dwall[x] = dplc[x];

        const int32_t anchor = (wal->cstat & 4) == 0 ? nextsec->ceilingz : sec->ceilingz;
        const columnsurface w = setupwall(ownsource(wal, wal->picnum), wallnum, wal->yrepeat, anchor, sec);
        if (!*gotswall) {
            *gotswall = true;
            prepwall(z, wal);
        }
        wallscan(x1, x2, w, uplc, dwall, swall, lwall);

        if (cz[2] >= cz[0] && cz[3] >= cz[1])
            raiseumost(x1, x2, dwall, dwall);
        else
            raiseumost(x1, x2, uplc, dwall);
    }

    if (cz[2] < cz[0] || cz[3] < cz[1] || globalposz < cz[4]) addsmostcolumns(z, 1, umost, x1, x2);
}

// The part of a portal below the next sector's floor.
void lowerpart(int32_t z, const walltype *wal, int32_t wallnum, const sectortype *sec, int32_t nextsectnum,
               const portalheights &h, bool *gotswall)
{
    const sectortype *nextsec = &sector[nextsectnum];
    const int32_t x1 = xb1[z], x2 = xb2[z];
    const int32_t *cz = h.cz, *fz = h.fz;

    if (fz[2] >= fz[0] && fz[3] >= fz[1]) {
        if (globparaflorclip) lowerdmost(x1, x2, dplc, dplc);
    } else {
        wallmost(uwall, z, nextsectnum, 1);
        if (fz[2] < cz[0] || fz[3] < cz[1])
            for (int32_t x = x1; x <= x2; x++)
                if (uwall[x] < uplc[x]) uwall[x] = uplc[x];

        // With bit 1 the lower part shows the other side's texture; the
        // wall's own repeat and x-flip still apply (prepwall).
        walltexsource src = ownsource(wal, wal->picnum);
        if ((wal->cstat & 2) != 0 && wal->nextwall >= 0 && wal->nextwall < numwalls) {
            const walltype *other = &wall[wal->nextwall];
            src = ownsource(other, other->picnum);
        }
        const int32_t anchor = (src.cstat & 4) == 0 ? nextsec->floorz : sec->ceilingz;
        const columnsurface w = setupwall(src, wallnum, wal->yrepeat, anchor, sec);
        if (!*gotswall) {
            *gotswall = true;
            prepwall(z, wal);
        }
        wallscan(x1, x2, w, uwall, dplc, swall, lwall);

        if (fz[0] >= fz[2] && fz[1] >= fz[3])
            lowerdmost(x1, x2, uwall, uwall);
        else
            lowerdmost(x1, x2, dplc, uwall);
    }

    if (fz[0] < fz[2] || fz[1] < fz[3] || globalposz > fz[4]) addsmostcolumns(z, 2, dmost, x1, x2);
}

// Whether the scanners will draw a ceiling (dastat 0) or floor (1): a sky
// always, a flat or sloped surface only from its front side.
bool surfacefaceseye(int32_t sectnum, uint8_t dastat)
{
    const sectortype *sec = &sector[sectnum];
    const int32_t stat = dastat == 0 ? sec->ceilingstat : sec->floorstat;
    if ((stat & 1) != 0) return true;
    if (dastat == 0) {
        if ((stat & 2) != 0) return globalposz > getceilzofslope((int16_t)sectnum, globalposx, globalposy);
        return globalposz >= sec->ceilingz;
    }
    if ((stat & 2) != 0) return globalposz < getflorzofslope((int16_t)sectnum, globalposx, globalposy);
    return globalposz <= sec->floorz;
}

// A surface seen from behind is not drawn. From an eye inside the world
// the open rows beyond such a surface's line are only a rounding sliver
// (a ray cannot enter the sector above its floor and leave it below when
// the eye is under the floor's plane), yet closing them by that line
// would leave them unwritten. The line is moved to the edge of the open
// rows instead, so the walls of the bunch cover the sliver.
void dropbackfaces(int32_t bunch, int32_t sectnum)
{
    const bool dropceil = globparaceilclip != 0 && !surfacefaceseye(sectnum, 0);
    const bool dropflor = globparaflorclip != 0 && !surfacefaceseye(sectnum, 1);
    if (!dropceil && !dropflor) return;
    for (int32_t z = bunchfirst[bunch]; z >= 0; z = p2[z])
        for (int32_t x = xb1[z]; x <= xb2[z]; x++) {
            if (dropceil && uplc[x] > umost[x]) uplc[x] = umost[x];
            if (dropflor && dplc[x] < dmost[x]) dplc[x] = dmost[x];
        }
}

// The ceiling (dastat 0) or floor (1) of the bunch's sector over its
// columns x1..x2: sloped, flat or sky.
void drawplane(int32_t bunch, int32_t sectnum, uint8_t dastat, int32_t stat, int32_t x1, int32_t x2)
{
    if ((stat & 3) == 2) {
        slopesurface s;
        if (setupslope(&s, sectnum, dastat, x1)) grouscan(x1, x2, s, dastat);
    } else if ((stat & 1) == 0) {
        flatsurface f;
        if (!setupflat(&f, sectnum, dastat)) return;
        if (dastat == 0)
            ceilscan(x1, x2, f);
        else
            florscan(x1, x2, f);
    } else {
        parascan(x1, x2, setupsky(sectnum, dastat), dastat, bunch);
    }
}

void drawplanes(int32_t bunch, int32_t sectnum, int32_t andwstat1, int32_t andwstat2)
{
    const sectortype *sec = &sector[sectnum];
    const int32_t x1 = xb1[bunchfirst[bunch]], x2 = xb2[bunchlast[bunch]];
    if ((andwstat1 & 3) != 3) drawplane(bunch, sectnum, 0, sec->ceilingstat, x1, x2);
    if ((andwstat2 & 12) != 12) drawplane(bunch, sectnum, 1, sec->floorstat, x1, x2);
}

}  // namespace

void drawalls(int32_t bunch)
{
    const int32_t sectnum = thesector[bunchfirst[bunch]];
    const sectortype *sec = &sector[sectnum];

    int32_t andwstat1 = 255, andwstat2 = 255;
    for (int32_t z = bunchfirst[bunch]; z >= 0; z = p2[z]) {
        andwstat1 &= wallmost(uplc, z, sectnum, 0);
        andwstat2 &= wallmost(dplc, z, sectnum, 1);
    }
    drawplanes(bunch, sectnum, andwstat1, andwstat2);
    dropbackfaces(bunch, sectnum);

    for (int32_t z = bunchfirst[bunch]; z >= 0; z = p2[z]) {
        const int32_t x1 = xb1[z], x2 = xb2[z];
        if (!anyrowleft(x1, x2)) {
            addsmostrecord(z, 0);
            continue;
        }

        const int32_t wallnum = thewall[z];
        const walltype *wal = &wall[wallnum];
        const int32_t nextsectnum = (wal->nextsector >= 0 && wal->nextsector < numsectors) ? wal->nextsector : -1;
        const int32_t startsmostwallcnt = smostwallcnt, startsmostcnt = smostcnt;
        bool gotswall = false;

        if (nextsectnum >= 0) {
            const sectortype *nextsec = &sector[nextsectnum];
            const int32_t px2 = wall[wal->point2].x, py2 = wall[wal->point2].y;
            portalheights h;
            getzsofslope((int16_t)sectnum, wal->x, wal->y, &h.cz[0], &h.fz[0]);
            getzsofslope((int16_t)sectnum, px2, py2, &h.cz[1], &h.fz[1]);
            getzsofslope((int16_t)nextsectnum, wal->x, wal->y, &h.cz[2], &h.fz[2]);
            getzsofslope((int16_t)nextsectnum, px2, py2, &h.cz[3], &h.fz[3]);
            getzsofslope((int16_t)nextsectnum, globalposx, globalposy, &h.cz[4], &h.fz[4]);

            if ((wal->cstat & 48) == 16 && maskwallcnt < MAXWALLSB) maskwall[maskwallcnt++] = (int16_t)z;

            if ((sec->ceilingstat & 1) == 0 || (nextsec->ceilingstat & 1) == 0)
                upperpart(z, wal, wallnum, sec, nextsectnum, h, &gotswall);
            if ((sec->floorstat & 1) == 0 || (nextsec->floorstat & 1) == 0)
                lowerpart(z, wal, wallnum, sec, nextsectnum, h, &gotswall);

            if (numhits < 0) return;

            if ((wal->cstat & 32) == 0 && !sectorseen(nextsectnum)) {
                if (anyrowleft(x1, x2)) {
                    scansector((int16_t)nextsectnum);
                } else {
                    // Nothing of the sector behind shows through: one record
                    // says the wall hides all its columns.
                    smostwallcnt = startsmostwallcnt;
                    smostcnt = startsmostcnt;
                    addsmostrecord(z, 0);
                }
            }
        }

        if (nextsectnum < 0 || (wal->cstat & 32) != 0) {
            int32_t anchor;
            walltexsource src;
            if (nextsectnum < 0) {
                src = ownsource(wal, wal->picnum);
                anchor = (wal->cstat & 4) == 0 ? sec->ceilingz : sec->floorz;
            } else {
                src = ownsource(wal, wal->overpicnum);
                anchor = (wal->cstat & 4) == 0 ? sector[nextsectnum].ceilingz : sec->ceilingz;
            }
            const columnsurface w = setupwall(src, wallnum, wal->yrepeat, anchor, sec);
            if (!gotswall) {
                gotswall = true;
                prepwall(z, wal);
            }
            wallscan(x1, x2, w, uplc, dplc, swall, lwall);

            closecolumns(x1, x2);
            addsmostrecord(z, 0);
        }
    }
}
