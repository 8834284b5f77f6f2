#include "foundation/foundation.h"

#include <clocale>
#include <cstdio>

int main()
{
    std::setlocale(LC_ALL, "");

    if (!TQFoundationInitialize())
    {
        std::fputs("Fatal: initialization failed\n", stderr);
        return -1;
    }
    if (!TQSInitialize())
    {
        std::fputs("Fatal: platform initialization failed\n", stderr);
        return -1;
    }

    // The engine that opens and runs stacks is not part of the program yet.
    std::fputs("runvane: nothing to run yet (the engine is not built)\n", stderr);

    TQSFinalize();
    TQFoundationFinalize();
    return 0;
}
