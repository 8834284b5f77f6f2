// The extension-language virtual machine's life.
#pragma once

// Loads every registered built-in module. Module loading does not exist yet,
// so this succeeds only while no built-in module is registered.
[[nodiscard]] bool TQScriptInitialize();
void TQScriptFinalize();
