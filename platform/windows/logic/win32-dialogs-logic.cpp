#include "platform/windows/logic/win32-dialogs-logic.h"

namespace
{

// The pieces of the text between the separator, empty ones too.
std::vector<std::u16string> Split(const std::u16string &text, char16_t separator)
{
    std::vector<std::u16string> t_pieces;
    size_t t_start = 0;
    for (;;)
    {
        size_t t_end = text.find(separator, t_start);
        t_pieces.push_back(text.substr(t_start, t_end == std::u16string::npos ? std::u16string::npos : t_end - t_start));
        if (t_end == std::u16string::npos)
            return t_pieces;
        t_start = t_end + 1;
    }
}

}  // namespace

std::u16string TQWin32FilterFromString(const std::u16string &filter)
{
    if (filter.empty())
        return std::u16string(u"All Files (*.*)\0*.*\0", 20);
    std::u16string t_filter = filter;
    if (filter.find_first_of(u"\n,") == std::u16string::npos)
        t_filter = filter + char16_t(0) + filter;
    t_filter += char16_t(0);
    for (char16_t &c : t_filter)
        if (c == u'\n' || c == u',')
            c = 0;
    return t_filter;
}

std::u16string TQWin32FilterFromTypes(const std::vector<std::u16string> &types)
{
    std::u16string t_filter;
    bool t_any = false;
    for (const std::u16string &t_entry : types)
        for (const std::u16string &t_type : Split(t_entry, u'\n'))
        {
            if (t_type.empty())
                continue;
            std::vector<std::u16string> t_fields = Split(t_type, u'|');
            if (t_any)
                t_filter += char16_t(0);
            t_any = true;
            t_filter += t_fields[0];
            t_filter += char16_t(0);
            std::u16string t_patterns;
            if (t_fields.size() > 1 && !t_fields[1].empty())
                for (const std::u16string &t_extension : Split(t_fields[1], u','))
                {
                    if (!t_patterns.empty())
                        t_patterns += u';';
                    t_patterns += u"*." + t_extension;
                }
            t_filter += t_patterns.empty() ? u"*.*" : t_patterns;
        }
    if (!t_any)
        t_filter = std::u16string(u"All Files\0*.*", 13);
    t_filter += char16_t(0);
    return t_filter;
}

std::vector<std::pair<std::u16string, std::u16string>> TQWin32FilterPairs(const std::u16string &filter)
{
    std::vector<std::pair<std::u16string, std::u16string>> t_pairs;
    std::vector<std::u16string> t_strings = Split(filter, 0);
    // The last NUL ends the filter rather than starting a string.
    if (!t_strings.empty() && t_strings.back().empty())
        t_strings.pop_back();
    for (size_t i = 0; i < t_strings.size(); i += 2)
        t_pairs.emplace_back(t_strings[i], i + 1 < t_strings.size() ? t_strings[i + 1] : std::u16string());
    return t_pairs;
}

std::u16string TQWin32FilterDescription(const std::u16string &filter, uint32_t index)
{
    if (index == 0)
        return std::u16string();
    size_t t_at = 0;
    for (uint32_t n = 0; n < 2 * index - 2; n++)
    {
        t_at = filter.find(char16_t(0), t_at);
        if (t_at == std::u16string::npos)
            return std::u16string();
        t_at++;
    }
    size_t t_end = filter.find(char16_t(0), t_at);
    return filter.substr(t_at, t_end == std::u16string::npos ? std::u16string::npos : t_end - t_at);
}

std::u16string TQWin32DialogSlashes(std::u16string path)
{
    for (char16_t &c : path)
        if (c == u'\\')
            c = u'/';
    return path;
}

TQWin32DialogStart TQWin32DialogStartOf(const std::u16string &path, bool save,
                                        bool (*folder_exists)(const std::u16string &folder, void *context),
                                        void *context)
{
    TQWin32DialogStart t_start;
    if (path.empty())
        return t_start;
    if (folder_exists(path, context))
    {
        t_start.folder = path;
        return t_start;
    }
    size_t t_slash = path.rfind(u'/');
    if (t_slash == std::u16string::npos)
    {
        if (save)
            t_start.file_name = path;
        return t_start;
    }
    if (save && t_slash + 1 < path.size())
        t_start.file_name = path.substr(t_slash + 1);
    std::u16string t_folder = path.substr(0, t_slash);
    if (!t_folder.empty() && folder_exists(t_folder, context))
        t_start.folder = t_folder;
    return t_start;
}

std::u16string TQWin32JoinFolderAndFile(const std::u16string &folder, const std::u16string &file)
{
    bool t_drive = file.size() >= 2 && file[1] == u':';
    bool t_network = file.compare(0, 2, u"//") == 0;
    if (t_drive || t_network || folder.empty())
        return file;
    return folder.back() == u'/' ? folder + file : folder + u'/' + file;
}
