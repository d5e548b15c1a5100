// Group files and file handles: a name is opened either as a file on disk or
// as an entry of one of the open group files, and read through a small
// integer handle either way.
#include "files/cache1d.h"
#include "files/searchpath.h"

#include "platform/compat/fatal.h"
#include "platform/compat/unixcompat.h"
#include "platform/compat/wrapint.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// Mounts group files and serves reads from them and from plain disk files through one table of
// handles. initgroupfile checks a group file, loads its directory and turns the entry sizes into
// running offsets; kopen4load then searches those directories and fills a free handle, on which
// kread, klseek and kfilelength work until kclose frees it. filegrp tells the two kinds apart: 255
// means filehan holds an OS descriptor, otherwise it names the group slot and filehan holds the
// entry index. Handles on the same group file share its descriptor, so groupfilpos tracks where
// that descriptor stands and kread seeks when it stands elsewhere.
#define QUELBRIN_NONE4  -1, -1, -1, -1
#define QUELBRIN_NONE16 QUELBRIN_NONE4, QUELBRIN_NONE4, QUELBRIN_NONE4, QUELBRIN_NONE4

int32_t numgroupfiles = 0;
int32_t groupfil[MAXGROUPFILES] = {QUELBRIN_NONE4};
// Offset of the OS position within the contents area, that is, past the header and directory; -1
// when it is unknown.
int32_t groupfilpos[MAXGROUPFILES];
int32_t gnumfiles[MAXGROUPFILES];
uint8_t *gfilelist[MAXGROUPFILES];
int32_t *gfileoffs[MAXGROUPFILES];
// -1 marks a free handle, so the table has to start filled with it: 0 would be a valid entry index
// or descriptor.
int32_t filehan[MAXOPENFILES] = {QUELBRIN_NONE16, QUELBRIN_NONE16, QUELBRIN_NONE16, QUELBRIN_NONE16};
uint8_t filegrp[MAXOPENFILES];
// Read position inside the entry, used for group handles; for disk files the OS keeps the
// position.
int32_t filepos[MAXOPENFILES];
int32_t groupseekcount = 0;

#undef QUELBRIN_NONE16
#undef QUELBRIN_NONE4

// Both sides of a name comparison go through this table, and its 256 slots let any byte value
// serve as an index.
const uint8_t toupperlookup[256] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,
    22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,
    44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,
    66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,
    88,  89,  90,  91,  92,  93,  94,  95,  96,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,
    78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  123, 124, 125, 126, 127, 128, 129, 130, 131,
    132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153,
    154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175,
    176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197,
    198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219,
    220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241,
    242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255,
};

// The twelve characters fill the array with no terminating zero, so it must be compared by length
// and not as a string.
static const char groupmagic[12] = {'H', 'a', 'l', 'v', 'e', 's', 't', 'r', 'o', 'm', 'y', 'n'};

static int32_t getle32(const uint8_t *p)
{
    // Widening to unsigned before shifting keeps the top byte from overflowing a signed int. Bytes
    // 10 27 00 00 (hex) give 10000 on any host; a top byte of 80 hex or more gives a negative
    // number, which initgroupfile tests for.
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

// Reads until leng bytes are in or the file ends; -1 on an OS error.
static int32_t readfully(int32_t fd, void *buffer, int32_t leng)
{
    int32_t got = 0;
    // read may deliver less than was asked without being at the end, so the rest is requested
    // again until a read returns 0. Callers see a short file as a count below leng.
    while (got < leng) {
        ssize_t r = read(fd, (uint8_t *)buffer + got, (size_t)(leng - got));
        if (r < 0) return -1;
        if (r == 0) break;
        got += (int32_t)r;
    }
    return got;
}

static char grouperror[128];
static bool grouprefused;

// The text sits in a static buffer that the next refusal overwrites, so a caller who wants to keep
// it must copy it.
const char *groupfileerror() { return grouprefused ? grouperror : nullptr; }

static int32_t refuse(const char *filename, const char *why)
{
    // A long file name is cut to fit the buffer, which may cost the reason its place at the end.
    snprintf(grouperror, sizeof(grouperror), "%s: %s", filename, why);
    grouprefused = true;
    return -1;
}

// Closes a group file that turned out unusable; the slot stays free for the
// next call.
static int32_t refusegroupfile(int32_t slot, uint8_t *list, int32_t *offs, const char *filename, const char *why)
{
    // The refusals before the directory is allocated pass null for both tables, which free
    // ignores.
    free(list);
    free(offs);
    close(groupfil[slot]);
    groupfil[slot] = -1;
    return refuse(filename, why);
}

// Returns the group file's OS descriptor, or -1 when the file is refused. A file that cannot be
// opened at all stops the program instead, with the searched folders listed in the message.
int32_t initgroupfile(const char *filename)
{
    grouprefused = false;
    if (numgroupfiles >= MAXGROUPFILES) return refuse(filename, "too many group files open");
    const int32_t slot = numgroupfiles;

    groupfil[slot] = openinsearchfolders(filename);
    if (groupfil[slot] < 0) {
        groupfil[slot] = -1;
        std::string message = "Unable to open " + std::string(filename) + "\n";
        for (int32_t i = 0; i < searchfoldercount(); i++)
            message += (i == 0 ? "Looked in " : ", ") + std::string(searchfolder(i)) +
                       (i + 1 == searchfoldercount() ? "\n" : "");
        fatal(EXITBADDATA, message.c_str());
    }
    // True only once the directory has been read: the header and directory are consumed in
    // sequence, which leaves the OS position at the first content byte.
    groupfilpos[slot] = 0;

    uint8_t header[16];
    const int32_t got = readfully(groupfil[slot], header, 16);
    if (got < 0) return refusegroupfile(slot, nullptr, nullptr, filename, "cannot be read");
    if (got != 16) return refusegroupfile(slot, nullptr, nullptr, filename, "too short for a group file");
    if (memcmp(header, groupmagic, 12) != 0)
        return refusegroupfile(slot, nullptr, nullptr, filename, "not a group file");

    // The directory and the contents must fit in the file: a damaged count or
    // size would otherwise make us allocate or read for data that is not there.
    const int64_t filesize = filelength(groupfil[slot]);
    const int32_t n = getle32(&header[12]);
    if (n < 0) return refusegroupfile(slot, nullptr, nullptr, filename, "its entry count is negative");
    if (filesize < 0) return refusegroupfile(slot, nullptr, nullptr, filename, "cannot be read");
    if (16 + 16 * (int64_t)n > filesize)
        return refusegroupfile(slot, nullptr, nullptr, filename, "its directory runs past the end of the file");
    // The header takes 16 bytes, as much as one directory entry, hence n + 1. With 2 entries in a
    // file of 100 bytes, 48 go to header and directory and 52 remain for contents.
    const int64_t contentsize = filesize - 16 * ((int64_t)n + 1);

    // The extra byte keeps the request above zero for an empty group file; malloc(0) may return
    // null, which would be taken for lack of memory.
    uint8_t *list = (uint8_t *)malloc((size_t)n * 16 + 1);
    int32_t *offs = (int32_t *)malloc(((size_t)n + 1) * sizeof(int32_t));
    if (list == nullptr || offs == nullptr) {
        fatal(EXITNOROOM, "Not enough memory for file grouping system\n", stdout);
    }

    if (readfully(groupfil[slot], list, n * 16) != n * 16)
        return refusegroupfile(slot, list, offs, filename, "cannot be read");
    int64_t sum = 0;
    for (int32_t i = 0; i < n; i++) {
        const int32_t size = getle32(&list[i * 16 + 12]);
        if (size < 0) return refusegroupfile(slot, list, offs, filename, "an entry has a negative size");
        // The sum is 64 bits wide, so large sizes cannot wrap around and slip under the limit.
        if (sum + size > contentsize)
            return refusegroupfile(slot, list, offs, filename, "its entries run past the end of the file");
        // The name's terminator lands on the first byte of the size field, so the size must have
        // been read before this.
        list[i * 16 + 12] = 0;
        offs[i] = (int32_t)sum;
        sum += size;
    }
    // The closing offset lets an entry's length be taken as offs[i + 1] - offs[i] even for the
    // last one. Sizes 10 and 20 give offsets 0, 10, 30.
    offs[n] = (int32_t)sum;

    gnumfiles[slot] = n;
    gfilelist[slot] = list;
    gfileoffs[slot] = offs;
    // Counted only now that the tables are in place, so a refused file leaves no half-filled slot
    // for kopen4load to search.
    numgroupfiles++;
    // A way out closes the group files.
    onshutdown(uninitgroupfile);
    return groupfil[slot];
}

void uninitgroupfile()
{
    offshutdown(uninitgroupfile);
    for (int32_t k = numgroupfiles - 1; k >= 0; k--) {
        // A slot closed earlier is skipped, so a second call frees and closes nothing twice.
        if (groupfil[k] == -1) continue;
        free(gfilelist[k]);
        free(gfileoffs[k]);
        gfilelist[k] = nullptr;
        gfileoffs[k] = nullptr;
        close(groupfil[k]);
        groupfil[k] = -1;
    }
}

static bool entrymatches(const char *filename, const uint8_t *entry)
{
    // Index 12 is included because the entry has its terminator there: a name of 12 characters
    // ends at that point and matches, while a longer one meets the 0 and fails.
    for (int32_t j = 0; j <= 12; j++) {
        if (filename[j] == 0) return true;
        if (toupperlookup[(uint8_t)filename[j]] != toupperlookup[entry[j]]) return false;
    }
    return false;
}

// Returns a handle, or -1 when the name is found nowhere; the chosen slot is written only on
// success, so a failed search uses none up.
int32_t kopen4load(const char *filename, char searchfirst)
{
    // Free handles are taken from the top, so the first file opened gets 63.
    int32_t newhandle = MAXOPENFILES - 1;
    while (filehan[newhandle] != -1) {
        newhandle--;
        if (newhandle < 0) {
            fatal(EXITNOROOM, "TOO MANY FILES OPEN IN FILE GROUPING SYSTEM!", stdout);
        }
    }

    // A file on disk takes precedence over a group entry of the same name, unless searchfirst is
    // set.
    if (searchfirst == 0) {
        const int32_t fil = openinsearchfolders(filename);
        if (fil >= 0) {
            // Group slots run from 0 to MAXGROUPFILES - 1, so 255 can never be mistaken for one.
            filegrp[newhandle] = 255;
            filehan[newhandle] = fil;
            filepos[newhandle] = 0;
            return newhandle;
        }
    }

    // A later group file overrides an earlier one; searchfirst asks for the
    // first group file only.
    for (int32_t k = (searchfirst != 0) ? 0 : numgroupfiles - 1; k >= 0; k--) {
        if (groupfil[k] == -1) continue;
        // Searching backwards makes the last of several matching entries win.
        for (int32_t i = gnumfiles[k] - 1; i >= 0; i--) {
            if (!entrymatches(filename, &gfilelist[k][i * 16])) continue;
            filegrp[newhandle] = (uint8_t)k;
            filehan[newhandle] = i;
            filepos[newhandle] = 0;
            return newhandle;
        }
    }
    return -1;
}

// The range test comes first, so the -1 of a failed kopen4load can be passed on without indexing
// outside the table.
static bool handleinuse(int32_t handle) { return handle >= 0 && handle < MAXOPENFILES && filehan[handle] != -1; }

int32_t kread(int32_t handle, void *buffer, int32_t leng)
{
    if (!handleinuse(handle) || leng <= 0) return 0;
    const int32_t slot = filegrp[handle];
    // The result of read is passed on as it is, so a disk file can yield -1 on an error where a
    // group entry yields 0.
    if (slot == 255) return (int32_t)read(filehan[handle], buffer, (size_t)leng);

    if (groupfil[slot] == -1) return 0;
    const int32_t entry = filehan[handle];
    const int32_t pos = filepos[handle];
    const int32_t size = gfileoffs[slot][entry + 1] - gfileoffs[slot][entry];
    if (pos < 0 || pos >= size) return 0;
    // Stops the read at the entry's end, since the next entry's bytes follow directly. At position
    // 15 of a 20-byte entry, a request for 10 becomes 5.
    if (leng > size - pos) leng = size - pos;

    const int32_t i = gfileoffs[slot][entry] + pos;
    // Sequential reads skip the seek. With 2 entries at offsets 0 and 10, position 5 of the second
    // is content offset 15 and file offset 15 + 48 = 63; a seek is made only if the descriptor is
    // not already there.
    if (i != groupfilpos[slot]) {
        groupseekcount++;
        const off_t target = (off_t)i + 16 * ((off_t)gnumfiles[slot] + 1);
        if (lseek(groupfil[slot], target, SEEK_SET) != target) {
            // No content offset is negative, so -1 forces the next read to seek.
            groupfilpos[slot] = -1;
            return 0;
        }
        groupfilpos[slot] = i;
    }
    const int32_t got = readfully(groupfil[slot], buffer, leng);
    if (got < 0) {
        // Where the OS left its position is unknown: make the next read seek.
        groupfilpos[slot] = -1;
        return 0;
    }
    // Both positions advance by what arrived, not by what was asked, so they stay in step with the
    // OS after a short read.
    filepos[handle] += got;
    groupfilpos[slot] += got;
    return got;
}

int32_t klseek(int32_t handle, int32_t offset, int32_t whence)
{
    if (!handleinuse(handle)) return -1;
    const int32_t slot = filegrp[handle];
    if (slot == 255) {
        int how;
        switch (whence) {
        case 0: how = SEEK_SET; break;
        case 1: how = SEEK_CUR; break;
        case 2: how = SEEK_END; break;
        default: return -1;
        }
        const off_t r = lseek(filehan[handle], offset, how);
        if (r < 0 || r > INT32_MAX) return -1;
        return (int32_t)r;
    }

    if (groupfil[slot] == -1) return -1;
    const int32_t entry = filehan[handle];
    switch (whence) {
    // Group positions are only stored here, neither clamped nor sent to the OS; kread returns 0
    // for one outside the entry. From the end, offset -4 in a 20-byte entry gives 16.
    case 0: filepos[handle] = offset; break;
    case 1: filepos[handle] = wadd(filepos[handle], offset); break;
    case 2: filepos[handle] = wadd(gfileoffs[slot][entry + 1] - gfileoffs[slot][entry], offset); break;
    default: break;
    }
    return filepos[handle];
}

int32_t kfilelength(int32_t handle)
{
    if (!handleinuse(handle)) return -1;
    const int32_t slot = filegrp[handle];
    if (slot == 255) return filelength(filehan[handle]);
    if (groupfil[slot] == -1) return -1;
    const int32_t entry = filehan[handle];
    return gfileoffs[slot][entry + 1] - gfileoffs[slot][entry];
}

void kclose(int32_t handle)
{
    if (!handleinuse(handle)) return;
    if (filegrp[handle] == 255) close(filehan[handle]);
    // For a group entry this is all there is to close, because the descriptor belongs to the group
    // file and other handles may be using it.
    filehan[handle] = -1;
}

// Reads up to size little-endian bytes into the low-order bytes of the value
// at dest, leaving its other bytes as they were; 1 when all size bytes came.
static int32_t kreadvalue(int32_t handle, void *dest, int32_t size)
{
    uint8_t b[4];
    int32_t got = kread(handle, b, size);
    // An OS error on a disk file counts as no bytes read, leaving the destination as it was.
    if (got < 0) got = 0;
    uint32_t v = 0;
    if (size == 1)
        v = *(uint8_t *)dest;
    else if (size == 2) {
        // The copy through memcpy lets dest have any alignment.
        uint16_t s;
        memcpy(&s, dest, 2);
        v = s;
    } else
        memcpy(&v, dest, 4);
    // Replaces one byte of the value per byte read, lowest first. If a 2-byte value holds 1234 hex
    // and only the byte AB arrives, the result is 12AB and the call returns 0.
    for (int32_t k = 0; k < got; k++) v = (v & ~(0xffu << (8 * k))) | ((uint32_t)b[k] << (8 * k));
    if (size == 1)
        *(uint8_t *)dest = (uint8_t)v;
    else if (size == 2) {
        const uint16_t s = (uint16_t)v;
        memcpy(dest, &s, 2);
    } else
        memcpy(dest, &v, 4);
    return got == size ? 1 : 0;
}

int32_t kread8(int32_t handle, void *dest) { return kreadvalue(handle, dest, 1); }
int32_t kread16(int32_t handle, void *dest) { return kreadvalue(handle, dest, 2); }
int32_t kread32(int32_t handle, void *dest) { return kreadvalue(handle, dest, 4); }
