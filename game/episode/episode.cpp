// The episode's order, the skill and the end of a board. The end is
// decided in the tick from the game's own state (an exit used in it, the
// ticks the figures have shown, the players' buttons), so every machine of
// a network game changes board at the same tick.
#include "game/episode/episode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/engine.h"
#include "files/cache1d.h"
#include "game/actors/actors.h"
#include "game/game.h"
#include "platform/compat/unixcompat.h"

int16_t skill = DEFAULTSKILL;
char episodeboards[MAXEPISODEBOARDS][EPISODENAMESIZ];
int32_t episodecnt;
int16_t episodeplace = -1;
int16_t boardstate, exitused;
int32_t figuresticks;
boardfigures figures;

int32_t notskillbit(int16_t s)
{
    switch (s) {
    case SKILLEASY: return CSTAT_SPRITE_NOTSKILL1;
    case SKILLMEDIUM: return CSTAT_SPRITE_NOTSKILL2;
    case SKILLHARD: return CSTAT_SPRITE_NOTSKILL3;
    default: return 0;
    }
}

const char *skillargs(int *argc, char **argv, int16_t *s)
{
    for (int i = 1; i < *argc; i++) {
        if (stricmp(argv[i], "-skill") != 0) continue;
        if (i + 1 >= *argc) return "-skill needs a skill: 1 easy, 2 medium, 3 hard";
        const char *v = argv[i + 1];
        if (v[0] < '1' || v[0] > '3' || v[1] != 0) return "-skill takes 1 (easy), 2 (medium) or 3 (hard)";
        *s = (int16_t)(v[0] - '0');
        for (int k = i; k + 2 <= *argc; k++) argv[k] = argv[k + 2];
        *argc -= 2;
        return nullptr;
    }
    return nullptr;
}

namespace {

// One line of the episode file into a name: 1 a name, 0 nothing on it, -1
// a name too long.
int32_t episodeline(const char *line, int32_t n, char *name)
{
    int32_t a = 0, b = 0;
    for (b = 0; b < n && line[b] != '#'; b++) {}
    while (a < b && (line[a] == ' ' || line[a] == '\t' || line[a] == '\r')) a++;
    while (b > a && (line[b - 1] == ' ' || line[b - 1] == '\t' || line[b - 1] == '\r')) b--;
    if (a == b) return 0;
    if (b - a > EPISODENAMESIZ - 1) return -1;
    memcpy(name, line + a, (size_t)(b - a));
    name[b - a] = 0;
    return 1;
}

}  // namespace

int32_t loadepisode(const char *filename)
{
    episodecnt = 0;
    const int32_t fil = kopen4load(filename, 0);
    if (fil == -1) return -1;
    static char text[4096];
    const int32_t len = kread(fil, text, (int32_t)sizeof text);
    kclose(fil);
    if (len <= 0 || len >= (int32_t)sizeof text) return -1;
    int32_t cnt = 0;
    for (int32_t at = 0; at < len;) {
        int32_t end = at;
        while (end < len && text[end] != '\n') end++;
        char name[EPISODENAMESIZ];
        const int32_t got = episodeline(text + at, end - at, name);
        if (got < 0 || (got > 0 && cnt >= MAXEPISODEBOARDS)) return -1;
        if (got > 0) memcpy(episodeboards[cnt++], name, sizeof name);
        at = end + 1;
    }
    if (cnt == 0) return -1;
    episodecnt = cnt;
    return cnt;
}

int32_t episodeindex(const char *board)
{
    for (int32_t i = 0; i < episodecnt; i++)
        if (stricmp(episodeboards[i], board) == 0) return i;
    return -1;
}

int16_t monstersalive()
{
    int16_t n = 0;
    for (int16_t list : {STAT_MONSTER, STAT_IDLE})
        for (int16_t i = headspritestat[list]; i >= 0; i = nextspritestat[i])
            if (sprite[i].picnum == PIC_MONSTER) n++;
    return n;
}

void startfigures()
{
    boardstate = BOARD_PLAYING;
    exitused = 0;
    figuresticks = 0;
    figures = boardfigures{};
    figures.monsters = monstersalive();
    for (int16_t s = 0; s < numsectors; s++)
        if (sector[s].lotag == SECTOR_SECRET) figures.secrets++;
}

boardfigures currentfigures()
{
    boardfigures f = figures;
    if (boardstate != BOARD_PLAYING) return f;
    f.clock = lockclock;
    const int16_t alive = monstersalive();
    f.kills = (int16_t)(alive < f.monsters ? f.monsters - alive : 0);
    return f;
}

const char *nextboard()
{
    if (episodeplace < 0 || episodeplace + 1 >= episodecnt) return nullptr;
    return episodeboards[episodeplace + 1];
}

namespace {

// The players on the next board, fresh as at any level start; the move
// fifo and the clocks of the input sampling go on, since the other
// machines' inputs for the next ticks may already be in it.
void gotoboard(int16_t place)
{
    snprintf(boardfilename, sizeof boardfilename, "%s", episodeboards[place]);
    episodeplace = place;
    preparelevel(boardfilename);
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
        oflags[p] = (int16_t)_sync[p].bits;  // the press that left the figures acts no more
        initplayersprite(p);
    }
}

// A fresh press of use or fire by any player this tick. The players stand
// still meanwhile, so their previous buttons are kept here.
bool pressed()
{
    bool any = false;
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
        const int32_t b = _sync[p].bits;
        if ((b & (USEBIT | FIREBIT)) && !(oflags[p] & (USEBIT | FIREBIT))) any = true;
        oflags[p] = (int16_t)b;
    }
    return any;
}

}  // namespace

void checkexit()
{
    if (boardstate != BOARD_PLAYING || exitused == 0) return;
    figures = currentfigures();
    boardstate = BOARD_FIGURES;
    figuresticks = 0;
}

bool episodetick()
{
    if (boardstate == BOARD_PLAYING) return false;
    if (boardstate == BOARD_END) return true;
    figuresticks = wadd(figuresticks, 1);
    const bool press = pressed();
    const bool moveon =
        (figuresticks >= FIGURESMINTICKS && press) || (option[OPT_NETWORK] != 0 && figuresticks >= FIGURESNETTICKS);
    if (!moveon) return true;
    if (nextboard() != nullptr) {
        gotoboard((int16_t)(episodeplace + 1));
    } else {
        boardstate = BOARD_END;
    }
    return true;
}

void newgame(int16_t s)
{
    skill = s >= SKILLEASY && s <= SKILLHARD ? s : DEFAULTSKILL;
    if (episodecnt == 0) loadepisode(EPISODEFILE);
    snprintf(boardfilename, sizeof boardfilename, "%s", episodecnt > 0 ? episodeboards[0] : "cinderholt.map");
    episodeplace = (int16_t)episodeindex(boardfilename);
    prepareboard(boardfilename);
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) initplayersprite(p);
}

void startepisode(bool named)
{
    loadepisode(EPISODEFILE);
    if (!named && episodecnt > 0) snprintf(boardfilename, sizeof boardfilename, "%s", episodeboards[0]);
    episodeplace = named ? (int16_t)-1 : (int16_t)episodeindex(boardfilename);
}
