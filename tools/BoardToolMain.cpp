// boardtool: a developer tool that reads design files and reports on them.
//
//   boardtool stats FILE   one line of JSON about the board in FILE
//
// The messages of the read go to standard error; the exit code is 0 when
// the file was read, 1 when not, 2 for a wrong command line.

#include "tools/boardtool/BoardStats.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "stats") {
        std::string json;
        const bool ok = marrowick::tools::BoardStats::run(argv[2], json, std::cerr);
        std::cout << json << '\n';
        return ok ? 0 : 1;
    }
    std::cerr << "usage: boardtool stats FILE\n";
    return 2;
}
