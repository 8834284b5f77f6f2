// Operations of built-in functions whose subsystems are not built yet. Each
// fails through the context and produces nothing: one with a parameter
// records that parameter's execution error code, one without leaves the
// status failed for its caller to report. The subsystem that builds an
// operation replaces its line here.
#pragma once

#include "engine/exec/file-system.h"
#include "engine/exec/files.h"
#include "engine/runtime/geometry.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// ---- Interface ----
// Built in card-navigation.cpp; declared here for the function table.
void TQInterfaceEvalOpenStacks(TQExecContext &ctxt, TQStringRef &r_result);

// ---- Multimedia ----

// ---- Pasteboard ----

// ---- Text ----

// ---- Interface: selection, mouse, screens, measures of objects ----
class TQObject;

// ---- Interface: keys of the transfer arrays, geometry of objects ----

