#pragma once

#include <cstdio>
#include <string>

// Runs a command through the shell and gives back what it wrote on both its streams, with its
// exit status as `pclose` reports it (-1 when it could not be started).
inline std::string RunShell(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    status = ::pclose(pipe);
    return output;
}
