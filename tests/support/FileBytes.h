#pragma once

#include <fstream>
#include <iterator>
#include <string>

// The bytes of a file as they are on disk; empty when it cannot be read.
inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
