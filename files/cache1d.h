// Resource files: group files and file handles, the cache allocator, and the
// compressed record streams of saved games.
#pragma once
#include <cstdint>
#include <cstdio>

// ---- exit statuses ----------------------------------------------------------

// A fatal stop never ends the program with 0, which is a normal quit: a
// launcher or script tells them apart by the status alone.
constexpr int EXITBADDATA = 3;  // a data file is missing or damaged; the message names it
constexpr int EXITNOROOM = 4;   // memory, the cache or the file handles ran out

// ---- group files and file handles ----------------------------------------

constexpr int32_t MAXGROUPFILES = 4;
constexpr int32_t MAXOPENFILES = 64;

extern int32_t numgroupfiles;
extern int32_t groupfil[MAXGROUPFILES];
extern int32_t groupfilpos[MAXGROUPFILES];
extern int32_t gnumfiles[MAXGROUPFILES];
extern uint8_t *gfilelist[MAXGROUPFILES];  // 16 bytes an entry, name terminated at byte 12
extern int32_t *gfileoffs[MAXGROUPFILES];  // N + 1 offsets into the contents area
extern int32_t filehan[MAXOPENFILES];
extern uint8_t filegrp[MAXOPENFILES];
extern int32_t filepos[MAXOPENFILES];
extern const uint8_t toupperlookup[256];
extern int32_t groupseekcount;  // OS seeks made on group files so far (for tests)

int32_t initgroupfile(const char *filename);
// Why the last initgroupfile refused its file, as "name: what is wrong";
// null after one that succeeded.
const char *groupfileerror();
void uninitgroupfile();
int32_t kopen4load(const char *filename, char searchfirst);
int32_t kread(int32_t handle, void *buffer, int32_t leng);
int32_t klseek(int32_t handle, int32_t offset, int32_t whence);
int32_t kfilelength(int32_t handle);
void kclose(int32_t handle);
// Read one little-endian value into the destination in host order; 1 when
// every byte was read, else 0 (the bytes that were read are stored).
int32_t kread8(int32_t handle, void *dest);
int32_t kread16(int32_t handle, void *dest);
int32_t kread32(int32_t handle, void *dest);

// ---- cache allocator ------------------------------------------------------

constexpr int32_t MAXCACHEOBJECTS = 9216;

struct cactype {
    intptr_t *hand;  // the owner's pointer variable
    int32_t leng;    // a multiple of 16
    uint8_t *lock;   // the owner's lock byte; zerochar for free entries
};

extern cactype cac[MAXCACHEOBJECTS];
extern int32_t cacnum;
extern intptr_t cachestart;
extern int32_t cachesize;
extern uint8_t zerochar;
extern int32_t lockrecip[200];
extern int32_t agecount;
extern int32_t cachecount;

void initcache(intptr_t dacachestart, int32_t dacachesize);
void allocache(intptr_t *newhandle, int32_t newbytes, uint8_t *newlockptr);
void suckcache(intptr_t suckptr);
void agecache();
[[noreturn]] void reportandexit(const char *errormessage);

// ---- compressed record streams -------------------------------------------

constexpr int32_t LZWSIZE = 16384;

extern intptr_t lzwbuf1, lzwbuf2, lzwbuf3, lzwbuf4, lzwbuf5;
extern uint8_t lzwbuflock[5];

// compress codes one chunk of 0 ... LZWSIZE bytes into lzwoutbuf, which must
// hold uncompleng + 18 bytes; it returns the body length (-1 for a size out
// of range). uncompress writes at most LZWSIZE bytes and returns the chunk's
// byte count, or -1 when the body is not a well-formed chunk.
int32_t compress(const uint8_t *lzwinbuf, int32_t uncompleng, uint8_t *lzwoutbuf);
int32_t uncompress(const uint8_t *lzwinbuf, int32_t compleng, uint8_t *lzwoutbuf);

// Elements of 2 and 4 bytes are integers and go into the stream
// little-endian on every host; elements of other sizes go byte for byte.
void dfwrite(const void *buffer, int32_t dasizeof, int32_t count, FILE *fil);
void dfwrite8(const void *_buffer, int32_t count, FILE *fil);
void dfwrite16(const void *_buffer, int32_t count, FILE *fil);
void dfwrite32(const void *_buffer, int32_t count, FILE *fil);

// The readers return count when every chunk arrived whole and well formed,
// -1 otherwise (the array then holds whatever could be decoded, and nothing
// outside it is touched).
int32_t kdfread(void *buffer, int32_t dasizeof, int32_t count, int32_t fil);
int32_t kdfread8(void *_buffer, int32_t count, int32_t fil);
int32_t kdfread16(void *_buffer, int32_t count, int32_t fil);
int32_t kdfread32(void *_buffer, int32_t count, int32_t fil);
int32_t dfread(void *buffer, int32_t dasizeof, int32_t count, FILE *fil);
int32_t dfread8(void *_buffer, int32_t count, FILE *fil);
int32_t dfread16(void *_buffer, int32_t count, FILE *fil);
int32_t dfread32(void *_buffer, int32_t count, FILE *fil);
