// The common dialogs' text work, apart from the dialogs: the filter lists
// they are given (description and pattern strings, each ended by a NUL),
// where a dialog starts from an initial path, the name of the type chosen,
// the answer of the older dialogs from their folder and file text, and the
// colour chooser's channels. Paths here are in engine form (slashes).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The options the entry points take and add.
enum : uint32_t
{
    kTQWin32DialogSeveral = 0x02,
    kTQWin32DialogTypes = 0x04,
    kTQWin32DialogSave = 0x08,
    kTQWin32DialogFolder = 0x10,
};

// A filter string: descriptions and patterns alternate, separated by commas
// or line feeds; one with neither is both. Empty gives every file.
std::u16string TQWin32FilterFromString(const std::u16string &filter);
// File types "description|ext,ext", one a line; a type without extensions
// matches every file; no type at all gives every file.
std::u16string TQWin32FilterFromTypes(const std::vector<std::u16string> &types);
// The filter's strings in pairs; a last description alone has an empty
// pattern.
std::vector<std::pair<std::u16string, std::u16string>> TQWin32FilterPairs(const std::u16string &filter);
// The description of the 1-based filter index; empty beyond the filter.
std::u16string TQWin32FilterDescription(const std::u16string &filter, uint32_t index);

struct TQWin32DialogStart
{
    // Empty for none.
    std::u16string folder;
    std::u16string file_name;
};
// Backslashes become slashes.
std::u16string TQWin32DialogSlashes(std::u16string path);
// Where a file dialog opens for the absolute initial path: a folder that
// exists is the start; otherwise its folder when that exists and, for save
// dialogs, its last part as the file name.
TQWin32DialogStart TQWin32DialogStartOf(const std::u16string &path, bool save,
                                        bool (*folder_exists)(const std::u16string &folder, void *context),
                                        void *context);
// The chosen path of the older dialogs from the folder and file text they
// report: a drive-qualified or network file stands alone, anything else is
// joined to the folder.
std::u16string TQWin32JoinFolderAndFile(const std::u16string &folder, const std::u16string &file);

// A 16-bit engine channel as the dialog's 8-bit one, and back.
inline uint8_t TQWin32ChannelToDialog(uint16_t channel)
{
    return uint8_t(channel >> 8);
}
inline uint16_t TQWin32ChannelFromDialog(uint8_t channel)
{
    return uint16_t(channel * 257);
}
