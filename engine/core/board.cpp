// Board files: the player's start and the sector, wall and sprite tables,
// as little-endian records without padding (header 22 bytes, sectors 40,
// walls 32, sprites 44).
//
// Loading reads the whole file into a staging area first and checks every
// count and every reference the engine follows without a check of its own
// (wall ranges of sectors, point2, nextwall, nextsector, the sector and
// status list of every sprite); only a board that passes replaces the
// world, so a bad file can neither crash the engine later nor leave a
// half-loaded world behind. Saving writes a temporary file beside the
// target and renames it over the target once every byte is out, so a
// failed save never destroys the board that was there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "engine/internal.h"
#include "engine/recordfields.h"
#include "files/cache1d.h"

// A board saved before any load carries the one version that loads.
int32_t mapversion = 7;

namespace {

constexpr int32_t HEADERBYTES = 22, SECTORBYTES = 40, WALLBYTES = 32, SPRITEBYTES = 44;
constexpr int32_t MAXBOARDBYTES =
    HEADERBYTES + MAXSECTORS * SECTORBYTES + 2 + MAXWALLS * WALLBYTES + 2 + MAXSPRITES * SPRITEBYTES;

// The staging area of both directions; no board operation allocates.
uint8_t boardbuf[MAXBOARDBYTES];
// Per wall of the file being checked: 1 when some sector owns it.
uint8_t wallowned[MAXWALLS];

// ---- little-endian bytes ----------------------------------------------------

uint32_t getle(const uint8_t *p, int32_t bytes)
{
    uint32_t v = 0;
    for (int32_t i = bytes - 1; i >= 0; i--) v = (v << 8) | p[i];
    return v;
}

int16_t get16(const uint8_t *p) { return (int16_t)(uint16_t)getle(p, 2); }
int32_t get32(const uint8_t *p) { return (int32_t)getle(p, 4); }

struct reader {
    const uint8_t *p;
    template <class T>
    void operator()(T &v)
    {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
        using U = std::make_unsigned_t<T>;
        v = (T)(U)getle(p, sizeof(T));
        p += sizeof(T);
    }
};

struct writer {
    uint8_t *p;
    template <class T>
    void operator()(const T &v)
    {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
        uint32_t u = (uint32_t)(std::make_unsigned_t<T>)v;
        for (size_t i = 0; i < sizeof(T); i++) *p++ = (uint8_t)(u >> (8 * i));
    }
};

// ---- checking a staged board ------------------------------------------------

struct layout {
    int32_t numsectors, numwalls, numsprites;
    int32_t sectors, walls, sprites;  // offsets of the first record of each table
};

const uint8_t *wallrec(const layout &l, int32_t w) { return boardbuf + l.walls + w * WALLBYTES; }

// Finds the tables in the first len bytes of boardbuf and checks that they
// are complete and that every reference stays inside them.
bool checkboard(int32_t len, layout *l)
{
    if (len < HEADERBYTES) return false;
    l->numsectors = get16(boardbuf + 20);
    if (l->numsectors < 0 || l->numsectors > MAXSECTORS) return false;
    l->sectors = HEADERBYTES;
    int32_t at = l->sectors + l->numsectors * SECTORBYTES;
    if (len < at + 2) return false;
    l->numwalls = get16(boardbuf + at);
    if (l->numwalls < 0 || l->numwalls > MAXWALLS) return false;
    l->walls = at + 2;
    at = l->walls + l->numwalls * WALLBYTES;
    if (len < at + 2) return false;
    l->numsprites = get16(boardbuf + at);
    if (l->numsprites < 0 || l->numsprites > MAXSPRITES) return false;
    l->sprites = at + 2;
    if (len < l->sprites + l->numsprites * SPRITEBYTES) return false;

    // Each sector's walls lie in the wall table, and each of those walls
    // leads (point2) to a wall of the same sector.
    memset(wallowned, 0, sizeof(wallowned));
    for (int32_t s = 0; s < l->numsectors; s++) {
        const uint8_t *rec = boardbuf + l->sectors + s * SECTORBYTES;
        int32_t wallptr = get16(rec), wallnum = get16(rec + 2);
        if (wallptr < 0 || wallnum < 1 || wallptr + wallnum > l->numwalls) return false;
        for (int32_t w = wallptr; w < wallptr + wallnum; w++) {
            int32_t point2 = get16(wallrec(*l, w) + 8);
            if (point2 < wallptr || point2 >= wallptr + wallnum) return false;
            wallowned[w] = 1;
        }
    }
    for (int32_t w = 0; w < l->numwalls; w++) {
        const uint8_t *rec = wallrec(*l, w);
        int32_t point2 = get16(rec + 8), nextwall = get16(rec + 10), nextsector = get16(rec + 12);
        if (!wallowned[w] && (point2 < 0 || point2 >= l->numwalls)) return false;
        if (nextwall == -1 && nextsector == -1) continue;
        if (nextwall < 0 || nextwall >= l->numwalls) return false;
        if (nextsector < 0 || nextsector >= l->numsectors) return false;
    }

    // Every sprite goes onto a sector list of this board and a status list
    // of the table. Leaving one off its lists would shift every later
    // sprite to another slot than its own, and a sector the board lacks
    // would hang it on a list nothing walks: either way the lists no longer
    // match the records, so such a board is refused as a whole.
    for (int32_t i = 0; i < l->numsprites; i++) {
        const uint8_t *rec = boardbuf + l->sprites + i * SPRITEBYTES;
        int32_t sectnum = get16(rec + 24), statnum = get16(rec + 26);
        if (sectnum < 0 || sectnum >= l->numsectors) return false;
        if (statnum < 0 || statnum >= MAXSTATUS) return false;
    }
    return true;
}

// ---- writing ----------------------------------------------------------------

bool writeall(int32_t fd, const uint8_t *buf, int32_t len)
{
    while (len > 0) {
        ssize_t r = write(fd, buf, (size_t)len);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        buf += r;
        len -= (int32_t)r;
    }
    return true;
}

}  // namespace

int32_t loadboard(char *filename, int32_t *daposx, int32_t *daposy, int32_t *daposz, int16_t *daang,
                  int16_t *dacursectnum)
{
    // A name ending in the byte 255 is looked up in the first group file only.
    char searchfirst = 0;
    size_t n = strlen(filename);
    if (n > 0 && (uint8_t)filename[n - 1] == 255) {
        filename[n - 1] = 0;
        searchfirst = 1;
    }

    int32_t fil = kopen4load(filename, searchfirst);
    if (fil == -1) {
        mapversion = 7;
        return -1;
    }
    int32_t len = 0;
    while (len < MAXBOARDBYTES) {
        int32_t r = kread(fil, boardbuf + len, MAXBOARDBYTES - len);
        if (r <= 0) break;
        len += r;
    }
    kclose(fil);

    // Too short to hold a version word: nothing was read that could be one.
    if (len < 4) return -1;
    mapversion = get32(boardbuf);
    if (mapversion != 7) return -1;

    layout l;
    if (!checkboard(len, &l)) return -1;

    initspritelists();
    memset(show2dsector, 0, sizeof(show2dsector));
    memset(show2dsprite, 0, sizeof(show2dsprite));
    memset(show2dwall, 0, sizeof(show2dwall));

    *daposx = get32(boardbuf + 4);
    *daposy = get32(boardbuf + 8);
    *daposz = get32(boardbuf + 12);
    *daang = get16(boardbuf + 16);
    *dacursectnum = get16(boardbuf + 18);

    numsectors = (int16_t)l.numsectors;
    reader rd{boardbuf + l.sectors};
    for (int32_t i = 0; i < l.numsectors; i++) sectorfields(sector[i], rd);
    numwalls = (int16_t)l.numwalls;
    rd.p = boardbuf + l.walls;
    for (int32_t i = 0; i < l.numwalls; i++) wallfields(wall[i], rd);
    rd.p = boardbuf + l.sprites;
    for (int32_t i = 0; i < l.numsprites; i++) spritefields(sprite[i], rd);

    // The free chains are fresh and every list number was checked, so
    // sprite i of the file becomes sprite i of the lists.
    for (int32_t i = 0; i < l.numsprites; i++) {
        insertspritestat(sprite[i].statnum);
        insertspritesect(sprite[i].sectnum);
    }

    updatesector(*daposx, *daposy, dacursectnum);
    return 0;
}

int32_t saveboard(const char *filename, const int32_t *daposx, const int32_t *daposy, const int32_t *daposz,
                  const int16_t *daang, const int16_t *dacursectnum)
{
    if (numsectors < 0 || numsectors > MAXSECTORS || numwalls < 0 || numwalls > MAXWALLS) return -1;

    // Sprites in use, list by list; a chain longer than the sprite table
    // can only be a broken one.
    int32_t numsprites = 0;
    for (int32_t s = 0; s < MAXSTATUS; s++) {
        for (int32_t i = headspritestat[s]; i >= 0; i = nextspritestat[i]) {
            if (i >= MAXSPRITES || ++numsprites > MAXSPRITES) return -1;
        }
    }

    writer wr{boardbuf};
    wr(mapversion);
    wr(*daposx), wr(*daposy), wr(*daposz), wr(*daang), wr(*dacursectnum);
    wr(numsectors);
    for (int32_t i = 0; i < numsectors; i++) sectorfields(sector[i], wr);
    wr(numwalls);
    for (int32_t i = 0; i < numwalls; i++) wallfields(wall[i], wr);
    wr((int16_t)numsprites);
    for (int32_t s = 0; s < MAXSTATUS; s++)
        for (int32_t i = headspritestat[s]; i >= 0; i = nextspritestat[i]) spritefields(sprite[i], wr);
    int32_t len = (int32_t)(wr.p - boardbuf);

    char tmpname[4096 + 32];
    int32_t n = snprintf(tmpname, sizeof(tmpname), "%s.%ld.tmp", filename, (long)getpid());
    if (n < 0 || n >= (int32_t)sizeof(tmpname)) return -1;
    unlink(tmpname);  // a leftover of an earlier failed save
    int32_t fd = open(tmpname, O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, 0644);
    if (fd < 0) return -1;
    bool ok = writeall(fd, boardbuf, len);
    ok = (fsync(fd) == 0) && ok;
    ok = (close(fd) == 0) && ok;
    if (ok && rename(tmpname, filename) == 0) return 0;
    unlink(tmpname);
    return -1;
}
