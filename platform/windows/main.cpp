#include "engine/objects/storage/stack-files.h"
#include "platform/windows/entry.h"

#include <cstdint>

namespace
{

// Word 0: the program runs the stack file named on its command line. The
// deliverable's capsule is the windowed program's.
alignas(4) const uint8_t kProjectSection[4] = {0, 0, 0, 0};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    g_project_section = kProjectSection;
    return TQWin32Main(instance, command_line);
}
