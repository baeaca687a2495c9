#pragma once

#include <string>

// Files whose every byte a load and a save must give back: each with a file name of its own
// and what it pins.
struct TOddFile {
    const char* Name;
    const char* Pins;
    std::string Bytes;
};

inline const TOddFile OddFiles[] = {
    {"nul.c", "NUL bytes inside lines", std::string("int a;\0b\n\0\0\n", 13)},
    {"latin1.c", "bytes that are not UTF-8", "caf\xe9 \xff\xfe\r\n\x80\x81\r\n"},
    {"cr-only.c", "CR-only line breaks", "one\rtwo\rthree\r"},
    {"mixed.c", "mixed line breaks", "lf\ncrlf\r\ncr\rlf again\n"},
    {"no-final-break.c", "no final line break", "first\nlast"},
    {"empty.c", "an empty file", ""},
    {"blank-lines.c", "only line breaks", "\n\r\n\r\r\n"},
};

// The 256 byte values in order: an 8-bit file that uses every byte.
inline std::string EveryByteValue()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes += char(value);
    return bytes;
}
