// The engine's public interface: world tables, lookup tables and the
// functions over them.
#pragma once
#include <cstdint>

#include "engine/pragmas.h"

// ---- limits ---------------------------------------------------------------

constexpr int32_t MAXSECTORS = 1024;
constexpr int32_t MAXWALLS = 8192;
constexpr int32_t MAXSPRITES = 4096;
constexpr int32_t MAXSTATUS = 1024;
constexpr int32_t MAXTILES = 9216;
constexpr int32_t MAXSPRITESONSCREEN = 1024;

// ---- records (field order is the on-disk order) ---------------------------

struct sectortype {
    int16_t wallptr, wallnum;
    int32_t ceilingz, floorz;
    int16_t ceilingstat, floorstat;
    int16_t ceilingpicnum, ceilingheinum;
    int8_t ceilingshade;
    uint8_t ceilingpal, ceilingxpanning, ceilingypanning;
    int16_t floorpicnum, floorheinum;
    int8_t floorshade;
    uint8_t floorpal, floorxpanning, floorypanning;
    uint8_t visibility, filler;
    int16_t lotag, hitag, extra;
};

struct walltype {
    int32_t x, y;
    int16_t point2, nextwall, nextsector, cstat;
    int16_t picnum, overpicnum;
    int8_t shade;
    uint8_t pal, xrepeat, yrepeat, xpanning, ypanning;
    int16_t lotag, hitag, extra;
};

struct spritetype {
    int32_t x, y, z;
    int16_t cstat, picnum;
    int8_t shade;
    uint8_t pal, clipdist, filler;
    uint8_t xrepeat, yrepeat;
    int8_t xoffset, yoffset;
    int16_t sectnum, statnum;
    int16_t ang, owner, xvel, yvel, zvel;
    int16_t lotag, hitag, extra;
};

// ---- world tables ---------------------------------------------------------

extern sectortype sector[MAXSECTORS];
extern walltype wall[MAXWALLS];
extern spritetype sprite[MAXSPRITES];
extern spritetype tsprite[MAXSPRITESONSCREEN];
extern int16_t numsectors, numwalls;
extern int32_t spritesortcnt;

// Sprite lists; entry MAXSECTORS / MAXSTATUS of a head table is the free chain.
extern int16_t headspritesect[MAXSECTORS + 1], headspritestat[MAXSTATUS + 1];
extern int16_t prevspritesect[MAXSPRITES], nextspritesect[MAXSPRITES];
extern int16_t prevspritestat[MAXSPRITES], nextspritestat[MAXSPRITES];

// One bit per record, bit k in byte k >> 3 (mask pow2char[k & 7]).
extern uint8_t gotsector[(MAXSECTORS + 7) >> 3];
extern uint8_t show2dsector[(MAXSECTORS + 7) >> 3];
extern uint8_t show2dwall[(MAXWALLS + 7) >> 3];
extern uint8_t show2dsprite[(MAXSPRITES + 7) >> 3];

// ---- lookup tables --------------------------------------------------------

extern int16_t sintable[2048];
extern int16_t radarang[1280];
extern int32_t lowrecip[1024];
extern const uint8_t pow2char[8];
extern const int32_t pow2long[32];
extern uint8_t textfont[1024], smalltextfont[1024];
extern uint8_t britable[16][64];
extern int32_t randomseed;
extern uint8_t tablesloaded;

// Builds the square-root and reciprocal tables and reads "tables.dat"
// (sine, arctangent, fonts, brightness) once per process; later calls do
// nothing. A missing "tables.dat" leaves those tables zero.
void loadtables();

int32_t getangle(int32_t xvect, int32_t yvect);
int32_t krand();

// ---- sprite lists ---------------------------------------------------------

void initspritelists();
int32_t insertspritesect(int16_t sectnum);
int32_t insertspritestat(int16_t statnum);
int32_t insertsprite(int16_t sectnum, int16_t statnum);
int32_t deletespritesect(int16_t deleteme);
int32_t deletespritestat(int16_t deleteme);
int32_t deletesprite(int16_t spritenum);
int32_t changespritesect(int16_t spritenum, int16_t newsectnum);
int32_t changespritestat(int16_t spritenum, int16_t newstatnum);
int32_t setsprite(int16_t spritenum, int32_t newx, int32_t newy, int32_t newz);

// ---- geometry -------------------------------------------------------------

int32_t inside(int32_t x, int32_t y, int16_t sectnum);
void updatesector(int32_t x, int32_t y, int16_t *sectnum);
int32_t getceilzofslope(int16_t sectnum, int32_t dax, int32_t day);
int32_t getflorzofslope(int16_t sectnum, int32_t dax, int32_t day);
void getzsofslope(int16_t sectnum, int32_t dax, int32_t day, int32_t *ceilz, int32_t *florz);
void alignceilslope(int16_t dasect, int32_t x, int32_t y, int32_t z);
void alignflorslope(int16_t dasect, int32_t x, int32_t y, int32_t z);
int32_t lastwall(int16_t point);
int32_t sectorofwall(int16_t theline);
int32_t loopnumofsector(int16_t sectnum, int16_t wallnum);
void setfirstwall(int16_t sectnum, int16_t newfirstwall);
int32_t nextsectorneighborz(int16_t sectnum, int32_t thez, int16_t topbottom, int16_t direction);
int32_t lintersect(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2,
                   int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                   int32_t *intx, int32_t *inty, int32_t *intz);
int32_t rintersect(int32_t x1, int32_t y1, int32_t z1, int32_t vx, int32_t vy, int32_t vz,
                   int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                   int32_t *intx, int32_t *inty, int32_t *intz);
void rotatepoint(int32_t xpivot, int32_t ypivot, int32_t x, int32_t y, int16_t daang,
                 int32_t *x2, int32_t *y2);
void dragpoint(int16_t pointhighlight, int32_t dax, int32_t day);

// ---- boards ---------------------------------------------------------------

extern int32_t mapversion;

// 0 on success, -1 when the file is missing, of another version, or not a
// well-formed board (then the world tables are left as they were).
int32_t loadboard(char *filename, int32_t *daposx, int32_t *daposy, int32_t *daposz,
                  int16_t *daang, int16_t *dacursectnum);
int32_t saveboard(const char *filename, const int32_t *daposx, const int32_t *daposy,
                  const int32_t *daposz, const int16_t *daang, const int16_t *dacursectnum);
