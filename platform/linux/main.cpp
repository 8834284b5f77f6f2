#include "platform/linux/entry.h"

int main(int argc, char **argv, char **envp)
{
    return TQPlatformMain(argc, argv, envp);
}
