#pragma once

#include <sstream>
#include <string>
#include <vector>

// The cells of tables printed as qesrun prints them (and as qesrun's printer writes a table of the
// program): one vector per line, the cells split at the tabs.
inline std::vector<std::vector<std::string>> PrintedGrid(const std::string& printed) {
    std::vector<std::vector<std::string>> grid;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
            cells.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        cells.push_back(line.substr(start));
        grid.push_back(std::move(cells));
    }
    return grid;
}
