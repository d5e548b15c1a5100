// Seed corpora for the fuzz targets, made from our own data: the built data
// files, the level sources, saves written by the game, datagrams sent by
// the packet layer, streams written by dfwrite, pictures exported from our
// art. Usage: mkseeds DATADIR SOURCEDIR OUTDIR (one folder per target).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/cache1d.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/gamesetup.h"
#include "game/game.h"
#include "game/sync/syncmsg.h"
#include "game/save/savestate.h"
#include "net/mmulti.h"
#include "net/transport.h"
#include "tools/artlib/artlib.h"
#include "tools/arttool/bmp.h"
#include "tools/arttool/colourmatch.h"
#include "tools/arttool/commands.h"
#include "tools/arttool/pcx.h"
#include "platform/backend.h"
#include "tools/grouptool/groupfile.h"
#if QUELBRIN_ARTTOOL_PNG
#include "tools/arttool/png.h"
#endif

namespace {

using bytes = std::vector<uint8_t>;
std::string datadir, srcdir, outdir;

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "mkseeds: %s\n", what.c_str());
    std::exit(1);
}

void put(const std::string &target, const std::string &name, const bytes &b)
{
    const std::string dir = outdir + "/" + target;
    mkdir(outdir.c_str(), 0777);
    mkdir(dir.c_str(), 0777);
    const std::string path = dir + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || (!b.empty() && std::fwrite(b.data(), 1, b.size(), f) != b.size()) || std::fclose(f) != 0)
        fail(path + ": cannot write");
}

bytes need(const std::string &path)
{
    bytes b = fuzz::readfile(path);
    if (b.empty()) fail(path + ": missing or empty");
    return b;
}

bytes text(const char *s) { return bytes(s, s + std::strlen(s)); }

void copies()
{
    for (const char *m : {"room.map", "tworooms.map", "pillar.map", "slope.map", "cinderholt.map"})
        put("board", m, need(datadir + "/" + m));
    put("palette", "palette.dat", need(datadir + "/palette.dat"));
    put("tables", "tables.dat", need(datadir + "/tables.dat"));
    put("voxel", "voxel000.kvx", need(datadir + "/voxel000.kvx"));
    put("voxel", "voxel001.kvx", need(datadir + "/voxel001.kvx"));
    put("setup", "setup.dat", need(datadir + "/setup.dat"));
    // The big stress level is left out: it makes every run slow.
    for (const char *l : {"room.txt", "tworooms.txt", "pillar.txt", "slope.txt", "cinderholt.txt"})
        put("levelc", l, need(srcdir + "/data/levels/" + l));
}

void groups()
{
    std::vector<std::string> names = {"SETUP.DAT", "ROOM.MAP", "TABLES.DAT", "VOXEL000.KVX"};
    std::vector<bytes> contents = {need(datadir + "/setup.dat"), need(datadir + "/room.map"),
                                   need(datadir + "/tables.dat"), need(datadir + "/voxel000.kvx")};
    bytes img;
    std::string err;
    if (!groupbuild(names, contents, img, err)) fail(err);
    put("group", "four.grp", img);
    // Two entries of one name, and an empty one.
    if (!groupbuild({"A.DAT", "A.DAT", "EMPTY"}, {text("first"), text("second"), bytes{}}, img, err)) fail(err);
    put("group", "twice.grp", img);
}

// Small art files: ranges of our own tiles written back by the art library.
void art()
{
    artlib::artfile all;
    std::string err;
    if (!artlib::readart(need(datadir + "/tiles000.art"), all, err)) fail(err);
    const int32_t ranges[][2] = {{0, 12}, {20, 40}, {(int32_t)all.tiles.size() - 8, (int32_t)all.tiles.size()}};
    int32_t k = 0;
    for (const auto &r : ranges) {
        artlib::artfile part;
        part.first = all.first + r[0];
        for (int32_t i = r[0]; i < r[1] && i < (int32_t)all.tiles.size(); i++) {
            artlib::tile t = all.tiles[(size_t)i];
            // Big pictures are cut to their first columns' worth: the seeds
            // stay small and every tile still has pixels.
            if ((int32_t)t.sizx * t.sizy > 4096) {
                t.sizx = (int16_t)(4096 / (t.sizy > 0 ? t.sizy : 1));
                if (t.sizx < 1) t.sizx = t.sizy = 0;
                t.pixels.resize((size_t)t.sizx * (size_t)t.sizy);
            }
            part.tiles.push_back(t);
        }
        put("art", "tiles" + std::to_string(k++) + ".art", artlib::writeart(part));
    }
}

// A splash picture, which the splash's own check must take.
void splash(const std::string &name, const bytes &b)
{
    int32_t w, h;
    if (!splashpicture(b.data(), b.size(), &w, &h)) fail("splash seed " + name + " is not taken");
    put("splash", name, b);
}

// Pictures of some of our tiles in every format the art tool reads, and the
// BMP ones as splash pictures too.
void images()
{
    artlib::artfile all;
    artlib::palette pal;
    std::string err;
    if (!artlib::readart(need(datadir + "/tiles000.art"), all, err)) fail(err);
    if (!arttool::loadpal(datadir + "/palette.dat", pal, err)) fail(err);
    const arttool::palette8 pal8 = arttool::expandpalette(pal);
    int32_t made = 0;
    for (const artlib::tile &t : all.tiles) {
        if (t.sizx <= 0 || t.sizy <= 0 || (int32_t)t.sizx * t.sizy > 1024 || made >= 3) continue;
        const arttool::picture pic = arttool::tilepicture(t, pal8);
        bytes b;
        const std::string n = std::to_string(made++);
        if (!arttool::writepcx(pic, b, err)) fail(err);
        put("image", n + ".pcx", b);
        if (!arttool::writebmp(pic, b, err)) fail(err);
        put("image", n + ".bmp", b);
        splash(n + ".bmp", b);
        arttool::picture rgb;  // the same picture in 24 bits
        rgb.w = pic.w;
        rgb.h = pic.h;
        for (uint8_t i : pic.pix) rgb.pix.insert(rgb.pix.end(), pic.pal[i], pic.pal[i] + 4);
        if (!arttool::writebmp(rgb, b, err)) fail(err);
        splash(n + "rgb.bmp", b);
#if QUELBRIN_ARTTOOL_PNG
        if (!arttool::writepng(pic, b, err)) fail(err);
        put("image", n + ".png", b);
#endif
    }
    if (made == 0) fail("no small tile to export");
}

// Streams as dfwrite writes them, behind the target's three shape bytes.
void streams()
{
    fuzz::privatefolder();
    // The coder's work buffers come from the cache, which the game's art
    // makes; here a block of our own.
    alignas(16) static uint8_t cachemem[1 << 20];
    if (cachesize <= 0) initcache((intptr_t)cachemem, sizeof cachemem);
    struct shape {
        uint8_t sel;  // reader in bits 0-2, element size index in bits 3-5
        int32_t elem, count;
    };
    const shape shapes[] = {{0 | (5 << 3), 40, 30}, {1, 1, 3000}, {2, 2, 700}, {3, 4, 900}, {0 | (4 << 3), 8, 5}};
    int32_t k = 0;
    for (const shape &s : shapes) {
        bytes arr((size_t)s.elem * (size_t)s.count);
        for (size_t i = 0; i < arr.size(); i++) arr[i] = (uint8_t)((i / 7) * 3 + (i % 5));
        FILE *f = std::fopen("seed.str", "wb");
        if (f == nullptr) fail("seed.str");
        dfwrite(arr.data(), s.elem, s.count, f);
        std::fclose(f);
        bytes b = {s.sel, (uint8_t)(s.count & 255), (uint8_t)(s.count >> 8)};
        const bytes body = fuzz::readfile("seed.str");
        b.insert(b.end(), body.begin(), body.end());
        put("streams", "stream" + std::to_string(k++), b);
    }
    bytes r = {(uint8_t)(128 | 2), 0, 0};
    for (int32_t i = 0; i < 600; i++) r.push_back((uint8_t)(i % 13 == 0 ? i : 7));
    put("streams", "roundtrip", r);
    std::remove("seed.str");
}

// A change of some values of a saved state as the saved-game target takes
// it: each run of bytes where the uncompressed contents differ, as its
// offset, its length and what the contents hold there.
bytes change(const savestate &s, const bytes &base, void (*how)(savestate &))
{
    static savestate t;
    t = s;
    how(t);
    const bytes b = packsave(t);
    if (b.size() != base.size()) fail("a seed change moved the contents");
    bytes p;
    for (size_t i = 0; i < b.size();) {
        if (b[i] == base[i]) {
            i++;
            continue;
        }
        size_t j = i;
        while (j < b.size() && j - i < 255 && b[j] != base[j]) j++;
        const bytes head = {(uint8_t)i, (uint8_t)(i >> 8), (uint8_t)(i >> 16), (uint8_t)(j - i)};
        p.insert(p.end(), head.begin(), head.end());
        p.insert(p.end(), b.begin() + (long)i, b.begin() + (long)j);
        i = j;
    }
    if (p.empty()) fail("a seed change changed nothing");
    return p;
}

// The saved-game target's inputs (the first byte says which kind): the
// files the game writes; and what its save at start holds, as it is in
// every layout, and with values changed to ones a file can hold but the
// game never makes.
void saves()
{
    fuzz::preparedefaultboard(datadir);
    if (savegame() != 0) fail("savegame at the start");
    auto file = [](uint8_t how) {
        bytes b = {how};
        const bytes f = fuzz::readfile("save0000.gam");
        b.insert(b.end(), f.begin(), f.end());
        return b;
    };
    put("savegame", "start.gam", file(0));

    static savestate s;
    capturesave(s);
    const bytes base = packsave(s);
    const bytes ticks = {60, 0, 9, 1, 4};  // forward, turning, jumping and using
    for (uint8_t how : {1, 3, 5, 7}) {
        bytes b = {how};
        b.insert(b.end(), ticks.begin(), ticks.end());
        put("savegame", "contents" + std::to_string(how), b);
    }
    struct seedchange {
        const char *name;
        void (*how)(savestate &);
    };
    const seedchange changes[] = {
        {"neartagwall", [](savestate &t) { t[neartagwall] = 30000; }},
        {"playersprite", [](savestate &t) { t[playersprite][t[connecthead]] = MAXSPRITES - 1; }},
        {"screenpeek", [](savestate &t) { t[screenpeek] = 3; }},
        {"warps",
         [](savestate &t) {
             for (int16_t i = t[warpsectorcnt]; i < 20; i++) t[warpsectorlist[i]] = (int16_t)(i % t[numsectors]);
             t[warpsectorcnt] = 20;
             t.fixedwarps() = SAVEDWARPS;
         }},
        {"animation",
         [](savestate &t) {
             t[animatecnt] = 1;
             t[animateptr][0] = 8;
             t[animategoal][0] = 0;
             t[animatevel][0] = 4;
         }},
        {"subway",
         [](savestate &t) {
             t[subwaytrackcnt] = 1;
             t[subwaynumsectors][0] = 2;
             t[subwaytracksector][0][1] = 1;
             t[subwaystopcnt][0] = 2;
         }},
        {"sprite", [](savestate &t) { t[sprite][t[headspritestat][0] >= 0 ? t[headspritestat][0] : 0].sectnum = 1; }},
    };
    for (const seedchange &c : changes) {
        bytes b = {1};
        b.insert(b.end(), ticks.begin(), ticks.end());
        const bytes p = change(s, base, c.how);
        b.insert(b.end(), p.begin(), p.end());
        put("savegame", std::string("change-") + c.name, b);
    }

    input in{};
    in.fvel = 80;
    in.avel = 12;
    for (int32_t t = 0; t < 120; t++) {
        in.bits = (uint16_t)((t % 30 == 0 ? 1024 : 0) | (t % 40 == 5 ? 1 : 0));
        fuzz::gametick(in);
    }
    if (savegame() != 0) fail("savegame after play");
    put("savegame", "played.gam", file(0));
    std::remove("save0000.gam");
    std::remove("cinderholt.map");
}

void netconfigs()
{
    put("netconfig", "peers.cfg", text("interface any:1700\nallow 192.0.2.2\n\tALLOW   192.0.2.3:1800\r\n"));
    put("netconfig", "server.cfg", text("mode server\ninterface 127.0.0.1\nbroadcast 3\n"));
    put("netconfig", "client.cfg", text("MODE client\nallow 127.0.0.1:1635\n# a comment\nbogus words\n"));
}

// Datagrams as the packet layer sends them: it is player 0 of two, and what
// reaches player 1's socket is kept, framed as the datagram target reads.
int32_t clockvalue = 100;
int32_t readclock() { return clockvalue; }

// The game's messages as the game builds them, each behind a mode byte
// (bit 0 the mode of play, bits 1-2 this machine's number) and framed as
// records of sender + 2, a two-byte length and the bytes.
void gamemessages()
{
    auto rec = [](bytes &b, int32_t sender, const bytes &m) {
        b.push_back((uint8_t)(sender + 2));
        b.push_back((uint8_t)(m.size() & 255));
        b.push_back((uint8_t)(m.size() >> 8));
        b.insert(b.end(), m.begin(), m.end());
    };
    uint8_t buf[MAXGAMEMESSAGE];
    const input base{}, moved{100, -20, 7, 0, 0x2903};
    // Between peers (this machine player 1): samples from the others, chat,
    // a log-off.
    bytes peers = {1 | (1 << 1)};
    for (int32_t s : {0, 2, 3}) {
        bytes m = {17, 0};
        const int32_t n = putinputdelta(buf, moved, base);
        m.insert(m.end(), buf, buf + n);
        m.push_back(0x11);  // a check byte
        rec(peers, s, m);
    }
    rec(peers, 2, text("\2hello there"));
    rec(peers, 3, bytes{255, 3});
    put("gamemsg", "peers", peers);
    // Master and slaves (this machine a slave, player 1): the master's
    // broadcast for four players; and as the master, a slave's sample.
    numplayers = 4;
    connecthead = 0;
    for (int16_t p = 0; p < 4; p++) connectpoint2[p] = (int16_t)(p < 3 ? p + 1 : -1);
    for (int16_t p = 0; p < 4; p++) {
        ffsync[p] = input{(int8_t)(10 * p), (int8_t)-p, (int8_t)(3 * p), 0, (uint16_t)(0x100 * p + 1)};
        osync[p] = input{};
    }
    const int32_t n0 = makemastermessage(buf);
    bytes slave = {0 | (1 << 1)};
    rec(slave, 0, bytes(buf, buf + n0));
    put("gamemsg", "broadcast", slave);
    bytes master = {0};
    bytes m1 = {1};
    const int32_t n1 = putinputdelta(buf, moved, base);
    m1.insert(m1.end(), buf, buf + n1);
    rec(master, 2, m1);
    put("gamemsg", "slavesample", master);
    numplayers = 1;
    connectpoint2[0] = -1;
}

void datagrams()
{
    constexpr uint32_t LOOPBACK = 0x7F000001;
    setmultiplayerprogram(0, nullptr, readclock, nullptr, nullptr);
    initcrc();
    resetpacketstate();
    resetnetconfig();
    interfacehost = LOOPBACK;
    if (!opennetsocket(LOOPBACK, 0)) fail("layer socket");
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(LOOPBACK);
    socklen_t l = sizeof(a);
    if (fd < 0 || bind(fd, (sockaddr *)&a, sizeof(a)) != 0 || getsockname(fd, (sockaddr *)&a, &l) != 0)
        fail("peer socket");
    static gcomtype block;
    block.numplayers = 2;
    block.myconnectindex = 1;
    block.gametype = 3;
    sockaddr_in me{};
    l = sizeof(me);
    getsockname(udpsocket, (sockaddr *)&me, &l);
    allowed_addresses[1] = {LOOPBACK, ntohs(me.sin_port)};
    allowed_addresses[2] = {LOOPBACK, ntohs(a.sin_port)};
    gcom = &block;
    startplayers(gcom);

    bytes all;
    for (int32_t m = 0; m < 12; m++) {
        bytes msg((size_t)(1 + m * 11 % 90));
        for (size_t i = 0; i < msg.size(); i++) msg[i] = (uint8_t)(m * 31 + i);
        clockvalue += 1 + m % 3;
        sendpacket(1, msg.data(), (int32_t)msg.size());
        uint8_t buf[4096];
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, 200) > 0) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            // Sent back as from player 1, with a tick of the clock between.
            all.push_back((uint8_t)(1 << 3));
            all.push_back((uint8_t)(n & 255));
            all.push_back((uint8_t)(n >> 8));
            all.insert(all.end(), buf, buf + n);
            p.revents = 0;
            if (poll(&p, 1, 0) <= 0) break;
        }
        if (m == 2 || m == 7) put("datagram", "layer" + std::to_string(m), all);
    }
    if (all.empty()) fail("the layer sent nothing");
    put("datagram", "layer", all);
    closenetsocket();
    close(fd);
    gcom = nullptr;
}

}  // namespace

// WAV files of a few forms: mono 16-bit, stereo 8-bit, with an odd-sized
// chunk of text before the samples, and a truncated one.
bytes wav(uint16_t channels, uint16_t bits, uint32_t frames, bool note)
{
    auto le = [](bytes &b, uint32_t v, int32_t n) {
        for (int32_t i = 0; i < n; i++) b.push_back((uint8_t)(v >> (8 * i)));
    };
    const uint32_t align = channels * bits / 8u, datasize = frames * align;
    bytes b = text("RIFF");
    le(b, 0, 4);
    for (char c : std::string("WAVEfmt ")) b.push_back((uint8_t)c);
    le(b, 16, 4);
    le(b, 1, 2);
    le(b, channels, 2);
    le(b, 11025, 4);
    le(b, 11025 * align, 4);
    le(b, align, 2);
    le(b, bits, 2);
    if (note) {
        for (char c : std::string("LIST")) b.push_back((uint8_t)c);
        le(b, 5, 4);
        for (char c : std::string("ours")) b.push_back((uint8_t)c);
        b.push_back(0);
        b.push_back(0);  // the pad byte of an odd-sized chunk
    }
    for (char c : std::string("data")) b.push_back((uint8_t)c);
    le(b, datasize, 4);
    for (uint32_t i = 0; i < datasize; i++) b.push_back((uint8_t)((i * 37) & 255));
    const uint32_t riff = (uint32_t)b.size() - 8;
    for (int32_t i = 0; i < 4; i++) b[4 + (size_t)i] = (uint8_t)(riff >> (8 * i));
    return b;
}

void sounds()
{
    put("sound", "mono16.wav", wav(1, 16, 200, false));
    put("sound", "stereo8.wav", wav(2, 8, 150, true));
    bytes cut = wav(1, 16, 200, true);
    cut.resize(cut.size() - 77);
    put("sound", "truncated.wav", cut);
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkseeds DATADIR SOURCEDIR OUTDIR\n");
        return 2;
    }
    datadir = argv[1];
    srcdir = argv[2];
    outdir = argv[3];
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    copies();
    groups();
    art();
    images();
    streams();
    netconfigs();
    datagrams();
    gamemessages();
    saves();
    sounds();
    return 0;
}
