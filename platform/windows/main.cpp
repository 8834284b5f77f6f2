#include "engine/objects/storage/stack-files.h"
#include "platform/windows/entry.h"

#include <cstdint>

// The .project section of this link (cmake/project-section.cmake).
extern "C" const uint8_t runvane_project[];

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    g_project_section = runvane_project;
    return TQWin32Main(instance, command_line);
}
