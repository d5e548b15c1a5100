// Start-up: platform, group file, set-up file, engine, keys, timer, network,
// art, the game's own tiles and tables, then the board and the first frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "files/cache1d.h"
#include "game/actors/actors.h"
#include "game/cmdline.h"
#include "game/config.h"
#include "game/demofile.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/playfolders.h"
#include "platform/compat/fatal.h"
#include "platform/sdl_driver.h"
#include "platform/compat/unixcompat.h"

char boardfilename[80];

void setboardname(const char *name)
{
    if (name != nullptr) {
        // A name too long for the buffer is cut, and then simply not found.
        bool dot = std::strchr(name, '.') != nullptr;
        snprintf(boardfilename, sizeof(boardfilename), "%s%s", name, dot ? "" : ".map");
    } else {
        snprintf(boardfilename, sizeof(boardfilename), "%s", "cinderholt.map");
    }
}

void getboardfilename(int argc, char **argv)
{
    const bool named = argc > 1 && stricmp(argv[1], "-net") != 0 && stricmp(argv[1], "/net") != 0;
    setboardname(named ? argv[1] : nullptr);
}

// The command line's choice, else TORVA_WINDOWED (present: a window), else
// the player's options file; one that says nothing plays in a window.
static void choosewindowed()
{
    bool windowed = cfgfullscreen == 0;
    if (getenv("TORVA_WINDOWED") != nullptr) windowed = true;
    if (cmdwindowed >= 0) windowed = cmdwindowed != 0;
    setfullscreenflag(!windowed);
}

// Shade tables the game draws with: 16 shifts every colour one ramp up, 17
// is grey fog (mirrors), 18 a blue tint (floor reflections).
static void makegamepalookups()
{
    uint8_t t[256];
    for (int32_t j = 0; j < 256; j++) t[j] = (uint8_t)((j + 32) & 255);
    makepalookup(16, t, 0, 0, 0, 1);
    for (int32_t j = 0; j < 256; j++) t[j] = (uint8_t)j;
    makepalookup(17, t, 24, 24, 24, 1);
    makepalookup(18, t, 8, 8, 48, 1);
}

// A data file the game cannot do without is missing or damaged, or memory
// ran out: the message says which and what is wrong, the shut-down steps
// first..9 take down what start-up has brought up so far (the sound stub's
// step 7 only once the stubs were started) and the status tells a launcher
// that this was no normal quit.
[[noreturn]] static void cannotstart(const char *message, int32_t first, int status)
{
    for (int32_t step = first; step <= 9; step++)
        if (step != 7 || first <= 2) shutdowngame(step, step);
    fprintf(stderr, "%s\n", message);
    fflush(stderr);
    fflush(stdout);
    shutdownexit(status);
}

void startup(int argc, char **argv)
{
    if (const char *why = demoargs(&argc, argv)) {
        fprintf(stderr, "%s\n", why);
        shutdownexit(EXITUSAGE);
    }
    if (const char *why = skillargs(&argc, argv, &skill)) {
        fprintf(stderr, "%s\n", why);
        shutdownexit(EXITUSAGE);
    }
    // Nothing has started yet: the help, the version and a refused command
    // line end here without opening a window.
    const int32_t cmd = parsecommandline(argc, argv, stdout, stderr);
    if (cmd != CMD_PLAY) {
        fflush(stdout);
        shutdownexit(cmd == CMD_DONE ? 0 : EXITUSAGE);
    }
    static char nomouse[] = "SDL_NOMOUSE=1";
    putenv(nomouse);
    setupplayfolders();
    _platform_init(argc, argv, "Quelbrin by Halvestromyn", "Quelbrin");
    // A missing file ends the program inside; one that is there but not a
    // group file would leave the game without any of its data.
    if (initgroupfile("stuff.dat") < 0) cannotstart(groupfileerror(), 9, EXITBADDATA);
    sayplayfolders();
    setboardname(cmdboard);
    // A board named on the command line is played alone; else the episode.
    startepisode(cmdboard != nullptr);
    readsetup("setup.dat");
    // The player's options after the set-up file: a key they name wins.
    readcfg(cfgpath(), stderr);
    applycfg();
    choosewindowed();
    if (const char *why = demostart()) cannotstart(why, 8, EXITBADDATA);
    if (option[OPT_MOUSE] != 0) initmouse();
    initengine();
    // Without the sines, the fonts or the palette every picture would be
    // wrong or of one colour.
    if (const char *why = tableserror()) cannotstart(why, 6, EXITBADDATA);
    if (const char *why = paletteerror()) cannotstart(why, 6, EXITBADDATA);
    _initkeys();
    inittimer();
    // The network library does not link the platform: it gets the command
    // line and the clocks from here.
    setmultiplayerprogram(
        argc, argv, [] { return totalclock.load(std::memory_order_relaxed); }, getticks, _idle);
    initmultiplayers(option[OPT_NETWORK], option[OPT_NETOPTION], 0);

    pskyoff[0] = pskyoff[1] = 0;
    pskybits = 1;

    initsb();
    loadsong("");
    musicon();

    const int32_t art = loadpics("tiles000.art");
    if (const char *why = arterror()) cannotstart(why, 2, EXITBADDATA);
    if (art < 0) cannotstart("Not enough memory for the tile cache", 2, EXITNOROOM);
    if (numtilefiles == 0) cannotstart("tiles000.art: not found", 2, EXITBADDATA);
    qloadkvx(0, "voxel000.kvx");
    qloadkvx(1, "voxel001.kvx");

    // The lava surface is a tile the game repaints every frame.
    if (allocatepermanenttile(PIC_LAVA, 128, 128) == 0) {
        printf("Not enough memory for slime!\n");
        shutdownexit(EXITNOROOM);
    }
    // Broken glass: the glass picture with the spark's cracks laid over.
    if (allocatepermanenttile(PIC_BROKENGLASS, 64, 64) != 0) {
        copytilepiece(PIC_GLASS, 0, 0, 64, 64, PIC_BROKENGLASS, 0, 0);
        copytilepiece(PIC_SPARK, 0, 0, 64, 64, PIC_BROKENGLASS, 0, 0);
    }

    initlava();
    makegamepalookups();
    prepareboard(boardfilename);

    if (option[OPT_NETWORK] != 0) waitforplayers();

    recordstart();
    for (int16_t i = connecthead; i >= 0; i = connectpoint2[i]) initplayersprite(i);

    totalclock.store(0, std::memory_order_relaxed);
    nummoves = 0;
    ototalclock = 0;
    gotlastpacketclock = 0;

    // Everything named on the command line has been read by now.
    enterplayfolder();
    drawscreen(screenpeek, 65536);
    ready2send = 1;
}
