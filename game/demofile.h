// Demo files: a recording kept on disk, and the command-line options that
// record one, play one back or time one. The layout is in docs/demos.md.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/game.h"

// ---- the file --------------------------------------------------------------

constexpr uint8_t DEMOMAGIC[8] = {'Q', 'L', 'B', 'R', 'D', 'E', 'M', 'O'};
constexpr uint16_t DEMOVERSION = 1;
constexpr int32_t DEMOHEADERSIZ = 120;            // bytes before the first row
constexpr int32_t DEMOROWSIZ = 6;                 // one player's input in one tick
constexpr int32_t DEMOBOARDSIZ = 80;              // the board name, NUL padded
constexpr int32_t DEMOMAXTICKS = MAXRECROWS - 1;  // the rows a full recording keeps
constexpr uint8_t DEMOMAXSKILL = 2;

// What the recording was made with, each as a CRC-32 of the file's bytes as
// the game opens it (a plain file first, else the group file's entry).
enum demodata : int32_t { DATA_BOARD, DATA_TABLES, DATA_PALETTE, DATA_ART, NUMDEMODATA };

struct demoheader {
    uint16_t version;
    uint8_t players;  // 1 or 2: the columns of each row
    uint8_t skill;    // 0..DEMOMAXSKILL
    int32_t ticks;
    char board[DEMOBOARDSIZ];
    uint32_t data[NUMDEMODATA];
};

// The skill the game was recorded at, as the last demo read says (0 when
// none was read); a recording writes it as it stands.
extern uint8_t demoskill;

uint32_t crc32(const uint8_t *p, size_t n, uint32_t crc = 0);

// The checks of the board and of the data the game depends on; the message
// names the first file that cannot be opened, nullptr when all were read.
const char *demodatacheck(const char *board, uint32_t data[NUMDEMODATA]);

// Writes rows 0..reccnt-1 of recsync (players columns, 1 or 2) with the
// board and checks of h (its ticks and players are set here) to a temporary
// file beside filename, then renames it into place. nullptr when written,
// else "filename: what went wrong".
const char *writedemo(const char *filename, demoheader &h);

// Reads and checks a whole demo file: its rows go into recsync, reccnt becomes its tick count, demoskill its skill. A file that
// is not a demo, is damaged, cut short or of another version is refused:
// nullptr when taken, else "filename: what is wrong" (recsync may then be
// partly overwritten).
const char *readdemo(const char *filename, demoheader &h);

// Whether this game has the board and data the demo was recorded with:
// nullptr when it does, else "filename: what differs".
const char *checkdemodata(const char *filename, const demoheader &h);

// ---- the command line --------------------------------------------------------

enum demomode : int32_t { DEMO_NONE, DEMO_RECORD, DEMO_PLAY, DEMO_TIME };
extern int32_t demomode;
extern const char *demofilename;

// Recognises -record FILE, -playdemo FILE and -timedemo FILE (the option in
// any case), sets demomode and demofilename, and takes them out of argv so
// that the rest of start-up sees the command line without them. nullptr when
// the line is well formed, else the message.
const char *demoargs(int *argc, char **argv);

// ---- the game's side ---------------------------------------------------------

// At start-up, once the group file is open and the board named: for a
// demo to be played, reads and checks it and names its board; for a
// recording, takes the checks of the board and data. nullptr, or the
// message to stop with.
const char *demostart();

// A recording is written when the game ends and when it is full; both
// return at once when nothing is being recorded to a file, or it is written.
void demorecordend();
void demorecordcheck();

struct timedemoresult {
    int32_t frames;
    double seconds, avgfps, minfps, maxfps;
};
// Plays the loaded demo once, one frame drawn after every tick, without
// waiting for the clock.
timedemoresult timedemo();

// After start-up. For a recording: arranges for the file to be written
// however the program ends, and returns. For -playdemo and -timedemo: plays
// the demo, prints what it did, shuts down and exits with status 0. Returns
// at once without a demo option.
void demorun();

// ---- playback steps (game/demo.cpp) --------------------------------------------

// The players of the demo file being played (0: the in-memory recording,
// played with the players the game has).
extern int32_t playplayers;
// The level from its start, as the recording began: the board prepared,
// the players placed, the tick count and the clock at 0, row 0 next.
void playbackrestart();
// Row playcnt into the move fifo and one tick on it.
void playbackrow();
// The view keys of a playback: the next player's view, the map modes.
void playbackkeys();
