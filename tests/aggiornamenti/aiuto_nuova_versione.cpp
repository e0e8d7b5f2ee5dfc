// Stands in for a newer version of the program. Started with
// CARVESTA_AIUTO_REGISTRO naming a file, it writes there its arguments and
// the descriptors it was given open, one per line, and ends.

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* registro = std::getenv("CARVESTA_AIUTO_REGISTRO");
    if (registro == nullptr) return 0;
    std::string testo;
    for (int i = 0; i < argc; ++i) testo += std::string("arg ") + argv[i] + "\n";
    if (DIR* cartella = ::opendir("/proc/self/fd")) {
        const int propria = ::dirfd(cartella);
        while (const dirent* voce = ::readdir(cartella)) {
            if (voce->d_name[0] == '.' || std::atoi(voce->d_name) == propria) continue;
            testo += std::string("fd ") + voce->d_name + "\n";
        }
        ::closedir(cartella);
    }
    // Whole or not at all: the test waits for the file to appear.
    const std::string temporaneo = std::string(registro) + ".tmp";
    if (FILE* f = std::fopen(temporaneo.c_str(), "w")) {
        std::fputs(testo.c_str(), f);
        std::fclose(f);
        std::rename(temporaneo.c_str(), registro);
    }
    return 0;
}
