/*
 * Holds constant tables of clipboard type names and hands out one reference to them, valid for the
 * life of the program.
 */
#include "platform/linux/clipboard-types.h"

namespace
{

// Each row gives a main name, up to three aliases padded with null, and a function only where the
// aliases carry a different form of the data.
const TQClipboardTypeAliases kAliases[] = {
    {"text/rtf", {"application/rtf", "text/richtext", nullptr}, nullptr},
    {"UTF8_STRING", {"UTF-8", "text/plain;charset=utf-8", "text/plain;charset=UTF-8"}, nullptr},
    {"STRING", {"TEXT", "text/plain", nullptr}, nullptr},
    // File managers read copied files in forms of their own.
    {"text/uri-list", {"x-special/gnome-copied-files", "application/x-kde-cutselection", nullptr},
     TQGdkUriListToCopiedFiles},
};

// Filled by position: a null keeps the place of a kind without a name, so removing one would shift
// the names after it.
const TQClipboardTypeNames kNames = {
    {
        "UTF8_STRING", "text/plain;charset=utf-16", "STRING", nullptr, nullptr, "text/rtf", "text/html",
        "image/png", "image/gif", "image/jpeg", "image/tiff", nullptr, nullptr, nullptr, nullptr,
        "application/x-kwexland", "text/x-kwexland-styled", nullptr, "text/uri-list", nullptr, nullptr,
    },
    kAliases,
    sizeof kAliases / sizeof kAliases[0],
};

}  // namespace

const TQClipboardTypeNames &TQLinuxClipboardTypeNames()
{
    return kNames;
}
