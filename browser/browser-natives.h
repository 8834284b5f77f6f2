// The browser library module's own natives: its initialiser and finaliser,
// and the engine glue that gives the browser layer time in the engine's
// run loop and the engine's wait and break-wait. The exported browser
// functions reach the module through hand-written shims beside them.
#pragma once

// Calls the browser library's start; true.
bool TQBrowserModuleInitialize();
void TQBrowserModuleFinalize();

// The first (outermost) call hands the layer the engine's wait functions and
// registers the layer's run-loop callback as an engine run-loop action;
// nested calls only count.
bool TQEngineBrowserLibrarySetupRunloop();
// The outermost call removes the action; without a set-up it does nothing.
void TQEngineBrowserLibraryTeardownRunloop();
