#pragma once

#include <cstddef>

// The place of element (i, j) of a matrix stored row after row, `stride` elements a row: every
// analysis keeps its tables so, and indexes them in std::size_t so that a large table's product
// of rows and stride cannot overflow an int.
inline std::size_t At(int i, int j, int stride) {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(j);
}
