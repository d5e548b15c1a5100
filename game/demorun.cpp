// The program's demo modes: a recording written to its file when the game
// ends (however it ends) or the recording is full, a demo file played once
// at the game's pace, and the timedemo, which draws one frame per tick as
// fast as they come and reports the frame rate.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/pragmas.h"
#include "game/demofile.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/save/statehash.h"
#include "platform/compat/fatal.h"
#include "platform/sdl_driver.h"

namespace {

bool recording;
demoheader recheader;
int32_t playticks;  // the rows of the demo file (start-up clears reccnt)

void demorecordatexit();

// The file and, when asked and it describes the recording, the hash.
void demorecordwrite(bool withhash)
{
    if (!recording) return;
    recording = false;
    offshutdown(demorecordatexit);
    if (numplayers > RECPLAYERS) {
        fprintf(stderr, "%s: not written: a game of %ld players is not recorded\n", demofilename, (long)numplayers);
        return;
    }
    recheader.players = (uint8_t)numplayers;
    if (const char *why = writedemo(demofilename, recheader)) {
        fprintf(stderr, "%s\n", why);
        return;
    }
    // The hash describes the recording only while no tick ran past it.
    if (withhash && nummoves == reccnt)
        printf("%s: %ld ticks recorded, game hash %u\n", demofilename, (long)reccnt, gamestatehash());
    else
        printf("%s: %ld ticks recorded\n", demofilename, (long)reccnt);
    fflush(stdout);
}

// A quit request or a fatal stop may come in the middle of a frame, while
// the moving parts of the world stand where the frame draws them: the file
// is right, but the hash would not be the game's.
void demorecordatexit() { demorecordwrite(false); }

// The rows are played from the start of the level, once.
void playstart()
{
    ready2send = 0;
    recstat = 0;
    reccnt = playticks;
    playbackrestart();
}

// At the game's pace: one tick per 3 units of totalclock, a frame between.
void playonce()
{
    playstart();
    while (keystatus[SC_ESCAPE] == 0 && playcnt < reccnt) {
        while (playcnt < reccnt && totalclock.load(std::memory_order_relaxed) > wadd(lockclock, 2)) playbackrow();
        drawscreen(screenpeek, framesmoothratio());
        playbackkeys();
    }
}

void printplayed(const char *what)
{
    printf("%s: %ld of %ld ticks %s, game hash %u\n", demofilename, (long)playcnt, (long)reccnt, what, gamestatehash());
}

}  // namespace

const char *demostart()
{
    if (demomode == DEMO_RECORD) {
        recheader = demoheader{};
        recheader.skill = (uint8_t)(skill - SKILLEASY);
        snprintf(recheader.board, sizeof recheader.board, "%s", boardfilename);
        // Data that is missing stops start-up further on, with its own message.
        demodatacheck(boardfilename, recheader.data);
        recording = true;
        return nullptr;
    }
    if (demomode != DEMO_PLAY && demomode != DEMO_TIME) return nullptr;
    demoheader h{};
    if (const char *why = readdemo(demofilename, h)) return why;
    if (const char *why = checkdemodata(demofilename, h)) return why;
    snprintf(boardfilename, sizeof boardfilename, "%s", h.board);
    skill = (int16_t)(SKILLEASY + h.skill);
    playplayers = h.players;
    playticks = h.ticks;
    // The recorded players all play on this machine.
    option[OPT_NETWORK] = 0;
    return nullptr;
}

void demorecordend() { demorecordwrite(true); }

void demorecordcheck()
{
    if (recording && reccnt >= DEMOMAXTICKS) demorecordwrite(true);
}

timedemoresult timedemo()
{
    using clock = std::chrono::steady_clock;
    playstart();
    timedemoresult r{};
    double slowest = 0, fastest = 0;
    while (keystatus[SC_ESCAPE] == 0 && playcnt < reccnt) {
        const clock::time_point t0 = clock::now();
        playbackrow();
        drawscreen(screenpeek, 65536);
        const double dt = std::chrono::duration<double>(clock::now() - t0).count();
        if (r.frames == 0 || dt > slowest) slowest = dt;
        if (r.frames == 0 || dt < fastest) fastest = dt;
        r.seconds += dt;
        r.frames++;
    }
    if (r.frames > 0 && r.seconds > 0) r.avgfps = r.frames / r.seconds;
    if (slowest > 0) r.minfps = 1 / slowest;
    if (fastest > 0) r.maxfps = 1 / fastest;
    return r;
}

void demorun()
{
    if (demomode == DEMO_RECORD) {
        // Registered after every layer's own step, so it runs first: the
        // world is still there for the hash when the program is stopped.
        if (recording) onshutdown(demorecordatexit);
        return;
    }
    if (demomode == DEMO_PLAY) {
        playonce();
        printplayed("played");
    } else if (demomode == DEMO_TIME) {
        const timedemoresult r = timedemo();
        printf("%s: %ld frames in %.3f seconds: %.1f fps average, %.1f fps minimum, %.1f fps maximum\n", demofilename,
               (long)r.frames, r.seconds, r.avgfps, r.minfps, r.maxfps);
        printplayed("timed");
    } else {
        return;
    }
    fflush(stdout);
    shutdowngame(2, 9);
    shutdownexit(0);
}
