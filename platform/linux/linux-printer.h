// The desktop's system printer: the pages of a job go through the "pdf"
// printer into a spool file of the job's own, which the spooler command "lp"
// (or the script's "printcommand") is then given through the shell.
#pragma once

#include "engine/runtime/printer.h"

// Initialized; null when out of memory.
[[nodiscard]] TQPrinter *TQLinuxPrinterCreate();

// The spooler line for the job: "lp" with the destination, copies,
// orientation, collate and duplex options and the file, each value quoted as
// one shell word; with a print command, that text with the quoted file in
// place of its first "%s". The caller frees the text with free().
[[nodiscard]] char *TQLinuxPrinterMakeSpoolCommand(const TQPrinter &printer, const char *destination,
                                                   const char *file);
