// The built-in module "com.kestrix.objc": its natives live with the
// foundation's Objective-C types, its descriptor here with the other modules.
#pragma once

#include "script-vm/builtin-module.h"

TQScriptBuiltinModuleDescriptor *TQObjcGetBuiltinModuleDescriptor();
