// The process-wide tables of files and processes that scripts opened by name.
// Entries keep the order of opening; lookups run from the newest backwards,
// so of two entries with the same name the later one wins.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQFileHandle;

// A process started for a media player.
constexpr uint32_t kTQProcessModePlayer = 2;

struct TQFileTableEntry
{
    // Owned.
    TQNameRef name;
    uint32_t mode;
    uint32_t option;
    TQFileHandle *output;
    // A file opened for update holds the same handle here and in output.
    TQFileHandle *input;
    // The child's id while it runs; 0 once reaped.
    int32_t pid;
    int32_t status;
    // Characters a text read took from the stream beyond what it returned
    // (the look-ahead that ends a character); the next read starts with them
    // and a seek drops them. Owned; null when none.
    TQStringRef look_ahead;
};
// One entry type serves both tables.
using TQOpenFileEntry = TQFileTableEntry;
using TQProcessEntry = TQFileTableEntry;

// The open-file table; its count is g_open_file_count (globals.h).
extern TQFileTableEntry *g_open_files;
extern TQFileTableEntry *g_processes;
extern uint16_t g_process_count;

// Told that the process a player started has ended; the media-player code
// installs it (it walks the players for the one whose command text equals
// the name). Null: no player is told.
typedef void (*TQProcessTablePlayerEndedCallback)(TQNameRef name);
extern TQProcessTablePlayerEndedCallback g_process_player_ended_callback;

// Searches entries from the last backwards for an exactly equal name.
[[nodiscard]] bool TQFileTableFind(const TQFileTableEntry *entries, uindex_t count, TQNameRef name, uindex_t &r_index);

// Appends an entry; the table takes over the handles and retains the name.
// False (nothing taken) when the table is full or cannot grow.
[[nodiscard]] bool TQOpenFileTableAdd(TQNameRef name, uint32_t mode, uint32_t option, TQFileHandle *output, TQFileHandle *input);
[[nodiscard]] bool TQOpenFileTableFind(TQNameRef name, uindex_t &r_index);
// Closes the newest file of that name and removes it; false when none.
[[nodiscard]] bool TQOpenFileTableClose(TQNameRef name);

[[nodiscard]] bool TQProcessTableAdd(TQNameRef name, uint32_t mode, uint32_t option, TQFileHandle *output, TQFileHandle *input, int32_t pid);
// Collects finished children, then removes every ended process whose output
// has been read to the end (or that has no input).
void TQProcessTableReap();
// Reaps first.
[[nodiscard]] bool TQProcessTableFind(TQNameRef name, uindex_t &r_index);

// Frees both tables' storage at engine close; entries still present are
// closed and removed first.
void TQFileTablesFinalize();
