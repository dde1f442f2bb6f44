// Entry of the project generator: writes the bundled project folder named on the command line.
#include "tools/projectgen/ProjectGen.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: Vantrel2_ProjectGen PROJECT_FOLDER\n");
        return 2;
    }
    if (!GenerateProject(argv[1])) {
        std::fprintf(stderr, "projectgen: the project folder %s is incomplete\n", argv[1]);
        return 1;
    }
    return 0;
}
