// Reading the text form of a sound (see soundtext.h).
#include "tools/sfx/soundtext.h"

#include <algorithm>

namespace soundtext {

namespace {

using synth::filter;
using synth::sound;
using synth::sweep;
using synth::voice;
using synth::wave;

// Both limits are in the units a user writes; callers multiply them by 1000 to match the
// thousandths that milli() returns.
constexpr int64_t MAXMS = 60000;   // longest time a description may give
constexpr int64_t MAXHZ = 100000;  // highest frequency it may give

// Always returns false, so a caller can report and fail in one expression, as in "ok || bad(...)".
bool bad(std::string &err, std::string_view what, std::string_view w)
{
    err = std::string(what) + " \"" + std::string(w) + "\" is not valid";
    return false;
}

// Milliseconds to microseconds, as the fields hold them until finish().
bool mstime(std::string_view w, int32_t &out)
{
    // milli() counts in thousandths, and a thousandth of a millisecond is a microsecond, so "2.5"
    // gives 2500 with no further scaling. The limit of 60,000,000 fits the 32-bit field.
    int64_t v;
    if (!milli(w, 0, MAXMS * 1000, v)) return false;
    out = int32_t(v);
    return true;
}

// Takes whole numbers from lo to hi, also for settings that are not percentages, such as decay.
// "50" and "50.0" both give 50; "50.5" leaves a remainder of 500 and is refused.
bool percent(std::string_view w, int32_t lo, int32_t hi, int32_t &out)
{
    int64_t v;
    if (!milli(w, int64_t(lo) * 1000, int64_t(hi) * 1000, v) || v % 1000) return false;
    out = int32_t(v / 1000);
    return true;
}

// HZ or HZ>HZ, in thousandths of a hertz.
bool range(std::string_view w, int64_t &a, int64_t &b)
{
    // Without a '>' the position is npos and substr takes the whole word, so one value sets both
    // ends. "440>220.5" gives 440000 and 220500; "440>" fails because the second part has no
    // digits.
    size_t k = w.find('>');
    if (!milli(w.substr(0, k), 0, MAXHZ * 1000, a)) return false;
    if (k == std::string_view::npos) {
        b = a;
        return true;
    }
    return milli(w.substr(k + 1), 0, MAXHZ * 1000, b);
}

// RATE:DEPTH.
bool wobble(std::string_view w, int32_t hidepth, int64_t &rate, int32_t &depth)
{
    // Both parts are required. "5.5:30" gives a rate of 5500 thousandths and a depth of 30; the
    // depth must be whole and its limit depends on the setting.
    size_t k = w.find(':');
    if (k == std::string_view::npos) return false;
    return milli(w.substr(0, k), 0, 1000 * 1000, rate) && percent(w.substr(k + 1), 0, hidepth, depth);
}

bool sweepname(std::string_view w, sweep &out)
{
    if (w == "lin")
        out = sweep::linear;
    else if (w == "fast")
        out = sweep::fast;
    else if (w == "slow")
        out = sweep::slow;
    else
        return false;
    return true;
}

// Names must match exactly, in lower case; an unknown one leaves out unchanged and the caller
// reports it.
bool wavename(std::string_view w, wave &out)
{
    static const std::pair<std::string_view, wave> names[] = {
        {"sine", wave::sine},         {"square", wave::square}, {"saw", wave::saw},
        {"triangle", wave::triangle}, {"noise", wave::noise},   {"crackle", wave::crackle},
    };
    for (const auto &[name, kind] : names)
        if (w == name) {
            out = kind;
            return true;
        }
    return false;
}

// Applies one key and value to the voice. Times stay in microseconds until finish(). A key given
// twice simply overwrites the first value. An unknown key and a bad value get different messages,
// which is why the last branch returns by itself.
bool voicekey(std::string_view key, std::string_view w, voice &v, std::string &err)
{
    bool ok = false;
    if (key == "at")
        ok = mstime(w, v.start);
    else if (key == "len")
        ok = mstime(w, v.length);
    else if (key == "pitch")
        ok = range(w, v.pitch0, v.pitch1);
    else if (key == "sweep")
        ok = sweepname(w, v.pitchsweep);
    else if (key == "duty")
        ok = percent(w, 1, 99, v.duty);
    else if (key == "attack")
        ok = mstime(w, v.attack);
    else if (key == "release")
        ok = mstime(w, v.release);
    else if (key == "decay")
        ok = percent(w, 0, 8, v.decay);
    else if (key == "decaylen")
        ok = mstime(w, v.decaylen);
    else if (key == "sustain")
        ok = percent(w, 0, 100, v.sustain);
    else if (key == "gain")
        ok = percent(w, 0, 1000, v.gain);
    else if (key == "lp" || key == "hp" || key == "bp") {
        // The three filter keys share one filter and one pair of cutoffs, so the last of them
        // given to a voice decides both.
        v.filt = key == "lp" ? filter::lowpass : key == "hp" ? filter::highpass : filter::bandpass;
        ok = range(w, v.cut0, v.cut1);
    } else if (key == "cutsweep")
        ok = sweepname(w, v.cutsweep);
    else if (key == "res")
        ok = percent(w, 0, 95, v.resonance);
    else if (key == "vib")
        ok = wobble(w, 1000, v.vibrate, v.vibdepth);
    else if (key == "trem")
        ok = wobble(w, 100, v.tremrate, v.tremdepth);
    else if (key == "seed") {
        int64_t s;
        ok = milli(w, 0, int64_t(0x7fffffff) * 1000, s) && s % 1000 == 0;
        v.seed = uint32_t(s / 1000);
    } else {
        err = "unknown voice setting \"" + std::string(key) + "\"";
        return false;
    }
    return ok || bad(err, key, w);
}

// The product needs 64 bits: 60,000,000 microseconds at 22050 is over 10^12. The division drops
// the fraction, so 2000 microseconds at 22050 give 44 samples.
int32_t samplesof(int32_t micros, int32_t rate) { return int32_t(int64_t(micros) * rate / 1000000); }

}  // namespace

// Reads a decimal number as a whole count of thousandths, with no floating point, so the result is
// exact. lo and hi are in thousandths too and are both allowed. out is written only on success.
bool milli(std::string_view w, int64_t lo, int64_t hi, int64_t &out)
{
    size_t i = 0;
    bool neg = !w.empty() && w[0] == '-';
    if (neg) i++;
    int64_t v = 0;
    int32_t digits = 0, decimals = -1;
    for (; i < w.size(); i++) {
        char c = w[i];
        // decimals is -1 until the point is seen, then counts the digits after it. A second point
        // falls through to the digit test and fails, as does a fourth decimal.
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9' || decimals == 3 || v > (int64_t(1) << 50)) return false;
        v = v * 10 + (c - '0');
        digits++;
        if (decimals >= 0) decimals++;
    }
    // Refuses an empty word, "-" and "."; digits on one side of the point are enough, so ".5"
    // gives 500 and "5." gives 5000.
    if (!digits) return false;
    // Fills up to three decimals: "2.5" has been gathered as 25 with one decimal, so two more tens
    // make 2500, and "7" becomes 7000.
    for (int32_t d = std::max(decimals, 0); d < 3; d++) v *= 10;
    if (neg) v = -v;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Handles one statement whose comment is already removed. A "voice" line adds a voice and goes on
// to the pairs after the wave; another unindented line is a setting of the whole sound; a
// continuation goes straight to the pairs and applies them to the newest voice. An empty line is
// accepted and changes nothing.
bool line(std::string_view text, bool cont, sound &s, std::string &err)
{
    std::vector<std::string> w = textlines::words(text);
    if (w.empty()) return true;
    size_t first = 0;
    if (!cont) {
        const std::string &key = w[0];
        if (key == "voice") {
            if (w.size() < 2) {
                err = "a voice needs a wave";
                return false;
            }
            voice v;
            if (!wavename(w[1], v.kind)) return bad(err, "wave", w[1]);
            // These two waves start with pitch 0 in place of the voice's usual default; a pitch
            // key later in the description can still set one.
            if (v.kind == wave::noise || v.kind == wave::crackle) v.pitch0 = v.pitch1 = 0;
            // The default seed is the voice's position from 1, so voices differ from each other
            // yet come out the same on each run.
            v.seed = uint32_t(s.voices.size() + 1);
            s.voices.push_back(v);
            // Skips "voice" and the wave name, leaving only pairs.
            first = 2;
        } else {
            if (w.size() != 2) {
                err = "\"" + key + "\" takes one value";
                return false;
            }
            bool ok = false;
            if (key == "rate") {
                ok = w[1] == "22050" || w[1] == "11025";
                if (ok) s.rate = w[1] == "22050" ? 22050 : 11025;
            } else if (key == "bits") {
                ok = w[1] == "16" || w[1] == "8";
                if (ok) s.bits = w[1] == "16" ? 16 : 8;
            } else if (key == "length")
                ok = mstime(w[1], s.length);
            else if (key == "peak")
                ok = percent(w[1], 1, 100, s.peak);
            else if (key == "fade")
                ok = mstime(w[1], s.fade);
            else if (key == "loop")
                ok = mstime(w[1], s.loop) && s.loop > 0;
            else if (key == "loopfrom")
                ok = mstime(w[1], s.loopstart);
            else if (key == "dcblock") {
                ok = w[1] == "on" || w[1] == "off";
                s.dcblock = w[1] == "on";
            } else {
                err = "unknown setting \"" + key + "\"";
                return false;
            }
            return ok || bad(err, key, w[1]);
        }
    } else if (s.voices.empty()) {
        err = "an indented line continues a voice, and there is none yet";
        return false;
    }
    // The rest must pair up: "voice sine len 200 gain" leaves three words, and the message names
    // "gain". Checking this first keeps w[i + 1] below inside the list.
    if ((w.size() - first) % 2) {
        err = "\"" + w.back() + "\" has no value";
        return false;
    }
    for (size_t i = first; i < w.size(); i += 2)
        if (!voicekey(w[i], w[i + 1], s.voices.back(), err)) return false;
    return true;
}

// Turns times from microseconds into samples. This waits until the whole text is read because a
// rate line may come after the voices. It must run once per sound, since a second pass would scale
// the sample counts again.
bool finish(sound &s, std::string &err)
{
    int32_t r = s.rate;
    for (voice &v : s.voices) {
        v.start = samplesof(v.start, r);
        v.length = samplesof(v.length, r);
        v.attack = samplesof(v.attack, r);
        v.release = samplesof(v.release, r);
        v.decaylen = samplesof(v.decaylen, r);
        // Tested after the conversion, so a length too short for one sample is refused as well:
        // 0.04 ms at 22050 comes to 0.88 and is cut to 0.
        if (v.length <= 0) {
            err = "a voice has no length (len)";
            return false;
        }
    }
    s.length = samplesof(s.length, r);
    s.fade = samplesof(s.fade, r);
    s.loop = samplesof(s.loop, r);
    s.loopstart = samplesof(s.loopstart, r);
    if (s.voices.empty()) {
        err = "the sound has no voice";
        return false;
    }
    return true;
}

bool parse(std::string_view text, std::string_view file, sound &s, std::string &err)
{
    s = sound{};
    // A fade of 2 ms unless the text sets one, in microseconds because finish() converts it with
    // the rest.
    s.fade = 2000;
    int32_t last = 0;
    for (const textlines::line &l : textlines::split(text)) {
        std::string_view t = textlines::uncomment(l.text);
        if (textlines::trim(t).empty()) continue;
        // A leading blank marks a continuation, so the untrimmed text is needed here. t[0] exists
        // because lines that trim to nothing were skipped.
        bool cont = textlines::blank(t[0]);
        if (!line(t, cont, s, err)) {
            err = textlines::at(file, l.number, err);
            return false;
        }
        // An error from finish() belongs to no single line, so it is reported at the last line
        // that held a statement, or at 0 if there was none.
        last = l.number;
    }
    if (!finish(s, err)) {
        err = textlines::at(file, last, err);
        return false;
    }
    return true;
}

}  // namespace soundtext
