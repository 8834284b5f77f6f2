#include "engine/exec/stand-ins.h"
