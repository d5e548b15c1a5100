// ProTracker module files (four channels, 31 samples, "M.K."), the kind
// every tracker and module player opens.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/music/score.h"

namespace modfile {

// A sample as the module holds it: signed 8-bit, with its loop (length 0:
// it does not loop). Lengths and loop points are even: the file counts them
// in 16-bit words.
struct sample {
    std::vector<int8_t> data;
    int32_t loopstart = 0, looplength = 0;
};

// Renders an instrument of a score into its sample. False with `err` set.
bool makesample(const score::instrument &in, sample &out, std::string &err);

// The whole module file of a song. False with `err` set (e.g. a sample
// longer than the file can count).
bool write(const score::song &s, std::vector<uint8_t> &out, std::string &err);

// The period of each note index the score places (three octaves, no finetune).
int32_t period(int32_t note);

}  // namespace modfile
