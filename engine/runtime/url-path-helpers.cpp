/*
 * Tests names by their leading characters and joins a folder to a relative path. The tests read
 * just the text, so a name need not exist to pass. The join builds its result in a mutable copy of
 * the folder, or copies the other input when one is empty.
 */
#include "engine/runtime/url-path-helpers.h"

#include "foundation/string.h"

bool TQUrlIsInternet(TQStringRef string)
{
    return TQStringBeginsWithCString(string, "http://", kTQStringCompareCaseless) ||
           TQStringBeginsWithCString(string, "https://", kTQStringCompareCaseless) ||
           TQStringBeginsWithCString(string, "ftp://", kTQStringCompareCaseless);
}

bool TQPathIsAbsolute(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    if (t_length == 0)
        return false;
    // The length test keeps index 1 from being read in a one-character string: "c" fails and "c:"
    // passes.
    return TQStringGetCharAtIndex(string, 0) == '/' || (t_length >= 2 && TQStringGetCharAtIndex(string, 1) == ':');
}

bool TQPathAppend(TQStringRef folder, TQStringRef relative, TQStringRef &r_path)
{
    if (TQStringIsEmpty(relative))
        return TQStringCopy(folder, r_path);
    if (TQStringIsEmpty(folder))
        return TQStringCopy(relative, r_path);

    uindex_t t_relative_length = TQStringGetLength(relative);
    uindex_t t_slashes = 0;
    // Leading slashes are counted so that a run of them collapses to one separator: "/x" and "//a"
    // give a count of 2, the append starts at index 1, and the result is "/x/a".
    while (t_slashes < t_relative_length && TQStringGetCharAtIndex(relative, t_slashes) == '/')
        t_slashes++;

    uindex_t t_folder_length = TQStringGetLength(folder);
    bool t_ends_with_slash = TQStringGetCharAtIndex(folder, t_folder_length - 1) == '/';
    bool t_bare_drive = t_folder_length == 2 && TQStringGetCharAtIndex(folder, 1) == ':';

    TQStringRef t_path;
    if (!TQStringMutableCopy(folder, t_path))
        return false;
    bool t_success;
    if (t_ends_with_slash || t_bare_drive)
        t_success = TQStringAppendSubstring(t_path, relative, TQRangeMake(t_slashes, t_relative_length - t_slashes));
    else if (t_slashes == 0)
        t_success = TQStringAppendChar(t_path, '/') && TQStringAppend(t_path, relative);
    else
        t_success = TQStringAppendSubstring(t_path, relative,
                                            TQRangeMake(t_slashes - 1, t_relative_length - t_slashes + 1));
    // The copy consumes the string only when it succeeds.
    if (t_success && TQStringCopyAndRelease(t_path, r_path))
        return true;
    TQValueRelease(t_path);
    return false;
}
