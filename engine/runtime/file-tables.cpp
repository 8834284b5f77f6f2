/*
 * Keeps two growable arrays of named handles, one for files and one for processes, through shared
 * helpers that append, search and remove. An entry goes in with its name retained and its handles
 * handed over; on the way out the handles are closed first, then Remove drops the name and closes
 * the gap, so an index holds only until the next removal. Process lookups reap first, which means
 * a mere find can shift entries. TQFileTablesFinalize empties both arrays before it frees them.
 */
#include "engine/runtime/file-tables.h"

#include "engine/runtime/file-handle.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/system-interface.h"
#include "foundation/memory.h"
#include "foundation/name.h"

TQFileTableEntry *g_open_files = nullptr;
TQFileTableEntry *g_processes = nullptr;
uint16_t g_process_count = 0;
TQProcessTablePlayerEndedCallback g_process_player_ended_callback = nullptr;

namespace
{

// Slots allocated for each table, as distinct from entries in use; Append and FreeTable change
// them together with the array pointer.
uindex_t s_open_file_capacity = 0;
uindex_t s_process_capacity = 0;

bool Append(TQFileTableEntry *&x_entries, uint16_t &x_count, uindex_t &x_capacity, const TQFileTableEntry &entry)
{
    // The count is 16-bit.
    if (x_count == UINT16_MAX)
        return false;
    if (x_count == x_capacity)
    {
        // Growth goes 0, 8, 16, 32 and so on. The new size lands in a local first, so a failed
        // resize returns with the recorded capacity unchanged.
        uindex_t t_capacity = x_capacity;
        if (!TQMemoryResizeZeroedArray(x_capacity == 0 ? 8 : x_capacity * 2, x_entries, t_capacity))
            return false;
        x_capacity = t_capacity;
    }
    x_entries[x_count] = entry;
    // The retain comes after the last point of failure, so a refused entry leaves the name's count
    // alone.
    TQValueRetain(entry.name);
    x_count += 1;
    return true;
}

void Remove(TQFileTableEntry *entries, uint16_t &x_count, uindex_t index)
{
    TQValueRelease(entries[index].name);
    TQValueRelease(entries[index].look_ahead);
    for (uindex_t i = index + 1; i < x_count; i++)
        entries[i - 1] = entries[i];
    x_count -= 1;
    // The shift leaves stale copies of the owned pointers in the vacated slot; clearing it keeps
    // one owner for each.
    entries[x_count] = TQFileTableEntry{};
}

void CloseProcessHandles(TQFileTableEntry &entry)
{
    if (entry.input != nullptr)
        entry.input->close();
    if (entry.output != nullptr && entry.output != entry.input)
        entry.output->close();
    entry.input = nullptr;
    entry.output = nullptr;
}

void FreeTable(TQFileTableEntry *&x_entries, uindex_t &x_capacity)
{
    TQMemoryFreeArray(x_entries);
    x_entries = nullptr;
    x_capacity = 0;
}

}  // namespace

bool TQFileTableFind(const TQFileTableEntry *entries, uindex_t count, TQNameRef name, uindex_t &r_index)
{
    for (uindex_t i = count; i > 0; i--)
        if (TQNameIsEqualTo(entries[i - 1].name, name, kTQStringCompareExact))
        {
            r_index = i - 1;
            return true;
        }
    return false;
}

bool TQOpenFileTableAdd(TQNameRef name, uint32_t mode, uint32_t option, TQFileHandle *output, TQFileHandle *input)
{
    return Append(g_open_files, g_open_file_count, s_open_file_capacity,
                  TQFileTableEntry{name, mode, option, output, input, 0, 0, nullptr});
}

bool TQOpenFileTableFind(TQNameRef name, uindex_t &r_index)
{
    return TQFileTableFind(g_open_files, g_open_file_count, name, r_index);
}

bool TQOpenFileTableClose(TQNameRef name)
{
    uindex_t t_index;
    if (!TQOpenFileTableFind(name, t_index))
        return false;
    TQFileTableEntry &t_entry = g_open_files[t_index];
    // An update file holds one handle in both fields: close it once.
    if (t_entry.output != nullptr)
        t_entry.output->close();
    else if (t_entry.input != nullptr)
        t_entry.input->close();
    Remove(g_open_files, g_open_file_count, t_index);
    return true;
}

bool TQProcessTableAdd(TQNameRef name, uint32_t mode, uint32_t option, TQFileHandle *output, TQFileHandle *input, int32_t pid)
{
    return Append(g_processes, g_process_count, s_process_capacity,
                  TQFileTableEntry{name, mode, option, output, input, pid, 0, nullptr});
}

void TQProcessTableReap()
{
    if (g_system_interface != nullptr)
        g_system_interface->checkProcesses();

    uindex_t i = 0;
    while (i < g_process_count)
    {
        TQFileTableEntry &t_entry = g_processes[i];
        // Ended but with output still unread: it stays readable.
        if (t_entry.pid != 0 || (t_entry.input != nullptr && !t_entry.input->isAtEnd()))
        {
            i++;
            continue;
        }
        // The callback gets the entry's own name, so it must run before Remove releases it.
        if (t_entry.mode == kTQProcessModePlayer && g_process_player_ended_callback != nullptr)
            g_process_player_ended_callback(t_entry.name);
        CloseProcessHandles(t_entry);
        // The index stays put, because the next entry has just moved down into this slot.
        Remove(g_processes, g_process_count, i);
    }
}

bool TQProcessTableFind(TQNameRef name, uindex_t &r_index)
{
    TQProcessTableReap();
    return TQFileTableFind(g_processes, g_process_count, name, r_index);
}

void TQFileTablesFinalize()
{
    // Passing the last entry's name makes the backward search stop at that very entry, so files
    // close newest first.
    while (g_open_file_count > 0)
        if (!TQOpenFileTableClose(g_open_files[g_open_file_count - 1].name))
            break;
    // Children with pipes are ended, and every entry's handles closed.
    if (g_system_interface != nullptr)
        g_system_interface->killAll();
    while (g_process_count > 0)
    {
        CloseProcessHandles(g_processes[g_process_count - 1]);
        Remove(g_processes, g_process_count, g_process_count - 1);
    }
    FreeTable(g_open_files, s_open_file_capacity);
    FreeTable(g_processes, s_process_capacity);
}
