// A piece of music as we write it (data/music/*.txt) and as it is read.
//
// The text, one statement a line, a '#' that starts a word starts a comment
// (inside a word it is a sharp):
//
//   title TEXT                    the module's title (at most 20 characters)
//   speed N   tempo N             ticks a row (1..31), and the tempo (32..255;
//                                 a row lasts 2.5 * speed / tempo seconds)
//   instrument NAME               a sample: the lines up to "end" describe it
//     base NOTE                   the note it sounds at its own rate
//     volume N                    its default volume, 0..64
//     ...                         a sound as in tools/sfx/soundtext.h; a voice's
//                                 pitch may be "base"; a line that starts with
//                                 neither a setting nor "voice" continues the voice
//   end
//   track NAME [INSTRUMENT]       rows up to "end", one word a row:
//     .                           nothing new
//     -                           silence the channel
//     NOTE[@INSTR][:VOL]          a note such as c4, f#3, bb2 (of the track's
//                                 instrument or INSTR), at volume VOL (0..64)
//     INSTR[:VOL]                 an instrument at its base note (drums)
//     :VOL                        the volume of what is sounding
//   end                           a track of 1, 2, 4 .. 64 rows repeats to fill 64
//   pattern NAME                  64 rows of four channels, up to "end":
//     CHANNEL TRACK[+N|-N]        channel 1..4 plays the track, moved N semitones
//   end
//   order NAME ...                the patterns in playing order (may repeat; more
//                                 "order" lines add on)
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sfx/synth.h"

namespace score {

inline constexpr int32_t CHANNELS = 4;
inline constexpr int32_t ROWS = 64;            // rows of a pattern
inline constexpr int32_t MAXINSTRUMENTS = 31;  // samples a module holds
inline constexpr int32_t MAXORDER = 128;       // entries of the playing order
inline constexpr int32_t MAXPATTERNS = 64;     // distinct patterns a four-channel module may hold
inline constexpr int32_t NOTES = 36;           // three octaves the module's periods cover
inline constexpr int32_t MIDNOTE = 12;         // the note a sample plays at its own rate
inline constexpr int32_t SAMPLERATE = 16726;   // samples are made at twice the rate of MIDNOTE

struct instrument {
    std::string name;
    int32_t base = 48;  // semitones from c0
    int32_t volume = 64;
    synth::sound sound;
};

// One cell: a note index 0..NOTES-1 or -1, an instrument 1..31 or 0, and an
// effect (the module's effect letter and its value; letter 0 with value 0 is none).
struct cell {
    int32_t note = -1;
    int32_t instr = 0;
    uint8_t effect = 0, param = 0;
};

using pattern = std::array<std::array<cell, CHANNELS>, ROWS>;

struct song {
    std::string title;
    int32_t speed = 6, tempo = 125;
    std::vector<instrument> instruments;
    std::vector<pattern> patterns;
    std::vector<int32_t> order;
};

// Reads a score; errors are "file:line: message".
bool parse(std::string_view text, std::string_view file, song &out, std::string &err);

// The semitone number of a note name (c4 = 48, a4 = 57), or -1.
int32_t noteof(std::string_view w);

}  // namespace score
