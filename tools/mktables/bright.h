// The brightness curves: row r lifts a 6-bit colour level c (0..63) to
// 63 (c / 63)^(1 / g) with g = 1 + r / 10, so row 0 is the identity and each
// row is a little brighter than the one before while 0 and 63 stay put.
#pragma once
#include <cstdint>

void makebritable(uint8_t out[16][64]);
