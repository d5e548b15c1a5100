// Board bytes and safe file writes.
#include "tools/levelc/mapfile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"

namespace levelc {

namespace {

// Appends values to b in little-endian order on any host: 0x1234 written as two bytes becomes
// 0x34, 0x12. The type of the argument picks the overload and so the number of bytes, which means
// that a changed field type in the engine changes the file layout. There is no overload for
// uint16_t; such a value would be promoted to int and take four bytes.
struct out {
    std::vector<uint8_t> &b;
    void put(uint32_t v, int32_t bytes)
    {
        for (int32_t i = 0; i < bytes; i++) b.push_back((uint8_t)(v >> (8 * i)));
    }
    void operator()(int32_t v) { put((uint32_t)v, 4); }
    void operator()(int16_t v) { put((uint16_t)v, 2); }
    void operator()(int8_t v) { put((uint8_t)v, 1); }
    void operator()(uint8_t v) { put(v, 1); }
};

// The records' fields in file order.
void put(out &o, const sectortype &s)
{
    o(s.wallptr), o(s.wallnum), o(s.ceilingz), o(s.floorz), o(s.ceilingstat), o(s.floorstat);
    o(s.ceilingpicnum), o(s.ceilingheinum), o(s.ceilingshade), o(s.ceilingpal);
    o(s.ceilingxpanning), o(s.ceilingypanning), o(s.floorpicnum), o(s.floorheinum);
    o(s.floorshade), o(s.floorpal), o(s.floorxpanning), o(s.floorypanning);
    o(s.visibility), o(s.filler), o(s.lotag), o(s.hitag), o(s.extra);
}

void put(out &o, const walltype &w)
{
    o(w.x), o(w.y), o(w.point2), o(w.nextwall), o(w.nextsector), o(w.cstat);
    o(w.picnum), o(w.overpicnum), o(w.shade), o(w.pal), o(w.xrepeat), o(w.yrepeat);
    o(w.xpanning), o(w.ypanning), o(w.lotag), o(w.hitag), o(w.extra);
}

void put(out &o, const spritetype &s)
{
    o(s.x), o(s.y), o(s.z), o(s.cstat), o(s.picnum), o(s.shade), o(s.pal), o(s.clipdist);
    o(s.filler), o(s.xrepeat), o(s.yrepeat), o(s.xoffset), o(s.yoffset), o(s.sectnum);
    o(s.statnum), o(s.ang), o(s.owner), o(s.xvel), o(s.yvel), o(s.zvel);
    o(s.lotag), o(s.hitag), o(s.extra);
}

// A slot whose status is MAXSTATUS or negative is free. Counting and writing in boardbytes() both
// use this test, so the count always matches the records that follow.
bool inuse(const spritetype &s) { return s.statnum >= 0 && s.statnum < MAXSTATUS; }

}  // namespace

// Reads the engine's global tables and changes nothing in them.
std::vector<uint8_t> boardbytes(const boardstart &start)
{
    std::vector<uint8_t> b;
    out o{b};
    o((int32_t)7);
    o(start.x), o(start.y), o(start.z), o(start.ang), o(start.sectnum);
    // The counts go straight before their records; difference() in levelc.cpp relies on this place
    // and on their being 16 bits wide.
    o(numsectors);
    for (int32_t i = 0; i < numsectors; i++) put(o, sector[i]);
    o(numwalls);
    for (int32_t i = 0; i < numwalls; i++) put(o, wall[i]);
    // The sprite count stands before the records in the file, so the slots in use have to be
    // counted in a pass of their own.
    int16_t n = 0;
    for (int32_t i = 0; i < MAXSPRITES; i++) n = (int16_t)(n + inuse(sprite[i]));
    o(n);
    for (int32_t i = 0; i < MAXSPRITES; i++) {
        if (inuse(sprite[i])) put(o, sprite[i]);
    }
    return b;
}

bool writefile(const std::string &path, const std::string &bytes, std::string &err)
{
    // The temporary name is the target path with an ending, so both lie in the same directory and
    // rename need not cross file systems. The process number keeps two runs at the same time from
    // sharing one file.
    std::string tmp = path + "." + std::to_string((long)getpid()) + ".tmp";
    FILE *f = fopen(tmp.c_str(), "wb");
    if (!f) {
        err = tmp + ": " + strerror(errno);
        return false;
    }
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands before "&& ok" in each of these lines so that it runs even after an earlier
    // failure; the other way round, a short write would skip fclose and leak the file.
    ok = fflush(f) == 0 && ok;
    // The data is forced out before the rename, so that after a crash the final name does not
    // stand for contents that never reached the disk.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (!ok) {
        err = tmp + ": write error";
        remove(tmp.c_str());
        return false;
    }
    if (rename(tmp.c_str(), path.c_str()) != 0) {
        // The message is built before remove(), which could change errno.
        err = path + ": " + strerror(errno);
        remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace levelc
