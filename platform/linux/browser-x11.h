// Hands the browser layer its X11 window calls.
#pragma once

void TQLinuxRegisterBrowserX11();
