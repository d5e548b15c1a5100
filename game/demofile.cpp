// The demo file: a header naming the board and the data the recording was
// made with, then one row per tick and player, every field little-endian at
// a fixed width, so the same file is read the same way on every host.
#include "game/demofile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "files/cache1d.h"

uint8_t demoskill;

namespace {

constexpr int32_t MAXDEMOSIZ = DEMOHEADERSIZ + DEMOMAXTICKS * RECPLAYERS * DEMOROWSIZ;
// One byte more than the largest demo, so a longer file shows as such.
uint8_t filebuf[MAXDEMOSIZ + 1];
char message[512];

// Header offsets.
constexpr int32_t OFFVERSION = 8, OFFPLAYERS = 10, OFFSKILL = 11, OFFTICKS = 12, OFFBOARD = 16;
constexpr int32_t OFFDATA = OFFBOARD + DEMOBOARDSIZ;
constexpr int32_t OFFROWSCRC = OFFDATA + 4 * NUMDEMODATA;
constexpr int32_t OFFHEADERCRC = OFFROWSCRC + 4;
static_assert(OFFHEADERCRC + 4 == DEMOHEADERSIZ);

const char *const DATANAMES[NUMDEMODATA] = {"the board", "tables.dat", "palette.dat", "the tile art"};

void put16(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
void put32(uint8_t *p, uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}
uint32_t get16(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
uint32_t get32(const uint8_t *p) { return get16(p) | get16(p + 2) << 16; }

// "filename: " and the text, in the one message buffer.
__attribute__((format(printf, 2, 3))) const char *say(const char *filename, const char *fmt, ...)
{
    const int n = snprintf(message, sizeof message, "%s: ", filename);
    va_list ap;
    va_start(ap, fmt);
    if (n >= 0 && n < (int)sizeof message) vsnprintf(message + n, sizeof message - (size_t)n, fmt, ap);
    va_end(ap);
    return message;
}

// CRC-32 of everything the handle reads from where it stands.
uint32_t crcfile(int32_t fil, uint32_t crc)
{
    uint8_t buf[4096];
    for (int32_t n; (n = kread(fil, buf, sizeof buf)) > 0;) crc = crc32(buf, (size_t)n, crc);
    return crc;
}

bool crcnamed(const char *name, uint32_t *crc)
{
    const int32_t fil = kopen4load(name, 0);
    if (fil < 0) return false;
    *crc = crcfile(fil, *crc);
    kclose(fil);
    return true;
}

int32_t rowsbytes(int32_t ticks, int32_t players) { return ticks * players * DEMOROWSIZ; }

// The file made anew: whatever stood under the temporary name (a file left
// by a write that was cut off, a FIFO, a link) is removed first.
FILE *createtemp(const char *temp)
{
    unlink(temp);
    const int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0) return nullptr;
    FILE *fil = fdopen(fd, "wb");
    if (fil == nullptr) close(fd);
    return fil;
}

}  // namespace

uint32_t crc32(const uint8_t *p, size_t n, uint32_t crc)
{
    // The reflected polynomial 0xEDB88320, bit by bit: demos are checked
    // once per run, a table would buy nothing.
    crc = ~crc;
    for (size_t i = 0; i < n; i++) {
        crc ^= p[i];
        for (int32_t k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

const char *demodatacheck(const char *board, uint32_t data[NUMDEMODATA])
{
    const char *names[NUMDEMODATA] = {board, "tables.dat", "palette.dat", "tiles000.art"};
    for (int32_t i = 0; i < NUMDEMODATA; i++) {
        data[i] = 0;
        if (!crcnamed(names[i], &data[i])) {
            snprintf(message, sizeof message, "%s: not found", names[i]);
            return message;
        }
    }
    // Further art files continue the same check, in the order they load.
    char name[16];
    for (int32_t k = 1; k < 100; k++) {
        snprintf(name, sizeof name, "tiles%03ld.art", (long)k);
        if (!crcnamed(name, &data[DATA_ART])) break;
    }
    return nullptr;
}

const char *writedemo(const char *filename, demoheader &h)
{
    h.version = DEMOVERSION;
    h.ticks = reccnt;
    if (h.players < 1 || h.players > RECPLAYERS)
        return say(filename, "%ld players cannot be recorded", (long)h.players);
    if (h.ticks < 0 || h.ticks > DEMOMAXTICKS) return say(filename, "%ld ticks cannot be recorded", (long)h.ticks);

    uint8_t *const b = filebuf;
    memset(b, 0, DEMOHEADERSIZ);
    memcpy(b, DEMOMAGIC, sizeof DEMOMAGIC);
    put16(b + OFFVERSION, h.version);
    b[OFFPLAYERS] = h.players;
    b[OFFSKILL] = h.skill;
    put32(b + OFFTICKS, (uint32_t)h.ticks);
    memcpy(b + OFFBOARD, h.board, strnlen(h.board, DEMOBOARDSIZ - 1));
    for (int32_t i = 0; i < NUMDEMODATA; i++) put32(b + OFFDATA + 4 * i, h.data[i]);
    uint8_t *r = b + DEMOHEADERSIZ;
    for (int32_t t = 0; t < h.ticks; t++)
        for (int32_t p = 0; p < h.players; p++, r += DEMOROWSIZ) {
            const input &in = recsync[t][p];
            r[0] = (uint8_t)in.fvel;
            r[1] = (uint8_t)in.svel;
            r[2] = (uint8_t)in.avel;
            r[3] = (uint8_t)in.horz;
            put16(r + 4, in.bits);
        }
    const int32_t rows = rowsbytes(h.ticks, h.players);
    put32(b + OFFROWSCRC, crc32(b + DEMOHEADERSIZ, (size_t)rows));
    put32(b + OFFHEADERCRC, crc32(b, OFFHEADERCRC));

    char temp[4096];
    if (snprintf(temp, sizeof temp, "%s.tmp", filename) >= (int)sizeof temp)
        return say(filename, "the name is too long");
    // A file-size limit reached makes the write fail (and be reported)
    // instead of ending the program.
    struct sigaction ign {
    }, old{};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    const bool guarded = sigaction(SIGXFSZ, &ign, &old) == 0;
    FILE *fil = createtemp(temp);
    int err = errno;
    bool ok = fil != nullptr;
    if (ok) {
        const size_t n = (size_t)(DEMOHEADERSIZ + rows);
        ok = fwrite(b, 1, n, fil) == n && fflush(fil) == 0;
        ok = fsync(fileno(fil)) == 0 && ok;
        err = errno;
        ok = fclose(fil) == 0 && ok;
        if (ok && rename(temp, filename) != 0) {
            err = errno;
            ok = false;
        }
        if (!ok) remove(temp);
    }
    if (guarded) sigaction(SIGXFSZ, &old, nullptr);
    return ok ? nullptr : say(filename, "%s", strerror(err));
}

const char *readdemo(const char *filename, demoheader &h)
{
    // A name that is no regular file (a FIFO, a folder) would make reading
    // wait or fail oddly: looked at before anything is read.
    const int fd = open(filename, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return say(filename, "%s", strerror(errno));
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return say(filename, "not a regular file");
    }
    int32_t n = 0;
    for (ssize_t got; n < (int32_t)sizeof filebuf && (got = read(fd, filebuf + n, sizeof filebuf - (size_t)n)) > 0;)
        n += (int32_t)got;
    close(fd);
    const uint8_t *const b = filebuf;

    if (n < (int32_t)sizeof DEMOMAGIC || memcmp(b, DEMOMAGIC, sizeof DEMOMAGIC) != 0)
        return say(filename, "not a demo file");
    if (n < DEMOHEADERSIZ) return say(filename, "cut short in its header");
    h.version = (uint16_t)get16(b + OFFVERSION);
    if (h.version != DEMOVERSION)
        return say(filename, "a demo of version %ld, this game reads version %ld", (long)h.version, (long)DEMOVERSION);
    if (get32(b + OFFHEADERCRC) != crc32(b, OFFHEADERCRC)) return say(filename, "its header is damaged");
    h.players = b[OFFPLAYERS];
    h.skill = b[OFFSKILL];
    const uint32_t ticks = get32(b + OFFTICKS);
    memcpy(h.board, b + OFFBOARD, DEMOBOARDSIZ);
    for (int32_t i = 0; i < NUMDEMODATA; i++) h.data[i] = get32(b + OFFDATA + 4 * i);
    if (h.players < 1 || h.players > RECPLAYERS)
        return say(filename, "%ld players, a demo holds 1 to %ld", (long)h.players, (long)RECPLAYERS);
    if (h.skill > DEMOMAXSKILL)
        return say(filename, "skill %ld, a demo holds 0 to %ld", (long)h.skill, (long)DEMOMAXSKILL);
    if (ticks > (uint32_t)DEMOMAXTICKS)
        return say(filename, "%ld ticks, a demo holds at most %ld", (long)ticks, (long)DEMOMAXTICKS);
    if (h.board[0] == 0 || memchr(h.board, 0, DEMOBOARDSIZ) == nullptr) return say(filename, "no board name");
    h.ticks = (int32_t)ticks;
    const int32_t rows = rowsbytes(h.ticks, h.players);
    if (n < DEMOHEADERSIZ + rows)
        return say(filename, "cut short: %ld of its %ld ticks are there",
                   (long)((n - DEMOHEADERSIZ) / (h.players * DEMOROWSIZ)), (long)h.ticks);
    if (n > DEMOHEADERSIZ + rows) return say(filename, "longer than its %ld ticks", (long)h.ticks);
    if (get32(b + OFFROWSCRC) != crc32(b + DEMOHEADERSIZ, (size_t)rows)) return say(filename, "its rows are damaged");

    const uint8_t *r = b + DEMOHEADERSIZ;
    for (int32_t t = 0; t < h.ticks; t++)
        for (int32_t p = 0; p < RECPLAYERS; p++) {
            input in{};
            if (p < h.players) {
                in = input{(int8_t)r[0], (int8_t)r[1], (int8_t)r[2], (int8_t)r[3], (uint16_t)get16(r + 4)};
                r += DEMOROWSIZ;
            }
            recsync[t][p] = in;
        }
    reccnt = h.ticks;
    demoskill = h.skill;
    return nullptr;
}

const char *checkdemodata(const char *filename, const demoheader &h)
{
    uint32_t now[NUMDEMODATA];
    if (const char *why = demodatacheck(h.board, now)) {
        char what[512];
        snprintf(what, sizeof what, "%s", why);
        return say(filename, "recorded with data this game does not have (%s)", what);
    }
    for (int32_t i = 0; i < NUMDEMODATA; i++)
        if (now[i] != h.data[i]) {
            const char *name = i == DATA_BOARD ? h.board : DATANAMES[i];
            return say(filename, "recorded with another %s than this game has", name);
        }
    return nullptr;
}
