// The layout of the set-up file "setup.dat": 8 option bytes, then one scan
// code for each of the 19 key actions. Shared by the game and the mksetup
// tool, so it depends on nothing but <cstdint>.
#pragma once
#include <cstdint>

// ---- option bytes (option[]) ----------------------------------------------------

constexpr int32_t OPT_VIDEO = 0;        // the mode number handed to setgamemode (6: draws twice on odd pages)
constexpr int32_t OPT_SOUND = 1;        // 0 sound and music on, anything else off
constexpr int32_t OPT_SOUNDVOLUME = 2;  // 255 minus the loudness of the sounds (0: loudest)
constexpr int32_t OPT_MOUSE = 3;        // non-zero turns the mouse on
constexpr int32_t OPT_NETWORK = 4;      // 0 one machine, else a network game
constexpr int32_t OPT_NETOPTION = 5;    // passed on to the network start-up
constexpr int32_t OPT_RESOLUTION = 6;   // row of the resolution table (low 4 bits)
constexpr int32_t OPT_MUSICVOLUME = 7;  // 255 minus the loudness of the music (0: loudest)
constexpr int32_t NUMOPTIONS = 8;

// The volume bytes count down from the loudest, so that set-up files written
// before there was sound play at full loudness.
constexpr int32_t VOLUMEMAX = 255;

constexpr uint8_t VIDEO_STEREO = 6;  // option[OPT_VIDEO]: each frame also drawn a second time on odd pages

// ---- key actions (keys[]), in file order -----------------------------------------

constexpr int32_t KEY_FORWARD = 0;
constexpr int32_t KEY_BACKWARD = 1;
constexpr int32_t KEY_TURNLEFT = 2;   // strafes left while KEY_STRAFE is held
constexpr int32_t KEY_TURNRIGHT = 3;  // strafes right while KEY_STRAFE is held
constexpr int32_t KEY_RUN = 4;
constexpr int32_t KEY_STRAFE = 5;  // held: the turning keys strafe
constexpr int32_t KEY_FIRE = 6;
constexpr int32_t KEY_USE = 7;     // open doors, press switches
constexpr int32_t KEY_JUMP = 8;    // also flies up
constexpr int32_t KEY_CROUCH = 9;  // also flies down
constexpr int32_t KEY_LOOKDOWN = 10;
constexpr int32_t KEY_LOOKUP = 11;
constexpr int32_t KEY_STRAFELEFT = 12;
constexpr int32_t KEY_STRAFERIGHT = 13;
constexpr int32_t KEY_MAPVIEW = 14;   // cycles the map modes
constexpr int32_t KEY_NEXTVIEW = 15;  // look through the next player's eyes
constexpr int32_t KEY_ZOOMIN = 16;    // map zoom in; in the 3D view a larger view
constexpr int32_t KEY_ZOOMOUT = 17;   // map zoom out; in the 3D view a smaller view
constexpr int32_t KEY_CHAT = 18;      // type a message to the other players
constexpr int32_t NUMKEYS = 19;

constexpr int32_t SETUPSIZE = NUMOPTIONS + NUMKEYS;  // bytes of the file the game reads
