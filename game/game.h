// The sample game: its entry, set-up file, keyboard and input sampling, the
// move fifo and the fixed-rate tick, demos, and the state every later part of
// the game shares. All of it is process-wide globals over fixed tables.
#pragma once
#include <cstdint>

#include "game/scancodes.h"
#include "game/setupnames.h"
#include "net/mmulti.h"

// ---- the input record -------------------------------------------------------

// What one player does in one tick; the only thing that travels between
// machines and the only thing a demo keeps. Copies move whole records.
struct input {
    int8_t fvel;    // forward speed command, positive forward
    int8_t svel;    // sideways speed command, positive to the left
    int8_t avel;    // turn command, positive turns right
    int8_t horz;    // mouse look: added to horiz this tick, which stays within 0..200
    uint16_t bits;  // buttons and the selected weapon (bits 13..15)
};

// The bits of input.bits. Demos, saves and peers carry them as they are.
// A larger horiz is drawn as looking further up (the horizon moves down the
// screen) and aims shots higher, so the bit that raises it is the look-up bit.
constexpr uint16_t JUMPBIT = 1;      // jump, or fly up
constexpr uint16_t CROUCHBIT = 2;    // crouch, or fly down
constexpr uint16_t LOOKUPBIT = 4;    // horiz += 4 a tick, up to 200
constexpr uint16_t LOOKDOWNBIT = 8;  // horiz -= 4 a tick, down to 0
constexpr uint16_t ZOOMINBIT = 16;   // map zoom in
constexpr uint16_t ZOOMOUTBIT = 32;  // map zoom out
constexpr uint16_t CENTERBIT = 128;  // look straight ahead again (horiz 100)
constexpr uint16_t RUNBIT = 256;     // run
constexpr uint16_t SWITCHBIT = 512;  // asks for the master role (the M key)
constexpr uint16_t USEBIT = 1024;    // use: doors, switches, fountains
constexpr uint16_t FIREBIT = 2048;   // fire the selected weapon
constexpr uint16_t MAPBIT = 4096;    // the map-view key
constexpr int32_t GUNSHIFT = 13;     // bits 13..15: the selected weapon

// ---- set-up file ("setup.dat"; its layout, OPT_* and KEY_*, in setupnames.h) --

extern uint8_t option[NUMOPTIONS];
extern uint8_t keys[NUMKEYS];

// Reads the 8 option bytes and 19 key codes. A file that cannot be opened,
// or holds fewer than 27 bytes, leaves every value as it was (the built-in
// defaults at start-up); 0 when the file was taken, -1 otherwise.
int32_t readsetup(const char *filename);

// ---- keyboard ---------------------------------------------------------------

extern uint8_t keystatus[256];  // one per scan code (128.. are extended keys)
extern uint8_t keyfifo[64];     // ring of (scan code, 1 pressed / 0 released)
extern uint8_t keyfifoplc, keyfifoend;
extern uint8_t readch, oldreadch, extended, keytemp;
extern const uint8_t scantoasc[128], scantoascwithshift[128];

// Clears the key table and the key fifo, then starts the platform's keys.
void _initkeys();

// ---- input sampling --------------------------------------------------------

extern input loc, oloc, loc2;
// Mouse look: with it on, the mouse's vertical motion tilts the view (through
// input.horz, so every machine and every replay tilts it alike) instead of
// walking. The sensitivity is a percentage of the standard rate for both
// axes; inverted, moving the mouse forward looks down.
extern int32_t mouselook, mouseinvert, mousesens;
extern int32_t fvel, svel, avel, fvel2, svel2, avel2;
extern int32_t locselectedgun, locselectedgun2;
extern int16_t oldmousebstatus;

// Turns the keys and the mouse into loc (and loc2 for a second local player).
void getinput();

// ---- the move fifo and the tick --------------------------------------------

constexpr int32_t MOVEFIFOSIZ = 256;

extern input ffsync[MAXPLAYERS], osync[MAXPLAYERS], _sync[MAXPLAYERS];
extern input baksync[MOVEFIFOSIZ][MAXPLAYERS];
extern int32_t movefifoend[MAXPLAYERS], movefifoplc, nummoves;
extern int32_t ototalclock, lockclock, gotlastpacketclock;
extern uint8_t ready2send, typemode, networkmode;
extern int16_t screenpeek;

void movethings();
void domovethings();
// The player after p in the connection list, wrapping to connecthead.
int16_t nextplayer(int16_t p);
// How far the clock has gone since the fifo last advanced, as the frame's
// smoothing argument ((totalclock - gotlastpacketclock) * 32768).
int32_t framesmoothratio();

// ---- messages, camera, tilt --------------------------------------------------

constexpr int32_t MESSAGESIZ = 162;

extern uint8_t typemessage[MESSAGESIZ], typemessageleng;
extern uint8_t getmessage[MESSAGESIZ], getmessageleng;
extern int32_t getmessagetimeoff;
extern int32_t cameradist, cameraang, cameraclock;
extern int32_t screentilt;

// ---- demos -----------------------------------------------------------------

constexpr int32_t MAXRECROWS = 16384;
constexpr int32_t RECPLAYERS = 2;

extern input recsync[MAXRECROWS][RECPLAYERS];
extern int32_t reccnt, recstat;
extern int32_t playcnt;  // next row to play back

// A recording from the level start being made now: the rows are cleared and
// the board, its place in the episode and the skill kept to replay from.
void recordstart();
// A saved game loaded into the middle of a recording: the rows no longer
// follow from its start, so there is nothing to replay until the next level
// start (a recording to a file is written as it stood).
void recordbreak();
// Whether the rows follow from a level start, for Shift+Shift+R.
bool canreplay();

// One pass of the playback loop: runs the due ticks from the recording
// (restarting the board when the rows run out), draws, handles the view keys.
void playbackframe();
// Plays the recording, over and over, until Escape; then a new game starts
// on the board.
void playback();

// ---- sprite interpolation ----------------------------------------------------

struct spritepos {
    int32_t x, y, z;
};

constexpr int32_t NUMSTATRATES = 13;
extern const int8_t statrate[NUMSTATRATES];
extern spritepos osprite[4096];

// ---- players -----------------------------------------------------------------

extern int32_t posx[MAXPLAYERS], posy[MAXPLAYERS], posz[MAXPLAYERS];
extern int32_t horiz[MAXPLAYERS], zoom[MAXPLAYERS];
extern int16_t ang[MAXPLAYERS], cursectnum[MAXPLAYERS];
extern int32_t oposx[MAXPLAYERS], oposy[MAXPLAYERS], oposz[MAXPLAYERS];
extern int32_t ohoriz[MAXPLAYERS], ozoom[MAXPLAYERS];
extern int16_t oang[MAXPLAYERS], ocursectnum[MAXPLAYERS];
extern int16_t playersprite[MAXPLAYERS];
extern uint8_t dimensionmode[MAXPLAYERS];
extern int16_t screensize;
// Health, ammunition, flight and the rest of a player's own state.
extern int32_t hvel[MAXPLAYERS], health[MAXPLAYERS], flytime[MAXPLAYERS], lastchaingun[MAXPLAYERS];
extern int16_t deaths[MAXPLAYERS], numbombs[MAXPLAYERS], nummissiles[MAXPLAYERS], numgrabbers[MAXPLAYERS];
extern int16_t oflags[MAXPLAYERS];
extern uint8_t revolvedoorstat[MAXPLAYERS];
extern int16_t revolvedoorang[MAXPLAYERS], revolvedoorrotang[MAXPLAYERS];
extern int32_t revolvedoorx[MAXPLAYERS], revolvedoory[MAXPLAYERS];
extern int16_t waterfountainwall[MAXPLAYERS], waterfountaincnt[MAXPLAYERS], slimesoundcnt[MAXPLAYERS];
// What the last height-range and near-tag queries found.
extern int32_t globhiz, globloz, globhihit, globlohit;
extern int16_t neartagsector, neartagwall, neartagsprite;
extern int32_t neartaghitdist, neartagdist;

// ---- local prediction of this machine's player -------------------------------

extern int32_t myx, myy, myz, omyx, omyy, omyz, myzvel;
extern int32_t myhoriz, omyhoriz;
extern int16_t myang, omyang, mycursectnum;
extern int32_t myxbak[MOVEFIFOSIZ], myybak[MOVEFIFOSIZ], myzbak[MOVEFIFOSIZ], myhorizbak[MOVEFIFOSIZ];
extern int16_t myangbak[MOVEFIFOSIZ];

// ---- frame interpolation of moving world coordinates -------------------------

constexpr int32_t MAXINTERPOLATIONS = 1024;
extern int32_t *curipos[MAXINTERPOLATIONS];
extern int32_t oldipos[MAXINTERPOLATIONS], bakipos[MAXINTERPOLATIONS];
extern int32_t numinterpolations, startofdynamicinterpolations;

// Appends posptr with its current value, unless it is already listed or the
// list is full.
void setinterpolation(int32_t *posptr);
// Removes posptr from the dynamic part of the list (entries the level
// registered stay).
void stopinterpolation(int32_t *posptr);
// Once per tick, before the world moves: every value's previous state.
void updateinterpolations();
// Frame start: every value moved to the fraction smoothratio (0..65536) of
// the way from its previous state, the true one kept aside.
void dointerpolations(int32_t smoothratio);
// Frame end: every value back to its true state.
void restoreinterpolations();

// ---- network synchronisation state the tick and the level share -------------

extern uint8_t syncval[256], othersyncval[256];
extern int32_t syncvalhead, syncvaltail, othersyncvalhead, syncvaltottail;
extern uint8_t syncstat;
extern int32_t fakemovefifoplc;
extern int32_t averagelag[MAXPLAYERS];
extern int8_t otherlag[MAXPLAYERS];

// Reads and handles every waiting game message (nothing without a network
// game). Called at each input sample and once per pass of the main loop.
void getpackets();
// The messages of a network game at an input sample: a peer's own delta to
// every other player (its input then enters the own fifo at once), a
// slave's delta to the master, the master's broadcast of everyone's input.
void sendpeerinput();
void sendslaveinput();
void sendmasterinput();
// Local prediction: one predicted tick of this machine's player, and after
// each executed tick the check against it (re-predicting on a mismatch).
void fakedomovethings();
void fakedomovethingscorrect();
// The prediction (and its previous-tick copy) put on this machine's player
// as he stands, with the given vertical speed.
void restartprediction(int32_t zvel);
// At the end of every tick: the master role to the one player asking.
void checkmasterslaveswitch();
// The waiting screen: the background pattern, the line "%d of %ld players in...".
void drawwaitbackground();
void printwaitcount(int32_t n, int32_t w);

// ---- lava tables (filled at start-up) ------------------------------------------

extern int32_t lavaradx[24][96], lavarady[24][96], lavaradcnt[32];
extern int32_t lavadropsizlookup[32];
extern int32_t lavanumdrops;

void initlava();

// ---- the lava surface (tile 34, repainted after each frame that drew it) ------

constexpr int32_t MAXLAVADROPS = 32;
constexpr int32_t LAVAMAXRING = 10;  // a drop ends once its ring passes this
constexpr int32_t LAVABAKSIZ = 132;  // the work copy: 132 x 132, 132 bytes a column

extern int32_t lavadropx[MAXLAVADROPS], lavadropy[MAXLAVADROPS], lavadropsiz[MAXLAVADROPS];
extern uint8_t lavabakpic[LAVABAKSIZ * LAVABAKSIZ];

// One step of the 128 x 128 lava picture dapic (column after column, values
// in 192..223): newlavadrops, movelavadrops, then blurlava.
void movelava(uint8_t *dapic);
// The sum of seven neighbours of the work-copy cell p (all but the cell
// below and to the right, and the cell itself).
uint8_t addlava(const uint8_t *p);
// Up to 4 new drops of size 1 at random places, while fewer than 32 exist.
void newlavadrops();
// Every drop, last to first, raises (odd slot) or lowers (even slot) its
// current ring of pixels, then grows; a drop past ring 10 ends.
void movelavadrops(uint8_t *dapic);
// Every pixel becomes 194 + (addlava of its work-copy cell) >> 3.
void blurlava(uint8_t *dapic);

// ---- the program ---------------------------------------------------------------

extern char boardfilename[80];

// The board name from the command line: a first argument other than "-net"
// or "/net" (any case), with ".map" appended when it has no dot; otherwise
// "cinderholt.map".
void getboardfilename(int argc, char **argv);
// The board to play: name with ".map" appended when it has no dot;
// nullptr: "cinderholt.map".
void setboardname(const char *name);

void startup(int argc, char **argv);  // start-up, up to the first frame
void waitforplayers();                // network games only
void mainloop();                      // until Escape
// One pass of the main loop up to the frame: prediction, messages, the
// demo, save and load keys, and every tick that is due.
void mainloopticks();
// Runs shut-down steps first..last in order: 1 log-off, 2 music off, 3
// network, 4 timer, 5 keys, 6 engine, 7 sound, 8 group file, 9 text mode,
// 10 the stereo report.
void shutdowngame(int32_t first, int32_t last);

// Loads the board and turns it into a running level; a missing board shuts
// down and exits (status 0) with "Board not found".
void prepareboard(char *daboardfilename);
// The level part of prepareboard, for a board that follows another in the
// middle of a game: the world, the players and the effects, but not the
// move fifo, the messages or the view.
void preparelevel(char *daboardfilename);

// The quick save and load (Ctrl+S, Ctrl+L): the quick slot of
// game/save/saveslots.h, "save0000.gam" in the working folder until the
// menu uses another slot. 0 when written or loaded, -1 otherwise (a file that is not a complete, well-formed save
// is refused and the game goes on unchanged).
int32_t savegame();
int32_t loadgame();

// ---- players in the world and the level's effects ----------------------------------

// Creates player snum's sprite at his position, unless he has one.
void initplayersprite(int16_t snum);
// Using a sector (doors and elevators), and triggering every sector and
// cannon that carries a hitag.
void operatesector(int16_t dasector);
void activatehitag(int16_t dahitag);
// Advances every animation by one tick.
void doanimations();
// The per-tick effects of the level, after the animations.
void tagcode();

// ---- sound and music (game/sound/sound.h tells how they run) ------------------------

void initsb();
void uninitsb();
void loadsong(const char *filename);
void musicon();
void musicoff();
void wsay(const char *dafilename, int32_t dafreq, int32_t volume1, int32_t volume2);
void wsayfollow(const char *dafilename, int32_t dafreq, int32_t davol, int32_t *daxplc, int32_t *dayplc,
                uint8_t followstat);
void preparesndbuf();
void setears(int32_t daposx, int32_t daposy, int32_t daxvect, int32_t dayvect);
// A looping sound heard from (*x, *y), which it follows, for as long as its
// event goes on: the event calls it with the same key every tick, and the
// loop ends a few ticks after the calls stop. Prints nothing with sound off.
void soundloop(const char *name, int32_t davol, int32_t *x, int32_t *y, const void *key);
// The animation of *plane moved this tick, or reached its goal: a door or
// lift hums while it moves and knocks at rest (anything else: no sound).
void soundanimating(const int32_t *plane);
void soundplanestops(const int32_t *plane);
// Player snum's jump or landing, from his vertical speed before this tick's
// move and the tick's input bits.
void soundbody(int16_t snum, int32_t oldzvel, int32_t bits);

// ---- player movement and actions ------------------------------------------------

// One tick for player snum: walking, height, dying, using, firing, map key.
void processinput(int16_t snum);
// The use, fire and map-key steps of processinput (b: this tick's bits).
void playeractions(int16_t snum, int32_t b);
// Like updatesector, but z must lie between the sector's ceiling and floor
// at (x, y) too (both included); -1 when no sector holds the point.
void updatesectorz(int32_t x, int32_t y, int32_t z, int16_t *sectnum);
// From a warp sector to its partner (the next listed one with the same
// hitag), placed at the partner's middle facing its way out.
void warp(int32_t *x, int32_t *y, int32_t *z, int16_t *daang, int16_t *dasector);
void warpsprite(int16_t spritenum);
// 1 if the two sectors share a wall, else 0.
int32_t testneighborsectors(int16_t sect1, int16_t sect2);
// Health and ammunition within their limits, with the status text redrawn;
// changehealth gives 1 when the player is now dead.
int32_t changehealth(int16_t snum, int16_t deltahealth);
void changenumbombs(int16_t snum, int16_t deltanumbombs);
void changenummissiles(int16_t snum, int16_t deltanummissiles);
void changenumgrabbers(int16_t snum, int16_t deltanumgrabbers);

// ---- the screen and the status bar -------------------------------------------------

constexpr int32_t NUMVESARES = 13;
extern const int32_t vesares[NUMVESARES][2];
extern int32_t smoothratio;
extern int16_t screensizeflag;
extern uint8_t detailmode;
extern uint8_t brightness;
extern int32_t ostatusflytime;

void drawscreen(int16_t snum, int32_t dasmoothratio);
void setup3dscreen();
void drawstatusbar(int16_t snum);
void drawstatusflytime(int16_t snum);
// The frame of the status bar (tile 87 and its side fillers).
void drawstatusbarframe();
// The view window for a view width s (s > xdim: the whole screen).
void setviewrect(int32_t s);
void analyzesprites(int32_t dax, int32_t day);
// How far (0..65536) a sprite's drawn position lies from its old one toward
// its current one this frame; -1 for a status list that is not smoothed.
int32_t spritesmoothfactor(int32_t spritenum, int32_t statnum);
void drawoverheadmap(int32_t cposx, int32_t cposy, int32_t czoom, int16_t cang);
// Text in the game's 8 x 8 font tile, each cell on glyph 8 as background.
void printext(int32_t x, int32_t y, const char *buffer, int16_t tilenum, char invisiblecol);
// The rectangle cx1..cx2, cy1..cy2 filled with a tile repeated from (0, 0).
void drawtilebackground(int32_t thex, int32_t they, int16_t tilenum, int8_t shade, int32_t cx1, int32_t cy1,
                        int32_t cx2, int32_t cy2, uint8_t dapalnum);
// The frame's steps (game/screen*.cpp): the view-size and display keys,
// the split and the single 3D view, the overlays over a view.
void screensizekeys();
void displaykeys();
struct camera {
    int32_t x, y, z, horiz;
    int16_t ang, sectnum;
};
void drawsplitviews(int16_t snum, const camera &cam);
void drawsingleview(int16_t snum, camera &cam);
void drawoverlays(int16_t snum);

// ---- weapons, pickups and actors -----------------------------------------------------

// The owner of what a shot creates: the shooter (a player or a sprite)
// plus this.
constexpr int16_t OWNERBASE = 4096;

void checktouchsprite(int16_t snum, int16_t sectnum);
void statuslistcode();
// Firing a weapon (a player number, or a sprite number for cannons and
// monsters).
void shootgun(int16_t snum, int32_t x, int32_t y, int32_t z, int16_t daang, int32_t dahoriz, int16_t dasectnum,
              uint8_t guntype);
