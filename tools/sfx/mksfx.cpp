// mksfx: synthesises a sound effect from its text description into a WAV file.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/grouptool/fileio.h"
#include "tools/sfx/levels.h"
#include "tools/sfx/soundtext.h"
#include "tools/sfx/wav.h"
#include "tools/textlines/textlines.h"

namespace {

// Runs in one of two ways. With --stats and a single name it reads an existing WAV file and prints
// its levels; with two names it parses the source text, renders it to samples and writes them as a
// WAV file, printing the levels as well if asked. Each stage must succeed before the next starts,
// and the output is written last, so a faulty description leaves an earlier output file as it was.
const char usage[] =
    "usage: mksfx [--stats] SOURCE OUT.wav\n"
    "       mksfx --stats FILE.wav\n"
    "\n"
    "Synthesises the sound described by SOURCE (see data/sounds/ and\n"
    "tools/sfx/soundtext.h for the words) into the PCM WAV file OUT.wav.\n"
    "The same source gives the same bytes on every host.\n"
    "--stats prints the length and levels of the sound made, or of any\n"
    "mono PCM WAV file given alone.\n";

void printstats(const char *name, const std::vector<int16_t> &s, int32_t rate)
{
    levels::stats st = levels::measure(s);
    // Full scale is 32767, which gives 0 dB; half of that gives about -6. Silence has no
    // logarithm, so it prints as -999.
    auto db = [](double v) { return v > 0 ? 20 * std::log10(v / 32767.0) : -999.0; };
    std::printf("%s: %.3f s, peak %.1f dBFS, rms %.1f dBFS, dc %ld, ends %ld %ld, largest step %ld\n", name,
                double(s.size()) / rate, db(st.peak), db(st.rms), long(st.mean), long(st.first), long(st.last),
                long(st.jump));
}

}  // namespace

int main(int argc, char **argv)
{
    bool stats = false;
    // Names are collected apart from the flag, so --stats may stand before, between or after them.
    std::vector<const char *> args;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--stats"))
            stats = true;
        else
            args.push_back(argv[i]);
    }
    if (stats && args.size() == 1) {
        std::vector<uint8_t> file;
        if (!readfile(args[0], file)) return 1;
        wav::info in;
        std::string err;
        if (!wav::read(file, in, err) || in.channels != 1) {
            // An empty err means the file was read but has more than one channel, since read()
            // itself did not complain.
            std::fprintf(stderr, "%s: %s\n", args[0], err.empty() ? "not mono" : err.c_str());
            return 1;
        }
        printstats(args[0], in.samples, in.rate);
        return 0;
    }
    if (args.size() != 2) {
        std::fputs(usage, stderr);
        // Status 2 marks wrong usage, while failures in the work itself return 1.
        return 2;
    }
    std::string text, err;
    if (!textlines::readfile(args[0], text, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    synth::sound s;
    if (!soundtext::parse(text, args[0], s, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    std::vector<int16_t> samples;
    if (!synth::render(s, samples, err)) {
        std::fprintf(stderr, "%s: %s\n", args[0], err.c_str());
        return 1;
    }
    if (!writefile(args[1], wav::write(samples, s.rate, s.bits))) return 1;
    // The figures come from the samples in memory, not from the file read back.
    if (stats) printstats(args[1], samples, s.rate);
    return 0;
}
