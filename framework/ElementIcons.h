#pragma once

#include <QIcon>
#include <cstdint>

// The icon of a portfolio element by its type (0 chapter, 1 table, 2 table shown as a chart,
// 3 perceptual map, 4 dendrogram), the same in the portfolio's tree and in the trees of results
// of the analysis windows; an empty icon for any other type.
QIcon IconeElement(std::int32_t type);
