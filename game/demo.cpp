// Demos: every tick of a game with one or two players is recorded as that
// tick's input rows; Shift+Shift+R plays them back from the start of the
// level, over and over, by feeding the rows through the move fifo exactly as
// live input would arrive. A demo read from a file is played the same way.
#include <cstdlib>

#include "engine/pragmas.h"
#include "game/demofile.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/menu/menu.h"
#include "game/screen/hud.h"
#include "platform/compat/fatal.h"
#include "platform/sdl_driver.h"

input recsync[MAXRECROWS][RECPLAYERS];
int32_t reccnt, recstat = 1;
int32_t playcnt;
int32_t playplayers;

namespace {

// The level start the rows follow from; no board: they follow from none.
char recboard[sizeof boardfilename];
int16_t recplace = -1, recskill = DEFAULTSKILL;

}  // namespace

void playbackrestart()
{
    // A demo file brings its own players, all on this machine.
    if (playplayers > 0) {
        numplayers = (int16_t)playplayers;
        connecthead = myconnectindex = 0;
        for (int16_t p = 0; p < playplayers; p++) connectpoint2[p] = (int16_t)(p + 1 < playplayers ? p + 1 : -1);
        if (screenpeek >= numplayers) screenpeek = 0;
    }
    // The rows go on across exits: they are played from where they began.
    if (recboard[0] != 0) {
        snprintf(boardfilename, sizeof boardfilename, "%s", recboard);
        episodeplace = recplace;
        skill = recskill;
    }
    prepareboard(boardfilename);
    for (int16_t i = connecthead; i >= 0; i = connectpoint2[i]) initplayersprite(i);
    // The recording began with the tick count at 0, and the actors'
    // every-n-th-tick turns follow it: without this the playback would not
    // be the game it recorded.
    nummoves = 0;
    totalclock.store(0, std::memory_order_relaxed);
    playcnt = 0;
}

void playbackrow()
{
    for (int16_t k = connecthead; k >= 0; k = connectpoint2[k])
        if (k < RECPLAYERS) ffsync[k] = recsync[playcnt][k];
    movethings();
    domovethings();
    playcnt++;
}

void playbackkeys()
{
    if (keystatus[keys[KEY_NEXTVIEW]]) {
        keystatus[keys[KEY_NEXTVIEW]] = 0;
        screenpeek = nextplayer(screenpeek);
        drawstatusbar(screenpeek);
    }
    if (keystatus[keys[KEY_MAPVIEW]]) {
        keystatus[keys[KEY_MAPVIEW]] = 0;
        uint8_t &m = dimensionmode[screenpeek];
        m = (uint8_t)(m + 1);
        if (m >= 4) m = 1;
    }
}

void playbackframe()
{
    // One tick per 3 units of totalclock: lockclock is the playback's clock.
    while (totalclock.load(std::memory_order_relaxed) > wadd(lockclock, 2)) {
        if (playcnt >= reccnt) playbackrestart();
        playbackrow();
    }
    drawscreen(screenpeek, framesmoothratio());
    playbackkeys();
}

void playback()
{
    if (!canreplay()) {
        notice(recboard[0] == 0 ? "Nothing to replay since the game was loaded" : "Nothing recorded yet");
        return;
    }
    ready2send = 0;
    recstat = 0;
    demomark = 1;
    // Starting past the end makes the first pass restart the level.
    playcnt = reccnt;
    while (keystatus[SC_ESCAPE] == 0) playbackframe();
    // Escape ends the replay, not the program: the replay has taken the
    // board back to its start, so a new game begins there.
    keystatus[SC_ESCAPE] = 0;
    demomark = 0;
    recstat = 1;
    restartboard();
    ready2send = 1;
}

void recordstart()
{
    reccnt = 0;
    snprintf(recboard, sizeof recboard, "%s", boardfilename);
    recplace = episodeplace;
    recskill = skill;
}

void recordbreak()
{
    demorecordend();
    reccnt = 0;
    recboard[0] = 0;
}

bool canreplay() { return reccnt > 0 && recboard[0] != 0; }
