// The network configuration file: white-space separated tokens, keywords in
// any case, each keyword taking the next token as its value.
#include <cstdio>
#include <cstring>

#include "net/transport.h"
#include "platform/compat/unixcompat.h"

// Configuration text is turned into the settings the connection setup reads: mode, own address and
// port, and either a list of peers or a number of players to find by broadcast. parsenetconfig
// pulls tokens with nexttoken and hands addresses to parse_interface. A value that cannot be used
// is reported and skipped, leaving the earlier setting in place. Since allowed peers are appended
// at allowcount, resetnetconfig has to run before each new parse.
uint32_t interfacehost = 0;
int32_t allowcount = 0;
int32_t broadcastcount = 0;

void resetnetconfig()
{
    for (netaddress &a : allowed_addresses) a = {0, 0};
    udpmode = udpmode_peer;
    // The port is kept in a signed 16-bit variable, so 40000 is stored as -25536; users cast it to
    // uint16_t to get 40000 back.
    udpport = (int16_t)DEFAULTPORT;
    interfacehost = 0;
    allowcount = 0;
    broadcastcount = 0;
}

static bool isdigits(const char *s)
{
    // An empty string is refused, so a colon with nothing after it is no port.
    if (*s == 0) return false;
    for (; *s; s++)
        if (*s < '0' || *s > '9') return false;
    return true;
}

// a.b.c.d, each part decimal and taken modulo 256 (so 300 is 44).
static bool parse_dotted(const char *s, uint32_t *host)
{
    uint32_t h = 0;
    for (int32_t part = 0; part < 4; part++) {
        if (*s < '0' || *s > '9') return false;
        // Masking after each digit gives the same remainder as masking the whole number and cannot
        // overflow however many digits follow: 1000 runs through 1, 10 and 100 to 232.
        uint32_t v = 0;
        while (*s >= '0' && *s <= '9') v = (v * 10 + (uint32_t)(*s++ - '0')) & 255;
        h = (h << 8) | v;
        if (part < 3 && *s++ != '.') return false;
    }
    // Text left over after the fourth part makes the address invalid.
    if (*s != 0) return false;
    *host = h;
    return true;
}

// Takes ADDRESS or ADDRESS:PORT, where either may be "any", which gives 0. Without a colon the
// port is DEFAULTPORT. The outputs are written only on success, so a caller must not use them
// after false.
bool parse_interface(const char *text, uint32_t *host, uint16_t *port)
{
    char addr[64];
    const char *colon = std::strchr(text, ':');
    size_t alen = colon ? (size_t)(colon - text) : std::strlen(text);
    if (alen >= sizeof(addr)) alen = sizeof(addr) - 1;  // too long to be an address anyway
    std::memcpy(addr, text, alen);
    addr[alen] = 0;

    uint32_t h = 0;
    if (stricmp(addr, "any") != 0 && !parse_dotted(addr, &h)) {
        printf("\"%s\" is not a valid IP address.\n", addr);
        return false;
    }
    uint32_t p = DEFAULTPORT;
    if (colon) {
        const char *ps = colon + 1;
        if (stricmp(ps, "any") == 0) {
            p = 0;
        } else {
            // A port is 0 to 65535; anything else cannot be bound or reached.
            if (!isdigits(ps) || std::strlen(ps) > 5) return false;
            p = 0;
            // At most five digits get here, so p stays at or below 99999 and cannot wrap before
            // the range check.
            for (; *ps; ps++) p = p * 10 + (uint32_t)(*ps - '0');
            if (p > 65535) return false;
        }
    }
    *host = h;
    *port = (uint16_t)p;
    return true;
}

// Copies the next token into tok (cut to fit); false at the end of the text.
static bool nexttoken(const char *text, int32_t len, int32_t *pos, char *tok, int32_t toksiz)
{
    int32_t i = *pos;
    // The text is bounded by len and not by a terminator, so a zero byte inside it is just another
    // separator.
    while (i < len && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n' || text[i] == '\f' ||
                       text[i] == '\v' || text[i] == 0))
        i++;
    if (i >= len) {
        *pos = i;
        return false;
    }
    int32_t n = 0;
    while (i < len && !(text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n' || text[i] == '\f' ||
                        text[i] == '\v' || text[i] == 0)) {
        // Characters beyond the buffer are dropped but still consumed; otherwise the tail of a
        // long token would be read as the next one.
        if (n < toksiz - 1) tok[n++] = text[i];
        i++;
    }
    tok[n] = 0;
    *pos = i;
    return true;
}

static void bogus(const char *tok) { printf("bogus token! [%s]\n", tok); }

// Each keyword consumes its value even when the value is bad, so parsing resumes at the next
// keyword.
void parsenetconfig(const char *text, int32_t len)
{
    char key[128], val[128];
    int32_t pos = 0;
    while (nexttoken(text, len, &pos, key, sizeof(key))) {
        bool iskey = stricmp(key, "interface") == 0 || stricmp(key, "mode") == 0 || stricmp(key, "broadcast") == 0 ||
                     stricmp(key, "allow") == 0;
        // Only the unknown word itself is skipped. A value following it is then looked at as a
        // keyword and normally reported too.
        if (!iskey) {
            bogus(key);
            continue;
        }
        if (!nexttoken(text, len, &pos, val, sizeof(val))) {
            bogus("");
            break;
        }

        if (stricmp(key, "interface") == 0) {
            uint32_t h;
            uint16_t p;
            if (!parse_interface(val, &h, &p)) {
                bogus(val);
                continue;
            }
            interfacehost = h;
            udpport = (int16_t)p;
            printf("Interface %s:%d chosen.\n", static_ipstring(h), (int)p);
        } else if (stricmp(key, "mode") == 0) {
            if (stricmp(val, "peer") == 0)
                udpmode = udpmode_peer;
            else if (stricmp(val, "server") == 0)
                udpmode = udpmode_server;
            else if (stricmp(val, "client") == 0)
                udpmode = udpmode_client;
            else {
                bogus(val);
                continue;
            }
            printf("You want to be in [%s] mode\n", val);
        } else if (stricmp(key, "broadcast") == 0) {
            if (!isdigits(val)) {
                bogus(val);
                continue;
            }
            int32_t n = 0;
            // Growth stops once n exceeds the limit, so a value of a hundred digits cannot
            // overflow and still ends up above MAXBROADCAST.
            for (const char *s = val; *s; s++) n = n > MAXBROADCAST ? n : n * 10 + (*s - '0');
            if (n > MAXBROADCAST) {
                printf("WARNING: Too many broadcast players.\n");
                n = MAXBROADCAST;
            }
            // The last broadcast line wins, and 0 leaves broadcasting off.
            broadcastcount = n;
        } else {  // allow
            uint32_t h;
            uint16_t p;
            if (!parse_interface(val, &h, &p)) {
                bogus(val);
                continue;
            }
            if (allowcount >= MAXALLOWED) {
                printf("WARNING: Too many allowed IP addresses.\n");
                continue;
            }
            // Entries fill from index 0 here; the handshake later adds our own, sorts them and
            // moves them up by one.
            allowed_addresses[allowcount].host = h;
            allowed_addresses[allowcount].port = p;
            allowcount++;
        }
    }
}
