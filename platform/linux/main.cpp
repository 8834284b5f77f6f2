#include "engine/objects/storage/stack-files.h"
#include "platform/linux/entry.h"

#include <cstdint>

// The .project section of this link (cmake/project-section.cmake).
extern "C" const uint8_t runvane_project[];

int main(int argc, char **argv, char **envp)
{
    g_project_section = runvane_project;
    return TQPlatformMain(argc, argv, envp);
}
