/*
 * Translates path text between script form and Windows form and answers questions about its shape,
 * without a disk access. Script paths pass through Swapped and gain or lose the long-path
 * prefixes; the resolving, device and search helpers work on the text as given and share the
 * caseless prefix test.
 */
#include "platform/windows/win32-paths.h"

namespace
{

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool StartsCaseless(const std::u16string &text, const char16_t *prefix)
{
    size_t i = 0;
    for (; prefix[i] != 0; i++)
        if (i >= text.size() || Lower(text[i]) != Lower(prefix[i]))
            return false;
    return true;
}

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// Its own inverse: swapping twice gives the first text back, so both directions of translation use
// it.
std::u16string Swapped(std::u16string path)
{
    for (char16_t &c : path)
        if (c == u'/')
            c = u'\\';
        else if (c == u'\\')
            c = u'/';
    return path;
}

}  // namespace

std::u16string TQWin32ScriptPathToNative(const std::u16string &path)
{
    std::u16string t_native = Swapped(path);
    if (t_native.size() <= 258)
        return t_native;
    if (t_native.compare(0, 2, u"\\\\") != 0)
        return u"\\\\?\\" + t_native;
    // "\\server\x" becomes "\\?\UNC\server\x"; a third character of "?" or "." marks a path that
    // already has a prefix and stays as it is.
    if (t_native.size() > 2 && t_native[2] != u'?' && t_native[2] != u'.')
        return u"\\\\?\\UNC\\" + t_native.substr(2);
    return t_native;
}

std::u16string TQWin32NativePathToScript(const std::u16string &native)
{
    std::u16string t_path = native;
    // The share prefix must be tested first, since it also begins with "\\?\". Its eight
    // characters give way to the two that open a share.
    if (StartsCaseless(t_path, u"\\\\?\\UNC\\"))
        t_path = u"\\\\" + t_path.substr(8);
    else if (StartsCaseless(t_path, u"\\\\?\\"))
        t_path = t_path.substr(4);
    return Swapped(t_path);
}

bool TQWin32IsDeviceName(const std::u16string &path)
{
    if (path.size() <= 3 || path.back() != u':')
        return false;
    std::u16string t_name = path.substr(0, path.size() - 1);
    if (StartsCaseless(t_name, u"COM") || StartsCaseless(t_name, u"LPT"))
    {
        // "COM:" has no port digits and names no device.
        if (t_name.size() == 3)
            return false;
        for (size_t i = 3; i < t_name.size(); i++)
            if (t_name[i] < u'0' || t_name[i] > u'9')
                return false;
        return true;
    }
    if (t_name.size() != 3)
        return false;
    return StartsCaseless(t_name, u"CON") || StartsCaseless(t_name, u"PRN") || StartsCaseless(t_name, u"AUX") ||
           StartsCaseless(t_name, u"NUL");
}

std::u16string TQWin32ResolveDrivePathText(const std::u16string &path, const std::u16string &current_folder)
{
    if (path.empty())
        return current_folder;
    char16_t c = path[0];
    char16_t d = path.size() > 1 ? path[1] : 0;
    // Two equal separators at the start mean a share, so only a single one counts as a path from
    // the root.
    if (!IsSeparator(c) || c == d)
    {
        bool t_letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if ((t_letter && d == u':') || IsSeparator(c) || TQWin32IsDeviceName(path))
            return path;
        return current_folder + u"\\" + path;
    }
    // "\x" with the current folder "C:\work" gives "C:\x".
    std::u16string t_drive = current_folder.empty() ? std::u16string() : current_folder.substr(0, 1);
    return t_drive + u":" + path;
}

std::u16string TQWin32SerialDevicePath(const std::u16string &path)
{
    if (StartsCaseless(path, u"COM") && !path.empty() && path.back() == u':')
        return u"\\\\.\\" + path.substr(0, path.size() - 1);
    return path;
}

bool TQWin32PathIsDevice(const std::u16string &path)
{
    // On a path shorter than four characters compare uses what is there and finds a difference.
    return path.compare(0, 4, u"\\\\.\\") == 0;
}

bool TQWin32PathIsSerialPort(const std::u16string &path)
{
    return TQWin32PathIsDevice(path) && StartsCaseless(path, u"\\\\.\\COM");
}

std::u16string TQWin32ExistencePath(const std::u16string &path)
{
    if (path.empty() || !IsSeparator(path.back()))
        return path;
    if (path.size() == 3 && path[1] == u':')
        return path;
    return path.substr(0, path.size() - 1);
}

std::u16string TQWin32FolderSearchPattern(const std::u16string &folder)
{
    if (!folder.empty() && folder.back() == u'\\')
        return folder + u"*";
    return folder + u"\\*";
}
