// Small asset files written by the tests themselves: "palette.dat" and art
// files, well formed or deliberately not, in a fresh folder per test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/testkit.h"

namespace fixture {

using testkit::bytes;
using testkit::readfile;
using testkit::writefile;

inline void put16(bytes &b, int32_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)((uint32_t)v >> 8));
}

inline void put32(bytes &b, int32_t v)
{
    for (int32_t i = 0; i < 4; i++) b.push_back((uint8_t)((uint32_t)v >> (8 * i)));
}

// A palette of 256 different colours: the low six bits of the index are
// the red level and the high six bits the blue level.
inline uint8_t palred(int32_t i) { return (uint8_t)(i & 63); }
inline uint8_t palgreen(int32_t i) { return (uint8_t)((i * 7 + 5) & 63); }
inline uint8_t palblue(int32_t i) { return (uint8_t)(i >> 2); }
inline uint8_t shadebyte(int32_t s, int32_t k) { return (uint8_t)(k * 3 + s * 11 + 1); }
inline uint8_t translucbyte(int32_t i, int32_t j) { return (uint8_t)(i * 5 + j * 3 + (i >> 3)); }

struct palettefile {
    uint8_t rgb[768];
    int32_t numpalookups = 4;
    palettefile()
    {
        for (int32_t i = 0; i < 256; i++) {
            rgb[i * 3] = palred(i);
            rgb[i * 3 + 1] = palgreen(i);
            rgb[i * 3 + 2] = palblue(i);
        }
    }
    bytes build() const
    {
        bytes b(rgb, rgb + 768);
        put16(b, numpalookups);
        for (int32_t s = 0; s < numpalookups; s++)
            for (int32_t k = 0; k < 256; k++) b.push_back(shadebyte(s, k));
        for (int32_t i = 0; i < 256; i++)
            for (int32_t j = 0; j < 256; j++) b.push_back(translucbyte(i, j));
        return b;
    }
};

// The pixel of tile t at column x, row y.
inline uint8_t tilepixel(int32_t t, int32_t x, int32_t y) { return (uint8_t)(t * 37 + x * 5 + y * 3 + 1); }

struct arttile {
    int16_t x, y;
    int32_t anm;
};

struct artfile {
    int32_t version = 1;
    int32_t start = 0;
    std::vector<arttile> tiles;
    bytes build() const
    {
        bytes b;
        put32(b, version);
        put32(b, (int32_t)tiles.size());
        put32(b, start);
        put32(b, start + (int32_t)tiles.size() - 1);
        for (const arttile &t : tiles) put16(b, t.x);
        for (const arttile &t : tiles) put16(b, t.y);
        for (const arttile &t : tiles) put32(b, t.anm);
        for (size_t i = 0; i < tiles.size(); i++)
            for (int32_t x = 0; x < tiles[i].x; x++)
                for (int32_t y = 0; y < tiles[i].y; y++) b.push_back(tilepixel(start + (int32_t)i, x, y));
        return b;
    }
};

inline std::string artname(int32_t k)
{
    char name[16];
    std::snprintf(name, sizeof(name), "tiles%03d.art", k);
    return name;
}

// Each test runs in a folder of its own, removed afterwards with whatever
// the test wrote into it.
class tempfolder : public ::testing::Test {
protected:
    void SetUp() override { scratch.enter(); }
    testkit::scratchdir scratch;
};

}  // namespace fixture
