// The widget object's script side: module properties and element handlers,
// states as script values, and handler failures as execution errors.
#pragma once

void TQWidgetHostScriptInitialize();
void TQWidgetHostScriptFinalize();
