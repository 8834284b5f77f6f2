// The Linux program's entry: brings up the foundation, the system layer and
// the virtual machine, then runs the engine and ends the process.
#pragma once

// Returns only on the elevated path; every other path ends the process.
int TQPlatformMain(int argc, char **argv, char **envp);

// True once the program's static initialisation has registered its built-in
// extension modules (defined with their byte code, made by the module writer).
bool TQPlatformBuiltinModulesRegistered();
