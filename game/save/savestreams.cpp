// The streams of a saved game: one for each saved row of the game's state,
// in the list's order. Integers go through the streams at their width in
// the host's order (the stream functions store them little-endian);
// records (sectors, walls, sprites, input records) are packed field by
// field into the format's bytes, so the file is the same on every host.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/recordfields.h"
#include "files/cache1d.h"
#include "game/save/savestate.h"

namespace {

constexpr int32_t INPUTBYTES = 6;

// Room for the largest row as the file holds it.
constexpr int32_t ROWBYTES = [] {
    int32_t n = 0;
    for (const staterow &r : gamestate) n = r.bytes() > n ? r.bytes() : n;
    return n;
}();
uint8_t rowbuf[ROWBYTES];

struct packer {
    uint8_t *p;
    template <class T>
    void operator()(const T &v)
    {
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
        for (size_t i = 0; i < sizeof(T); i++)
            u = (std::make_unsigned_t<T>)(u | ((std::make_unsigned_t<T>)*p++ << (8 * i)));
        v = (T)u;
    }
};

void packinput(const input &in, uint8_t *b)
{
    b[0] = (uint8_t)in.fvel, b[1] = (uint8_t)in.svel, b[2] = (uint8_t)in.avel, b[3] = (uint8_t)in.horz;
    b[4] = (uint8_t)(in.bits & 255), b[5] = (uint8_t)(in.bits >> 8);
}

void unpackinput(input &in, const uint8_t *b)
{
    in.fvel = (int8_t)b[0], in.svel = (int8_t)b[1], in.avel = (int8_t)b[2], in.horz = (int8_t)b[3];
    in.bits = (uint16_t)(b[4] | (b[5] << 8));
}

// The elements of r a file of s holds: all of them, or for a row the file
// keeps only so far, its count kept inside the row. (A count outside the
// row, which only a state made by hand holds, is written as it is, with as
// many elements as the row has or none for a negative one; a reader
// refuses it.)
int32_t filecount(const savestate &s, const staterow &r) { return (r.countedin & INFILE) ? s.inuse(r) : r.elements; }

bool countok(const savestate &s, const staterow &r)
{
    if ((r.countedin & INFILE) == 0) return true;
    const int32_t n = s.value(gamestate[(size_t)r.countrow], 0);
    return n >= 0 && n <= r.elements;
}

// The first n elements of r in s as the file's bytes, and back.
void pack(const savestate &s, const staterow &r, int32_t n, uint8_t *b)
{
    const uint8_t *from = s.of(r);
    packer pk{b};
    for (int32_t i = 0; i < n; i++) {
        switch (r.type) {
        case stored::sectors: sectorfields(reinterpret_cast<const sectortype *>(from)[i], pk); break;
        case stored::walls: wallfields(reinterpret_cast<const walltype *>(from)[i], pk); break;
        case stored::sprites: spritefields(reinterpret_cast<const spritetype *>(from)[i], pk); break;
        case stored::inputs:
            packinput(reinterpret_cast<const input *>(from)[i], pk.p);
            pk.p += INPUTBYTES;
            break;
        default:
            for (int32_t k = i * r.per; k < (i + 1) * r.per; k++) {
                const auto u = (uint32_t)s.value(r, k);
                for (int32_t j = 0; j < valuebytes(r.type); j++) *pk.p++ = (uint8_t)(u >> (8 * j));
            }
        }
    }
}

void unpack(savestate &s, const staterow &r, int32_t n, const uint8_t *b)
{
    uint8_t *to = s.of(r);
    unpacker up{b};
    const int32_t w = valuebytes(r.type);
    for (int32_t i = 0; i < n; i++) {
        switch (r.type) {
        case stored::sectors: sectorfields(reinterpret_cast<sectortype *>(to)[i], up); break;
        case stored::walls: wallfields(reinterpret_cast<walltype *>(to)[i], up); break;
        case stored::sprites: spritefields(reinterpret_cast<spritetype *>(to)[i], up); break;
        case stored::inputs:
            unpackinput(reinterpret_cast<input *>(to)[i], up.p);
            up.p += INPUTBYTES;
            break;
        default:
            for (int32_t k = i * r.per; k < (i + 1) * r.per; k++) {
                uint32_t u = 0;
                for (int32_t j = 0; j < w; j++) u |= (uint32_t)*up.p++ << (8 * j);
                const auto u8 = (uint8_t)u;
                const auto u16 = (uint16_t)u;
                memcpy(to + k * w, w == 1 ? (const void *)&u8 : w == 2 ? (const void *)&u16 : &u, (size_t)w);
            }
        }
    }
}

void writerow(const savestate &s, const staterow &r, FILE *fil)
{
    const int32_t n = filecount(s, r);
    if (isrecord(r.type)) {
        pack(s, r, n, rowbuf);
        dfwrite(rowbuf, valuebytes(r.type), n, fil);
    } else {
        dfwrite(s.of(r), valuebytes(r.type), n * r.per, fil);
    }
}

bool readrow(savestate &s, const staterow &r, int32_t fil)
{
    if (!countok(s, r)) return false;
    const int32_t n = filecount(s, r);
    if (!isrecord(r.type)) return kdfread(s.of(r), valuebytes(r.type), n * r.per, fil) == n * r.per;
    if (kdfread(rowbuf, valuebytes(r.type), n, fil) != n) return false;
    unpack(s, r, n, rowbuf);
    return true;
}

// Calls f for every row of the layouts first .. last, in the file's order.
template <class F>
bool rows(int32_t first, int32_t last, F f)
{
    for (const staterow &r : gamestate)
        if (r.layout >= first && r.layout <= last && !f(r)) return false;
    return true;
}

}  // namespace

std::vector<uint8_t> packsave(const savestate &s)
{
    std::vector<uint8_t> b;
    rows(LAYOUTPLAIN, LAYOUTCURRENT, [&](const staterow &r) {
        const int32_t n = filecount(s, r);
        const size_t at = b.size();
        b.resize(at + (size_t)(n * r.per * valuebytes(r.type)));
        pack(s, r, n, b.data() + at);
        return true;
    });
    return b;
}

void unpacksave(savestate &s, const uint8_t *b, size_t n)
{
    size_t at = 0;
    rows(LAYOUTPLAIN, LAYOUTCURRENT, [&](const staterow &r) {
        const int32_t k = filecount(s, r);
        const auto len = (size_t)(k * r.per * valuebytes(r.type));
        for (size_t i = 0; i < len; i++, at++) rowbuf[i] = at < n ? b[at] : 0;
        unpack(s, r, k, rowbuf);
        return true;
    });
    s.layout = LAYOUTCURRENT;
}

// The check value of the trailing streams: FNV-1a over the file's bytes
// before it.
uint32_t checkvalue(const uint8_t *b, int32_t n, uint32_t h)
{
    for (int32_t i = 0; i < n; i++) h = (h ^ b[i]) * 16777619u;
    return h;
}

constexpr uint32_t CHECKSTART = 2166136261u;

uint8_t filebuf[65536];

bool writesave(const savestate &s, FILE *fil, const char *path, bool plain)
{
    auto write = [&](const staterow &r) {
        writerow(s, r, fil);
        return true;
    };
    rows(LAYOUTPLAIN, LAYOUTPLAIN, write);
    if (plain) return fflush(fil) == 0 && ferror(fil) == 0;
    // The layouts after the move count's name themselves before their
    // streams.
    rows(LAYOUTMOVES, LAYOUTMOVES, write);
    const int32_t layout = LAYOUTCURRENT;
    dfwrite(&layout, 4, 1, fil);
    rows(LAYOUTWARPS, LAYOUTCURRENT, write);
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
    auto read = [&](const staterow &r) { return readrow(s, r, fil); };
    if (!rows(LAYOUTPLAIN, LAYOUTPLAIN, read)) return false;
    // A file of the plain layout ends here, and one of the earlier layouts
    // of ours with nummoves and its check value. The later ones go on
    // after nummoves with their layout number, their streams and the check
    // value. Whatever follows the fixed streams must be exactly one of
    // these, the check value must agree, and nothing may come after it.
    const int32_t length = kfilelength(fil);
    if (klseek(fil, 0, SEEK_CUR) == length) {
        s.layout = LAYOUTPLAIN;
        completesave(s);
        return true;
    }
    if (!rows(LAYOUTMOVES, LAYOUTMOVES, read)) return false;
    int32_t checked = klseek(fil, 0, SEEK_CUR);
    uint32_t word = 0;  // the check value of the earlier layout, or the layout's number
    if (kdfread(&word, 4, 1, fil) != 1) return false;
    if (klseek(fil, 0, SEEK_CUR) == length) {
        s.layout = LAYOUTMOVES;
    } else {
        if (word < (uint32_t)LAYOUTWARPS || word > (uint32_t)LAYOUTCURRENT) return false;
        s.layout = (int32_t)word;
        if (!rows(LAYOUTWARPS, s.layout, read)) return false;
        checked = klseek(fil, 0, SEEK_CUR);
        if (kdfread(&word, 4, 1, fil) != 1 || klseek(fil, 0, SEEK_CUR) != length) return false;
    }
    if (klseek(fil, 0, SEEK_SET) != 0) return false;
    uint32_t h = CHECKSTART;
    for (int32_t left = checked; left > 0;) {
        const int32_t want = left < (int32_t)sizeof filebuf ? left : (int32_t)sizeof filebuf;
        if (kread(fil, filebuf, want) != want) return false;
        h = checkvalue(filebuf, want, h);
        left -= want;
    }
    if (h != word) return false;
    completesave(s);
    return true;
}
