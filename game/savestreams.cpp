// The streams of a saved game, in the file's order. One list serves both
// directions: the writer and the reader each walk it with their own
// operation. Integers go through the streams little-endian at the width the
// format gives; records (sectors, walls, sprites, input records) are packed
// field by field into the format's bytes, so the file is the same on every
// host.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/recordfields.h"
#include "files/cache1d.h"
#include "game/savestate.h"

namespace {

// The field walkers advance by the widths of the fields they visit, while each read and write
// moves count times these sizes. The two must agree, or the bytes on file and the bytes packed no
// longer match from the second record on.
constexpr int32_t SECTORBYTES = 40, WALLBYTES = 32, SPRITEBYTES = 44, INPUTBYTES = 6;

// Packing room for the largest record table (the walls: 8192 of 32 bytes
// outweigh 4096 sprites of 44).
constexpr int32_t RECBYTES = MAXWALLS * WALLBYTES > MAXSPRITES * SPRITEBYTES ? MAXWALLS * WALLBYTES : MAXSPRITES * SPRITEBYTES;
uint8_t recbuf[RECBYTES];

// Handed to sectorfields, wallfields or spritefields, which call it once per field. The order of
// those calls is the byte layout, and p carries on from one record to the next without padding.
struct packer {
    uint8_t *p;
    template <class T>
    void operator()(const T &v)
    {
        // The shifts work on the unsigned form so that a negative value gives its two's complement
        // bytes: an int16_t of -2 becomes 0xFFFE and goes out as FE, FF.
        auto u = (std::make_unsigned_t<T>)v;
        for (size_t i = 0; i < sizeof(T); i++) *p++ = (uint8_t)(u >> (8 * i));
    }
};

struct unpacker {
    const uint8_t *p;
    template <class T>
    void operator()(T &v)
    {
        std::make_unsigned_t<T> u = 0;
        // Each byte is widened to the field's unsigned type before the shift, so the top byte of a
        // 32-bit field is not shifted into the sign of an int. FE, FF gives 0xFFFE, which the cast
        // below turns back into -2.
        for (size_t i = 0; i < sizeof(T); i++) u = (std::make_unsigned_t<T>)(u | ((std::make_unsigned_t<T>)*p++ << (8 * i)));
        v = (T)u;
    }
};

void packinput(const input &in, uint8_t *b)
{
    // Byte 3 carries nothing, but it is set to zero because recbuf still holds the bytes of
    // earlier records, which would otherwise reach the file.
    b[0] = (uint8_t)in.fvel, b[1] = (uint8_t)in.svel, b[2] = (uint8_t)in.avel, b[3] = 0;
    b[4] = (uint8_t)(in.bits & 255), b[5] = (uint8_t)(in.bits >> 8);
}

void unpackinput(input &in, const uint8_t *b)
{
    // The casts through int8_t bring the sign back: a stored 0xFF is -1, not 255. Byte 3 is passed
    // over.
    in.fvel = (int8_t)b[0], in.svel = (int8_t)b[1], in.avel = (int8_t)b[2];
    in.bits = (uint16_t)(b[4] | (b[5] << 8));
}

struct writer {
    FILE *fil;
    template <class T>
    void ints(const T *v, int32_t count) { dfwrite(v, (int32_t)sizeof(T), count, fil); }
    template <class T, size_t N, size_t M>
    void ints(const T (&v)[N][M]) { dfwrite(v, (int32_t)sizeof(T), (int32_t)(N * M), fil); }
    // A count outside 0..limit (only a state made by hand holds one) is
    // written as it is, with no more records than the table has: a reader
    // refuses such a file at that count.
    template <class R>
    void records(const R *r, int32_t count, int32_t bytes, int32_t limit)
    {
        count = count < 0 ? 0 : (count > limit ? limit : count);
        packer pk{recbuf};
        for (int32_t i = 0; i < count; i++) {
            if constexpr (std::is_same_v<R, sectortype>) sectorfields(r[i], pk);
            else if constexpr (std::is_same_v<R, walltype>) wallfields(r[i], pk);
            else spritefields(r[i], pk);
        }
        dfwrite(recbuf, bytes, count, fil);
    }
    void inputs(const input *in, int32_t count)
    {
        for (int32_t i = 0; i < count; i++) packinput(in[i], recbuf + i * INPUTBYTES);
        dfwrite(recbuf, INPUTBYTES, count, fil);
    }
};

struct reader {
    int32_t fil;
    // Once false it stays false, and each later operation then leaves its target alone. That lets
    // streams run to its end without a test after every line; readsave looks at ok once.
    bool ok = true;
    template <class T>
    void ints(T *v, int32_t count)
    {
        if (ok && kdfread(v, (int32_t)sizeof(T), count, fil) != count) ok = false;
    }
    template <class T, size_t N, size_t M>
    void ints(T (&v)[N][M]) { ints(&v[0][0], (int32_t)(N * M)); }
    // count was read from the file: outside 0..limit it is refused before
    // anything is read into the table.
    template <class R>
    void records(R *r, int32_t count, int32_t bytes, int32_t limit)
    {
        // The count comes from the stream just before this table. If that stream failed, ok is
        // already false and the stale count is not used.
        if (!ok || count < 0 || count > limit) {
            ok = false;
            return;
        }
        // The whole table is read into recbuf before the first record is unpacked, so a short read
        // leaves r as it was.
        if (kdfread(recbuf, bytes, count, fil) != count) {
            ok = false;
            return;
        }
        unpacker up{recbuf};
        for (int32_t i = 0; i < count; i++) {
            if constexpr (std::is_same_v<R, sectortype>) sectorfields(r[i], up);
            else if constexpr (std::is_same_v<R, walltype>) wallfields(r[i], up);
            else spritefields(r[i], up);
        }
    }
    void inputs(input *in, int32_t count)
    {
        if (!ok || kdfread(recbuf, INPUTBYTES, count, fil) != count) {
            ok = false;
            return;
        }
        for (int32_t i = 0; i < count; i++) unpackinput(in[i], recbuf + i * INPUTBYTES);
    }
};

// The fixed streams of the format, in order. S is savestate or const
// savestate; the counts of the variable tables are the values of their
// count streams, which come first.
template <class S, class Op>
void streams(S &s, Op &op)
{
    op.ints(&s.numplayers, 1);
    op.ints(&s.myconnectindex, 1);
    op.ints(&s.connecthead, 1);
    op.ints(s.connectpoint2, MAXPLAYERS);
    op.ints(s.posx, MAXPLAYERS);
    op.ints(s.posy, MAXPLAYERS);
    op.ints(s.posz, MAXPLAYERS);
    op.ints(s.horiz, MAXPLAYERS);
    op.ints(s.zoom, MAXPLAYERS);
    op.ints(s.hvel, MAXPLAYERS);
    op.ints(s.ang, MAXPLAYERS);
    op.ints(s.cursectnum, MAXPLAYERS);
    op.ints(s.ocursectnum, MAXPLAYERS);
    op.ints(s.playersprite, MAXPLAYERS);
    op.ints(s.deaths, MAXPLAYERS);
    op.ints(s.lastchaingun, MAXPLAYERS);
    op.ints(s.health, MAXPLAYERS);
    op.ints(s.numgrabbers, MAXPLAYERS);
    op.ints(s.nummissiles, MAXPLAYERS);
    op.ints(s.numbombs, MAXPLAYERS);
    op.ints(s.flytime, MAXPLAYERS);
    op.ints(s.oflags, MAXPLAYERS);
    op.ints(s.dimensionmode, MAXPLAYERS);
    op.ints(s.revolvedoorstat, MAXPLAYERS);
    op.ints(s.revolvedoorang, MAXPLAYERS);
    op.ints(s.revolvedoorrotang, MAXPLAYERS);
    op.ints(s.revolvedoorx, MAXPLAYERS);
    op.ints(s.revolvedoory, MAXPLAYERS);
    op.ints(&s.numsectors, 1);
    op.records(s.sector, s.numsectors, SECTORBYTES, MAXSECTORS);
    op.ints(&s.numwalls, 1);
    op.records(s.wall, s.numwalls, WALLBYTES, MAXWALLS);
    op.records(s.sprite, MAXSPRITES, SPRITEBYTES, MAXSPRITES);
    op.ints(s.headspritesect, MAXSECTORS + 1);
    op.ints(s.prevspritesect, MAXSPRITES);
    op.ints(s.nextspritesect, MAXSPRITES);
    op.ints(s.headspritestat, MAXSTATUS + 1);
    op.ints(s.prevspritestat, MAXSPRITES);
    op.ints(s.nextspritestat, MAXSPRITES);
    op.ints(&s.fvel, 1);
    op.ints(&s.svel, 1);
    op.ints(&s.avel, 1);
    op.ints(&s.locselectedgun, 1);
    op.ints(&s.loc.fvel, 1);
    op.ints(&s.oloc.fvel, 1);
    op.ints(&s.loc.svel, 1);
    op.ints(&s.oloc.svel, 1);
    op.ints(&s.loc.avel, 1);
    op.ints(&s.oloc.avel, 1);
    op.ints(&s.loc.bits, 1);
    op.ints(&s.oloc.bits, 1);
    op.ints(&s.locselectedgun2, 1);
    op.inputs(&s.loc2, 1);
    op.inputs(s.sync, MAXPLAYERS);
    op.inputs(s.osync, MAXPLAYERS);
    op.ints(s.boardfilename, 80);
    op.ints(&s.screenpeek, 1);
    op.ints(&s.oldmousebstatus, 1);
    op.ints(&s.brightness, 1);
    op.ints(&s.neartagsector, 1);
    op.ints(&s.neartagwall, 1);
    op.ints(&s.neartagsprite, 1);
    op.ints(&s.lockclock, 1);
    op.ints(&s.neartagdist, 1);
    op.ints(&s.neartaghitdist, 1);
    op.ints(s.turnspritelist, MAXTURNSPRITES);
    op.ints(&s.turnspritecnt, 1);
    op.ints(s.warpsectorlist, SAVEDWARPS);
    op.ints(&s.fixedwarpcnt, 1);
    op.ints(s.xpanningsectorlist, MAXXPANNING);
    op.ints(&s.xpanningsectorcnt, 1);
    op.ints(s.ypanningwalllist, MAXYPANNING);
    op.ints(&s.ypanningwallcnt, 1);
    op.ints(s.floorpanninglist, MAXFLOORPANNING);
    op.ints(&s.floorpanningcnt, 1);
    op.ints(s.dragsectorlist, MAXDRAGSECTORS);
    op.ints(s.dragxdir, MAXDRAGSECTORS);
    op.ints(s.dragydir, MAXDRAGSECTORS);
    op.ints(&s.dragsectorcnt, 1);
    op.ints(s.dragx1, MAXDRAGSECTORS);
    op.ints(s.dragy1, MAXDRAGSECTORS);
    op.ints(s.dragx2, MAXDRAGSECTORS);
    op.ints(s.dragy2, MAXDRAGSECTORS);
    op.ints(s.dragfloorz, MAXDRAGSECTORS);
    op.ints(&s.swingcnt, 1);
    op.ints(s.swingwall);
    op.ints(s.swingsector, MAXSWINGDOORS);
    op.ints(s.swingangopen, MAXSWINGDOORS);
    op.ints(s.swingangclosed, MAXSWINGDOORS);
    op.ints(s.swingangopendir, MAXSWINGDOORS);
    op.ints(s.swingang, MAXSWINGDOORS);
    op.ints(s.swinganginc, MAXSWINGDOORS);
    op.ints(s.swingx);
    op.ints(s.swingy);
    op.ints(s.revolvesector, MAXREVOLVE);
    op.ints(s.revolveang, MAXREVOLVE);
    op.ints(&s.revolvecnt, 1);
    op.ints(s.revolvex);
    op.ints(s.revolvey);
    op.ints(s.revolvepivotx, MAXREVOLVE);
    op.ints(s.revolvepivoty, MAXREVOLVE);
    op.ints(s.subwaytracksector);
    op.ints(s.subwaynumsectors, MAXSUBWAYS);
    op.ints(&s.subwaytrackcnt, 1);
    op.ints(s.subwaystop);
    op.ints(s.subwaystopcnt, MAXSUBWAYS);
    op.ints(s.subwaytrackx1, MAXSUBWAYS);
    op.ints(s.subwaytracky1, MAXSUBWAYS);
    op.ints(s.subwaytrackx2, MAXSUBWAYS);
    op.ints(s.subwaytracky2, MAXSUBWAYS);
    op.ints(s.subwayx, MAXSUBWAYS);
    op.ints(s.subwaygoalstop, MAXSUBWAYS);
    op.ints(s.subwayvel, MAXSUBWAYS);
    op.ints(s.subwaypausetime, MAXSUBWAYS);
    op.ints(s.waterfountainwall, MAXPLAYERS);
    op.ints(s.waterfountaincnt, MAXPLAYERS);
    op.ints(s.slimesoundcnt, MAXPLAYERS);
    op.ints(s.animateoffset, MAXANIMATES);
    op.ints(s.animategoal, MAXANIMATES);
    op.ints(s.animatevel, MAXANIMATES);
    op.ints(s.animateacc, MAXANIMATES);
    op.ints(&s.animatecnt, 1);
    op.ints(&s.totalclock, 1);
    op.ints(&s.numframes, 1);
    op.ints(&s.randomseed, 1);
    op.ints(&s.numpalookups, 1);
    op.ints(&s.visibility, 1);
    op.ints(&s.parallaxvisibility, 1);
    op.ints(&s.parallaxtype, 1);
    op.ints(&s.parallaxyoffs, 1);
    op.ints(s.pskyoff, MAXPSKYTILES);
    op.ints(&s.pskybits, 1);
    op.ints(&s.mirrorcnt, 1);
}

// What the current layout holds after its layout number: the whole count
// of warp sectors and the entries the fixed streams have no room for.
template <class S, class Op>
void warpstreams(S &s, Op &op)
{
    op.ints(&s.warpsectorcnt, 1);
    op.ints(s.warpsectorlist + SAVEDWARPS, MAXWARPSECTORS - SAVEDWARPS);
}

// The contents of the streams back to back, uncompressed, each value at
// its width in the file, little-endian.
struct flatwriter {
    std::vector<uint8_t> &b;
    uint8_t *grow(size_t n)
    {
        b.resize(b.size() + n);
        return b.data() + b.size() - n;
    }
    template <class T>
    void ints(const T *v, int32_t count)
    {
        packer pk{grow(sizeof(T) * (size_t)(count > 0 ? count : 0))};
        for (int32_t i = 0; i < count; i++) pk(v[i]);
    }
    template <class T, size_t N, size_t M>
    void ints(const T (&v)[N][M]) { ints(&v[0][0], (int32_t)(N * M)); }
    template <class R>
    void records(const R *r, int32_t count, int32_t bytes, int32_t limit)
    {
        count = count < 0 ? 0 : (count > limit ? limit : count);
        packer pk{grow((size_t)bytes * (size_t)count)};
        for (int32_t i = 0; i < count; i++) {
            if constexpr (std::is_same_v<R, sectortype>) sectorfields(r[i], pk);
            else if constexpr (std::is_same_v<R, walltype>) wallfields(r[i], pk);
            else spritefields(r[i], pk);
        }
    }
    void inputs(const input *in, int32_t count)
    {
        for (int32_t i = 0; i < count; i++) packinput(in[i], grow(INPUTBYTES));
    }
};

// Reads what flatwriter writes; bytes past the end read as 0. A count
// outside its table is kept with as many records as the table holds (none
// for a negative one), as the file writer writes it.
struct flatreader {
    const uint8_t *b;
    size_t n, at = 0;
    uint8_t one[SPRITEBYTES];
    const uint8_t *take(size_t k)
    {
        for (size_t i = 0; i < k; i++, at++) one[i] = at < n ? b[at] : 0;
        return one;
    }
    template <class T>
    void ints(T *v, int32_t count)
    {
        for (int32_t i = 0; i < count; i++) {
            unpacker up{take(sizeof(T))};
            up(v[i]);
        }
    }
    template <class T, size_t N, size_t M>
    void ints(T (&v)[N][M]) { ints(&v[0][0], (int32_t)(N * M)); }
    template <class R>
    void records(R *r, int32_t count, int32_t bytes, int32_t limit)
    {
        count = count < 0 ? 0 : (count > limit ? limit : count);
        for (int32_t i = 0; i < count; i++) {
            unpacker up{take((size_t)bytes)};
            if constexpr (std::is_same_v<R, sectortype>) sectorfields(r[i], up);
            else if constexpr (std::is_same_v<R, walltype>) wallfields(r[i], up);
            else spritefields(r[i], up);
        }
    }
    void inputs(input *in, int32_t count)
    {
        for (int32_t i = 0; i < count; i++) unpackinput(in[i], take(INPUTBYTES));
    }
};

// Everything a save of the current layout holds but its layout number and
// check value, in the file's order.
template <class S, class Op>
void contents(S &s, Op &op)
{
    streams(s, op);
    const int32_t n = (s.mirrorcnt >= 0 && s.mirrorcnt <= MAXMIRRORS) ? s.mirrorcnt : 0;
    op.ints(s.mirrorwall, n);
    op.ints(s.mirrorsector, n);
    op.ints(&s.nummoves, 1);
    warpstreams(s, op);
}

}  // namespace

std::vector<uint8_t> packsave(const savestate &s)
{
    std::vector<uint8_t> b;
    flatwriter w{b};
    contents(s, w);
    return b;
}

void unpacksave(savestate &s, const uint8_t *b, size_t n)
{
    flatreader r{b, n, 0, {}};
    contents(s, r);
    s.layout = LAYOUTWARPS;
}

// The check value of the trailing streams: FNV-1a over the file's bytes
// before it.
uint32_t checkvalue(const uint8_t *b, int32_t n, uint32_t h)
{
    // h goes in and comes out, so a file can be hashed in pieces: the result of one piece starts
    // the next. The product wraps at 32 bits, as FNV expects.
    for (int32_t i = 0; i < n; i++) h = (h ^ b[i]) * 16777619u;
    return h;
}

constexpr uint32_t CHECKSTART = 2166136261u;

uint8_t filebuf[65536];

bool writesave(const savestate &s, FILE *fil, const char *path, bool plain)
{
    writer w{fil};
    streams(s, w);
    const int32_t n = (s.mirrorcnt >= 0 && s.mirrorcnt <= MAXMIRRORS) ? s.mirrorcnt : 0;
    dfwrite(s.mirrorwall, 2, n, fil);
    dfwrite(s.mirrorsector, 2, n, fil);
    if (plain) return fflush(fil) == 0 && ferror(fil) == 0;
    dfwrite(&s.nummoves, 4, 1, fil);
    const int32_t layout = LAYOUTWARPS;
    dfwrite(&layout, 4, 1, fil);
    warpstreams(s, w);
    if (fflush(fil) != 0 || ferror(fil)) return false;
    // The check value covers every byte written so far, read back from the
    // file itself.
    const long end = ftell(fil);
    FILE *back = fopen(path, "rb");
    if (end < 0 || back == nullptr) return false;
    uint32_t h = CHECKSTART;
    long left = end;
    while (left > 0) {
        const size_t want = left < (long)sizeof filebuf ? (size_t)left : sizeof filebuf;
        const size_t got = fread(filebuf, 1, want, back);
        if (got != want) break;
        h = checkvalue(filebuf, (int32_t)got, h);
        left -= (long)got;
    }
    fclose(back);
    if (left != 0) return false;
    dfwrite(&h, 4, 1, fil);
    return ferror(fil) == 0;
}

bool readsave(savestate &s, int32_t fil)
{
    reader r{fil};
    streams(s, r);
    if (!r.ok || s.mirrorcnt < 0 || s.mirrorcnt > MAXMIRRORS) return false;
    if (kdfread(s.mirrorwall, 2, s.mirrorcnt, fil) != s.mirrorcnt) return false;
    if (kdfread(s.mirrorsector, 2, s.mirrorcnt, fil) != s.mirrorcnt) return false;
    // A file of the plain layout ends here, and one of the earlier layouts
    // of ours with nummoves and its check value. The current one goes on
    // after nummoves with its layout number, the warp list and the check
    // value. Whatever follows the fixed streams must be exactly one of
    // these, the check value must agree, and nothing may come after it.
    const int32_t length = kfilelength(fil);
    s.warpsectorcnt = s.fixedwarpcnt;
    if (klseek(fil, 0, SEEK_CUR) == length) {
        s.layout = LAYOUTPLAIN;
        return true;
    }
    if (kdfread(&s.nummoves, 4, 1, fil) != 1) return false;
    int32_t checked = klseek(fil, 0, SEEK_CUR);
    uint32_t stored = 0;
    if (kdfread(&stored, 4, 1, fil) != 1) return false;
    if (klseek(fil, 0, SEEK_CUR) == length) {
        s.layout = LAYOUTMOVES;
    } else {
        if (stored != (uint32_t)LAYOUTWARPS) return false;
        warpstreams(s, r);
        checked = klseek(fil, 0, SEEK_CUR);
        if (!r.ok || kdfread(&stored, 4, 1, fil) != 1 || klseek(fil, 0, SEEK_CUR) != length) return false;
        s.layout = LAYOUTWARPS;
    }
    if (klseek(fil, 0, SEEK_SET) != 0) return false;
    uint32_t h = CHECKSTART;
    for (int32_t left = checked; left > 0;) {
        const int32_t want = left < (int32_t)sizeof filebuf ? left : (int32_t)sizeof filebuf;
        if (kread(fil, filebuf, want) != want) return false;
        h = checkvalue(filebuf, want, h);
        left -= want;
    }
    return h == stored;
}
