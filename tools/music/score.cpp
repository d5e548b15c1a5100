// Reading a score (see score.h).
#include "tools/music/score.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "tools/sfx/soundtext.h"
#include "tools/textlines/textlines.h"

namespace score {

namespace {

constexpr uint8_t FX_VOLUME = 0xc;  // set the channel's volume
constexpr uint8_t FX_SPEED = 0xf;   // below 32 ticks a row, else the tempo
constexpr int32_t MAXVOLUME = 64;

// A row of a track before it is placed: a semitone number or -1, which
// instrument (index into the song's, or -1 for the track's own), whether
// it is a drum hit that a transposition leaves alone, a cut, a volume.
struct row {
    int32_t semis = -1, instr = -1, volume = -1;
    bool drum = false, cut = false;
};

// The rows as written, before repetition and transposition. An instr of -1 means the track
// statement named no instrument, so each note in it must bring its own.
struct track {
    int32_t instr = -1;
    std::vector<row> rows;
};

// True only when the whole word is a decimal number within lo..hi: an empty word, trailing
// characters or an overflow all fail. A number out of range has already been stored in out, so
// callers must give up on false.
bool number(std::string_view w, int32_t lo, int32_t hi, int32_t &out)
{
    const char *b = w.data(), *e = b + w.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && out >= lo && out <= hi;
}

// The frequency of a semitone number, in thousandths of a hertz.
int64_t millihz(int32_t semis)
{
    static const int64_t octave4[12] = {261626, 277183, 293665, 311127, 329628, 349228,
                                        369994, 391995, 415305, 440000, 466164, 493883};
    // The table holds octave 4, and each octave away from it doubles or halves the value. Semitone
    // 57 is octave 4, entry 9, 440000; semitone 45 is octave 3, the same entry shifted right once,
    // 220000.
    int32_t oct = semis / 12, n = semis % 12;
    int64_t f = octave4[n];
    return oct >= 4 ? f << (oct - 4) : f >> (4 - oct);
}

// Writes thousandths as a decimal number without floating point. The fraction is padded to three
// digits, so 65406 gives 65.406 and 880005 gives 880.005 rather than 880.5. The value must not be
// negative.
std::string decimal(int64_t milli)
{
    std::string frac = std::to_string(milli % 1000);
    return std::to_string(milli / 1000) + "." + std::string(3 - frac.size(), '0') + frac;
}

bool soundword(std::string_view w)
{
    static const std::string_view words[] = {"length", "peak", "fade", "loop", "loopfrom", "dcblock", "voice"};
    return std::find(std::begin(words), std::end(words), w) != std::end(words);
}

// Holds the state of one pass over the score. A statement opens a block, the following lines go to
// that block through inst, trk or pat, and "end" closes it. Names are resolved to indices as they
// are read, so whatever a line refers to must be defined above it. Call finish once after the last
// line; it turns the collected patterns into the numbering a module needs.
struct reader {
    std::string_view file;
    song &s;
    std::string &err;
    std::map<std::string, int32_t> instrs, pats;
    std::map<std::string, track> tracks;
    enum class block { none, instrument, track, pattern } in = block::none;
    instrument *inst = nullptr;
    track *trk = nullptr;
    pattern *pat = nullptr;
    // One flag per entry of s.patterns, in order of definition, set when an order statement plays
    // the pattern.
    std::vector<bool> used;

    // Returns false so that a caller can report and give up in one statement.
    bool fail(int32_t line, const std::string &msg)
    {
        err = textlines::at(file, line, msg);
        return false;
    }

    // Handles base and volume here and passes the other lines on to the sound effect parser, after
    // replacing the word "base" by a frequency. That replacement uses the base known at this
    // point, so a base line has to come before the lines that rely on it.
    bool instrline(int32_t ln, std::vector<std::string> &w, std::string_view text)
    {
        if (w[0] == "base") {
            int32_t n = w.size() == 2 ? noteof(w[1]) : -1;
            if (n < 0) return fail(ln, "base needs a note");
            inst->base = n;
            return true;
        }
        if (w[0] == "volume") {
            if (w.size() != 2 || !number(w[1], 0, MAXVOLUME, inst->volume))
                return fail(ln, "volume needs a number 0..64");
            return true;
        }
        // The rate is set by endblock, the same for every instrument.
        if (w[0] == "rate" || w[0] == "bits") return fail(ln, "an instrument's samples are always of the same kind");
        // A pitch of "base" is the base note at the rate the sample is made.
        std::string line;
        for (std::string &word : w) {
            // Twice the note's frequency, matching cycle() in modfile.cpp, which also counts the
            // base note at 2 * f. For a4 the word becomes 880.000.
            if (word == "base") word = decimal(millihz(inst->base) * 2);
            line += word + " ";
        }
        (void)text;
        std::string e;
        if (!soundtext::line(line, !soundword(w[0]), inst->sound, e)) return fail(ln, e);
        return true;
    }

    // Adds one row for one word. "." is an empty row and "-" a cut; otherwise the form is
    // NOTE@INSTRUMENT:VOLUME with parts left out as needed. So "c4" uses the track's instrument,
    // "kick" plays the instrument of that name at its base note, and ":32" only sets the volume.
    bool trackword(int32_t ln, std::string_view w)
    {
        row r;
        if (w == ".") {
        } else if (w == "-") {
            r.cut = true;
        } else {
            size_t colon = w.find(':');
            // The volume is taken off first, so that what remains is a note, an instrument or
            // nothing.
            if (colon != std::string_view::npos) {
                if (!number(w.substr(colon + 1), 0, MAXVOLUME, r.volume))
                    return fail(ln, "\"" + std::string(w) + "\": a volume is 0..64");
                w = w.substr(0, colon);
            }
            if (!w.empty()) {
                size_t at = w.find('@');
                std::string_view note = w.substr(0, at), name;
                // Without an "@" the word is a note if it reads as one and an instrument name
                // otherwise. newname refuses instrument names that read as notes, so the two
                // cannot be confused.
                if (at != std::string_view::npos)
                    name = w.substr(at + 1);
                else if (noteof(note) < 0)
                    name = note, note = {};
                if (!name.empty()) {
                    auto it = instrs.find(std::string(name));
                    if (it == instrs.end()) return fail(ln, "no instrument \"" + std::string(name) + "\"");
                    r.instr = it->second;
                }
                if (note.empty()) {
                    r.drum = true;
                    // With the base note as its pitch, the row comes out at exactly MIDNOTE in
                    // place().
                    r.semis = s.instruments[size_t(r.instr)].base;
                } else {
                    r.semis = noteof(note);
                    if (r.semis < 0) return fail(ln, "\"" + std::string(note) + "\" is not a note");
                    // place() takes the instrument from the row or else from the track, so a note
                    // with neither must stop here.
                    if (r.instr < 0 && trk->instr < 0) return fail(ln, "the track has no instrument for a note");
                }
            }
        }
        trk->rows.push_back(r);
        return true;
    }

    // Writes a track into channel ch (from 0) of the open pattern, repeating it to fill all the
    // rows: a track of 16 rows is played four times. The length must therefore divide ROWS, and
    // the test for an empty track comes first because it guards the division.
    bool place(int32_t ln, int32_t ch, const std::string &name, const track &t, int32_t shift)
    {
        if (t.rows.empty() || ROWS % int32_t(t.rows.size()))
            return fail(ln, "track \"" + name + "\" has " + std::to_string(t.rows.size()) +
                                " rows, not 1, 2, 4, 8, 16, 32 or 64");
        for (int32_t r = 0; r < ROWS; r++) {
            const row &x = t.rows[size_t(r) % t.rows.size()];
            cell &c = (*pat)[size_t(r)][size_t(ch)];
            // Clearing the cell lets a later line for the same channel replace an earlier one
            // completely.
            c = cell{};
            if (x.semis >= 0) {
                int32_t idx = x.instr >= 0 ? x.instr : t.instr;
                const instrument &in = s.instruments[size_t(idx)];
                // The sample sounds its base note at MIDNOTE, so only the distance from the base
                // counts. With base c4 (48), the note e4 (52) shifted by -12 lands on MIDNOTE - 8.
                int32_t note = MIDNOTE + x.semis + (x.drum ? 0 : shift) - in.base;
                if (note < 0 || note >= NOTES)
                    return fail(ln, "row " + std::to_string(r) + ": a note is outside the three octaves of " + in.name);
                c.note = note;
                // Instruments count from 1 in a cell, since 0 means none in a module.
                c.instr = idx + 1;
            }
            if (x.cut) c.effect = FX_VOLUME, c.param = 0;
            // Zero is a volume like any other, which is why -1 marks a row without one.
            if (x.volume >= 0) c.effect = FX_VOLUME, c.param = uint8_t(x.volume);
        }
        return true;
    }

    // Reads a line such as "2 lead-12": channel 2 plays the track lead, 12 semitones lower. The
    // first + or - ends the track's name, and the digits after it are read without their sign,
    // which is applied afterwards.
    bool patternline(int32_t ln, const std::vector<std::string> &w)
    {
        int32_t ch;
        if (w.size() != 2 || !number(w[0], 1, CHANNELS, ch)) return fail(ln, "a pattern line is CHANNEL TRACK");
        std::string name = w[1];
        int32_t shift = 0;
        size_t k = name.find_first_of("+-");
        if (k != std::string::npos) {
            std::string_view amount = std::string_view(name).substr(k + 1);
            if (!number(amount, 0, 48, shift)) return fail(ln, "\"" + name + "\": a shift is a number of semitones");
            if (name[k] == '-') shift = -shift;
            name.resize(k);
        }
        auto it = tracks.find(name);
        if (it == tracks.end()) return fail(ln, "no track \"" + name + "\"");
        return place(ln, ch - 1, name, it->second, shift);
    }

    // Closes the open block. Only an instrument needs work: its sound is completed and checked
    // here, with the rate set beforehand so that the check sees it.
    bool endblock(int32_t ln)
    {
        if (in == block::instrument) {
            std::string e;
            inst->sound.rate = SAMPLERATE;
            if (!soundtext::finish(inst->sound, e)) return fail(ln, inst->name + ": " + e);
        }
        in = block::none;
        return true;
    }

    // Checks the name in a statement that opens a block; words is the most words it may have, 3
    // for a track because an instrument can follow the name. "base" is refused along with the
    // notes because it stands for a pitch in instrument lines.
    bool newname(int32_t ln, const std::vector<std::string> &w, size_t words, const char *what)
    {
        if (w.size() < 2 || w.size() > words) return fail(ln, std::string(what) + " needs a name");
        if (noteof(w[1]) >= 0 || w[1] == "base") return fail(ln, "\"" + w[1] + "\" reads as a note");
        return true;
    }

    bool statement(int32_t ln, std::vector<std::string> &w, std::string_view text)
    {
        // "end" is tested before the block kinds, so it closes any of them. Every other line
        // inside a block belongs to that block; the keywords further down count only outside one.
        if (w[0] == "end") return in == block::none ? fail(ln, "\"end\" outside a block") : endblock(ln);
        switch (in) {
        case block::instrument: return instrline(ln, w, text);
        case block::track:
            for (const std::string &x : w)
                if (!trackword(ln, x)) return false;
            return true;
        case block::pattern: return patternline(ln, w);
        case block::none: break;
        }
        const std::string &key = w[0];
        if (key == "title") {
            // Cut from the text of the line rather than joined from its words, so the spacing
            // inside the title survives; 5 is the length of "title".
            s.title = std::string(textlines::trim(textlines::trim(text).substr(5)));
            if (s.title.size() > 20) return fail(ln, "a title has at most 20 characters");
        } else if (key == "speed" || key == "tempo") {
            // The two ranges must not overlap: both values are written with the same effect, and a
            // player tells them apart by whether they are below 32.
            bool sp = key == "speed";
            if (w.size() != 2 || !number(w[1], sp ? 1 : 32, sp ? 31 : 255, sp ? s.speed : s.tempo))
                return fail(ln, sp ? "speed is 1..31" : "tempo is 32..255");
        } else if (key == "instrument") {
            if (!newname(ln, w, 2, "an instrument")) return false;
            if (instrs.count(w[1])) return fail(ln, "instrument \"" + w[1] + "\" is already defined");
            // The limit also keeps the vector within the capacity parse reserved, so adding an
            // instrument moves none of the others.
            if (int32_t(s.instruments.size()) == MAXINSTRUMENTS) return fail(ln, "more than 31 instruments");
            instrs[w[1]] = int32_t(s.instruments.size());
            s.instruments.push_back(instrument{});
            inst = &s.instruments.back();
            inst->name = w[1];
            inst->sound.fade = 0;
            in = block::instrument;
        } else if (key == "track") {
            if (!newname(ln, w, 3, "a track")) return false;
            if (tracks.count(w[1])) return fail(ln, "track \"" + w[1] + "\" is already defined");
            // This creates the track. Entries of a std::map stay where they are when others are
            // added, so trk remains valid.
            trk = &tracks[w[1]];
            if (w.size() == 3) {
                auto it = instrs.find(w[2]);
                if (it == instrs.end()) return fail(ln, "no instrument \"" + w[2] + "\"");
                trk->instr = it->second;
            }
            in = block::track;
        } else if (key == "pattern") {
            if (!newname(ln, w, 2, "a pattern")) return false;
            if (pats.count(w[1])) return fail(ln, "pattern \"" + w[1] + "\" is already defined");
            pats[w[1]] = int32_t(s.patterns.size());
            s.patterns.push_back(pattern{});
            used.push_back(false);
            // Valid until the next pattern is added, which can only happen after this block has
            // ended.
            pat = &s.patterns.back();
            in = block::pattern;
        } else if (key == "order") {
            // Each order statement appends to the ones before, so a long order can be spread over
            // several lines.
            for (size_t i = 1; i < w.size(); i++) {
                auto it = pats.find(w[i]);
                if (it == pats.end()) return fail(ln, "no pattern \"" + w[i] + "\"");
                if (int32_t(s.order.size()) == MAXORDER) return fail(ln, "more than 128 patterns in the order");
                s.order.push_back(it->second);
                used[size_t(it->second)] = true;
            }
        } else {
            return fail(ln, "unknown statement \"" + key + "\"");
        }
        return true;
    }

    // Patterns are numbered in the order they are first played, as a
    // module's player counts them from its order list.
    void renumber()
    {
        // Maps old numbers to new ones, -1 while a pattern has not been met. An order of 2 0 2
        // becomes 0 1 0, and kept then holds the old patterns 2 and 0. The numbers in pats and the
        // flags in used still follow the old numbering afterwards.
        std::vector<int32_t> newnum(s.patterns.size(), -1);
        std::vector<pattern> kept;
        for (int32_t &o : s.order) {
            if (newnum[size_t(o)] < 0) {
                newnum[size_t(o)] = int32_t(kept.size());
                kept.push_back(s.patterns[size_t(o)]);
            }
            o = newnum[size_t(o)];
        }
        s.patterns = std::move(kept);
    }

    // The speed and the tempo are set on the first row of the first pattern,
    // on channels that carry no other effect there.
    bool settiming(int32_t ln)
    {
        // Pattern 0 is the first one played only once renumber() has run.
        pattern &p = s.patterns[0];
        int32_t sets[2] = {s.speed, s.tempo};
        int32_t k = 0;
        for (int32_t ch = 0; ch < CHANNELS && k < 2; ch++) {
            cell &c = p[0][size_t(ch)];
            // A cell already holding a volume or a cut is left alone, as it has room for one
            // effect. Speed takes the first free channel and tempo the next.
            if (c.effect || c.param) continue;
            c.effect = FX_SPEED;
            c.param = uint8_t(sets[k++]);
        }
        if (k < 2) return fail(ln, "the first row played needs two channels without a volume for speed and tempo");
        return true;
    }

    // Makes the checks that need the whole score, reported at the last line. Unused patterns must
    // be looked for before renumber(), which drops them and changes the numbers that used and pats
    // go by.
    bool finish(int32_t ln)
    {
        if (in != block::none) return fail(ln, "a block has no \"end\"");
        if (s.order.empty()) return fail(ln, "there is no order");
        for (size_t i = 0; i < used.size(); i++)
            if (!used[i])
                for (const auto &[name, num] : pats)
                    if (num == int32_t(i)) return fail(ln, "pattern \"" + name + "\" is not in the order");
        renumber();
        if (int32_t(s.patterns.size()) > MAXPATTERNS) return fail(ln, "more than 64 different patterns are played");
        return settiming(ln);
    }
};

// The line up to a '#' that starts a word: inside a word it is a sharp.
std::string_view uncomment(std::string_view s)
{
    // In "c#4 # lead" the first # follows a letter and stays; the second follows a blank and
    // starts the comment.
    for (size_t i = 0; i < s.size(); i++)
        if (s[i] == '#' && (i == 0 || textlines::blank(s[i - 1]))) return s.substr(0, i);
    return s;
}

}  // namespace

// Reads a letter, an optional # or b, and one octave digit 0..8 as 12 * octave + semitone, or
// gives -1. So a4 is 9 + 48 = 57 and bb3 is 11 - 1 + 36 = 46.
int32_t noteof(std::string_view w)
{
    static const int32_t letters[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (w.size() < 2 || w[0] < 'a' || w[0] > 'g') return -1;
    int32_t n = letters[w[0] - 'a'];
    size_t i = 1;
    if (w[i] == '#')
        n++, i++;
    else if (w[i] == 'b' && i + 1 < w.size())
        n--, i++;
    // The length is compared first, so w[i] is not read past the end of a word like "c#".
    if (i + 1 != w.size() || w[i] < '0' || w[i] > '8') return -1;
    n += 12 * (w[i] - '0');
    // Only cb0 falls below zero, and it is refused because negative results mean "not a note".
    return n >= 0 ? n : -1;
}

// Runs the lines through a reader and then its finish. On failure err is set and out may hold a
// partly read song, so it must not be used.
bool parse(std::string_view text, std::string_view file, song &out, std::string &err)
{
    out = song{};
    // The initialisers follow the order in which reader declares its members; a new member has to
    // be added in both places.
    reader r{file, out, err, {}, {}, {}, reader::block::none, nullptr, nullptr, nullptr, {}};
    // Instruments are pointed to while their block is read.
    out.instruments.reserve(MAXINSTRUMENTS);
    int32_t last = 1;
    for (const textlines::line &l : textlines::split(text)) {
        std::string_view t = uncomment(l.text);
        std::vector<std::string> w = textlines::words(t);
        // Blank lines count too, so errors from finish point at the end of the file.
        last = l.number;
        if (w.empty()) continue;
        if (!r.statement(l.number, w, t)) return false;
    }
    return r.finish(last);
}

}  // namespace score
