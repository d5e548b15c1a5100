// The text form of a sound (data/sounds/*.txt, and the instruments of a
// score). One setting or voice a line, '#' starts a comment, times are in
// milliseconds and frequencies in hertz (both may have up to three decimals):
//
//   rate 22050 | 11025        samples a second (sound effects)
//   bits 16 | 8               sample size in the file
//   length MS                 total length (default: up to the end of the last voice)
//   peak P                    loudest sample, percent of full scale (default 80)
//   fade MS                   fade in and out at the ends (default 2)
//   loop MS                   the sound loops: the end cross-fades over MS into the start
//   loopfrom MS               a loop begins here rather than at the start
//   dcblock on | off          remove drift away from zero (default on)
//   voice WAVE KEY VALUE ...  sine square saw triangle noise crackle
//
// A voice's keys (a line that starts with a blank continues the voice):
//   at MS  len MS             start and length
//   pitch HZ | HZ>HZ          pitch, or a sweep from one to the other
//                             (noise: the rate new values are drawn; crackle: clicks a second)
//   sweep lin | fast | slow   the shape of the pitch sweep
//   duty P                    percent of a square wave's cycle that is high
//   attack MS  release MS     linear rise at the start, linear fall at the end
//   decay N                   curve of the fall after the attack (1 linear .. 4 steep)
//   decaylen MS  sustain P    how long that fall lasts and the percent it ends at
//   gain P                    percent
//   lp | hp | bp HZ[>HZ]      low-, high- or band-pass filter, its cutoff may sweep
//   cutsweep lin | fast | slow
//   res P                     filter resonance, 0 .. 95
//   vib HZ:DEPTH              pitch wobble, DEPTH in thousandths of the pitch
//   trem HZ:P                 amplitude wobble, P percent deep
//   seed N                    noise seed
#pragma once
#include <string>
#include <string_view>

#include "tools/sfx/synth.h"
#include "tools/textlines/textlines.h"

namespace soundtext {

// Reads one line (comment already dropped) into `s`; `cont` is true when
// the line continues the last voice. Times stay in microseconds until
// finish(). False with `err` set on a word it does not know or a bad value.
bool line(std::string_view text, bool cont, synth::sound &s, std::string &err);

// Turns the times of `s` into samples at its rate and checks what needs the
// whole sound (a loop inside the sound). False with `err` set.
bool finish(synth::sound &s, std::string &err);

// A whole description; errors are "file:line: message".
bool parse(std::string_view text, std::string_view file, synth::sound &s, std::string &err);

// A decimal number with up to three decimals, in thousandths; false when
// `w` is not one or is outside [lo, hi] thousandths.
bool milli(std::string_view w, int64_t lo, int64_t hi, int64_t &out);

}  // namespace soundtext
