// levelc: compiles level text into board files and dumps boards as text.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tools/levelc/levelc.h"
#include "tools/textlines/textlines.h"

namespace {

const char usage[] =
    "usage: levelc compile IN.txt -o OUT.map [--manifest TILES.txt]\n"
    "       levelc dump IN.map -o OUT.txt [--manifest TILES.txt]\n"
    "\n"
    "compile  reads a level in the text format of docs/levels.md, checks it\n"
    "         (loops, crossing walls, holes, limits, value ranges) and writes\n"
    "         the board; shared edges become portals, loops are turned the\n"
    "         way the engine needs them. Errors read \"file:line: message\".\n"
    "dump     writes a board back as level text that compiles to the same\n"
    "         bytes; it fails when the board holds something the text cannot\n"
    "         express (the text is written all the same).\n"
    "--manifest  the art manifest (data/art/tiles.txt): compile looks tile\n"
    "         names up in it, dump writes names instead of numbers.\n"
    "\n"
    "The output is written to a temporary file and renamed into place.\n"
    "Exit status: 0 done, 1 the input is wrong or a file failed, 2 usage.\n";

// Returns the exit status as well as printing, so that main can end with a single return
// statement.
int32_t usageerror(const std::string &msg)
{
    fprintf(stderr, "levelc: %s\n(levelc --help tells how to use it)\n", msg.c_str());
    return 2;
}

// Reading and parsing share one message: the parse runs only if the read succeeded, so err belongs
// to whichever step failed.
bool loadmanifest(const std::string &path, artlib::manifest &man)
{
    std::string text, err;
    if (!textlines::readfile(path, text, err) || !artlib::parsemanifest(text, path, man, err)) {
        fprintf(stderr, "%s\n", err.c_str());
        return false;
    }
    return true;
}

// Returns the exit status. The output is touched only after the whole text has compiled, so a
// level with errors leaves an existing board file as it was.
int32_t compile(const std::string &in, const std::string &out, const artlib::manifest *man)
{
    std::string text, err;
    if (!textlines::readfile(in, text, err)) {
        fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    std::vector<uint8_t> board;
    std::vector<std::string> errors;
    if (!levelc::compile(text, in, man, board, errors)) {
        for (const std::string &e : errors) fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    // The bytes travel in a std::string, which holds zero bytes as well as any others because its
    // length is taken from the range and not from a terminator.
    if (!levelc::writefile(out, std::string(board.begin(), board.end()), err)) {
        fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    return 0;
}

// Loads the board into the engine's tables, from which dumpchecked() then makes the text; only the
// start position is handed over as an argument.
int32_t dump(const std::string &in, const std::string &out, const artlib::manifest *man)
{
    // loadboard is given a plain char pointer, so the constant name is copied into a writable
    // buffer with the terminating zero added by hand.
    std::vector<char> name(in.begin(), in.end());
    name.push_back(0);
    levelc::boardstart start;
    if (loadboard(name.data(), &start.x, &start.y, &start.z, &start.ang, &start.sectnum) < 0) {
        // The engine's mapversion picks the message: any value but 7 is reported as the wrong
        // version, while 7 means that the failure lay elsewhere.
        if (mapversion != 7)
            fprintf(stderr, "%s: board version %ld, only version 7 is read\n", in.c_str(), (long)mapversion);
        else
            fprintf(stderr, "%s: cannot be read as a board (missing, short or malformed)\n", in.c_str());
        return 1;
    }
    std::string text, err;
    // The result is kept and not acted on yet, because the text is written even when it does not
    // give back the same board. The exit status is then still 1, so a script must not take the
    // presence of the output as success.
    bool same = levelc::dumpchecked(start, man, in, out, text, err);
    // A separate string for the write, so that the reason left in err by dumpchecked() is still
    // there to print afterwards.
    std::string werr;
    if (!levelc::writefile(out, text, werr)) {
        fprintf(stderr, "%s\n", werr.c_str());
        return 1;
    }
    if (!same) {
        fprintf(stderr, "%s: %s\n", in.c_str(), err.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for before anything else is checked, so it works with no command or beside
    // wrong options, and it wins wherever it stands, even in the place of a file name.
    for (const std::string &a : args) {
        if (a == "--help" || a == "-h") {
            fputs(usage, stdout);
            return 0;
        }
    }
    if (args.empty()) return usageerror("no command");
    std::string cmd = args[0], in, out, manifest;
    // Options and the input file may come in any order after the command. A repeated -o or
    // --manifest replaces the earlier value, while a second input file is an error.
    for (size_t i = 1; i < args.size(); i++) {
        const std::string &a = args[i];
        if (a == "-o" || a == "--manifest") {
            // The next word is taken as the file name whatever it looks like, even with a leading
            // dash; only the end of the line counts as a missing name.
            if (i + 1 == args.size()) return usageerror(a + " needs a file name");
            (a == "-o" ? out : manifest) = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            return usageerror("unknown option " + a);
        } else if (in.empty()) {
            in = a;
        } else {
            return usageerror("more than one input file");
        }
    }
    // The command is checked after the options, so a wrong option is reported before a wrong
    // command.
    if (cmd != "compile" && cmd != "dump") return usageerror("unknown command '" + cmd + "'");
    if (in.empty()) return usageerror("no input file");
    if (out.empty()) return usageerror("no output file (-o)");

    artlib::manifest man;
    if (!manifest.empty() && !loadmanifest(manifest, man)) return 1;
    // A null pointer stands for "no manifest", which parsetile() and tilename() treat differently
    // from an empty one: the message for an unknown name then suggests --manifest.
    const artlib::manifest *m = manifest.empty() ? nullptr : &man;
    return cmd == "compile" ? compile(in, out, m) : dump(in, out, m);
}
