#pragma once
// The benchmarks' command lines: --help (or -h) prints the usage instead of starting a run, and
// a count that is no number is refused rather than read as 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// -1 to go on; otherwise the exit code: 0 once the usage was asked for, 2 for an argument the
// benchmark does not know. numbers: how many of the leading plain arguments are whole numbers;
// switches stand alone, valued options take the next argument.
inline int CheckBenchArgs(int argc, char** argv, const char* usage, int numbers,
                          std::initializer_list<const char*> switches = {},
                          std::initializer_list<const char*> valued = {})
{
    auto among = [](const char* a, std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (std::strcmp(a, n) == 0)
                return true;
        return false;
    };
    int plain = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::printf("kullanım: %s\n", usage);
            return 0;
        }
        if (among(a, switches))
            continue;
        if (among(a, valued)) {
            ++i;
            continue;
        }
        const bool negative = a[0] == '-' && a[1] >= '0' && a[1] <= '9';
        if (a[0] == '-' && !negative) {
            std::fprintf(stderr, "bilinmeyen seçenek: %s\nkullanım: %s\n", a, usage);
            return 2;
        }
        if (plain++ < numbers) {
            char* end = nullptr;
            std::strtol(a, &end, 10);
            if (end == a || *end != '\0') {
                std::fprintf(stderr, "sayı değil: %s\nkullanım: %s\n", a, usage);
                return 2;
            }
        }
    }
    return -1;
}
