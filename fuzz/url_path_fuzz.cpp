// Reads outside text as a URL and as paths: the scheme test, the internet
// and absolute-path tests, both path splitters, dot-segment removal and the
// path join, each held to what it promises; with the selector's top bit set
// the text is also got and put as a URL container, so that the scheme
// dispatch runs. Local-file URLs are kept inside a folder of the target's
// own: their path becomes a leaf there, so no input reaches other files.
//
// The first byte selects: bit 0 reads the rest as UTF-8 (else native),
// bits 1-2 the answer of the "getURL"/"putURL" handler, bit 7 the dispatch.
#include "engine/runtime/globals.h"
#include "engine/runtime/local-urls.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/url-path-helpers.h"
#include "engine/script/exec-context.h"
#include "engine/script/outcome-seam.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "fuzz/fuzz-support.h"
#include "platform/linux/posix-system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace
{

using fuzz::Check;

std::vector<unichar_t> Units(TQStringRef string)
{
    std::vector<unichar_t> t_units(TQStringGetLength(string));
    for (uindex_t i = 0; i < t_units.size(); i++)
        t_units[i] = TQStringGetCharAtIndex(string, i);
    return t_units;
}

TQStringRef FromUnits(const std::vector<unichar_t> &units)
{
    TQStringRef t_string = nullptr;
    Check(TQStringCreateWithChars(units.data(), uindex_t(units.size()), t_string), "string not made");
    return t_string;
}

bool StartsWith(const std::vector<unichar_t> &units, const std::vector<unichar_t> &prefix)
{
    return prefix.size() <= units.size() && std::equal(prefix.begin(), prefix.end(), units.begin());
}

bool EndsWith(const std::vector<unichar_t> &units, const std::vector<unichar_t> &suffix)
{
    return suffix.size() <= units.size() && std::equal(suffix.begin(), suffix.end(), units.end() - suffix.size());
}

bool Contains(const std::vector<unichar_t> &units, const char *text, size_t from)
{
    size_t t_count = strlen(text);
    for (size_t i = from; i + t_count <= units.size(); i++)
    {
        size_t j = 0;
        while (j < t_count && units[i + j] == unichar_t(uint8_t(text[j])))
            j++;
        if (j == t_count)
            return true;
    }
    return false;
}

bool IsAsciiLetter(unichar_t unit)
{
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z');
}

// The scheme test as written down: letters, digits, "+", "-" and "." after a
// first letter, then ":" after at least two characters with at least one
// after it (a bare word is no URL).
bool ModelHasScheme(const std::vector<unichar_t> &units)
{
    if (units.empty() || !IsAsciiLetter(units[0]))
        return false;
    size_t i = 1;
    while (i < units.size() && (IsAsciiLetter(units[i]) || (units[i] >= '0' && units[i] <= '9') || units[i] == '+' ||
                                units[i] == '-' || units[i] == '.'))
        i++;
    if (i == units.size())
        return true;
    return units[i] == ':' && i >= 2 && i + 1 < units.size();
}

// Simple case folding as far as it reaches ASCII letters: besides A-Z, the
// long s folds to "s" and the Kelvin sign to "k".
unichar_t FoldToAscii(unichar_t unit)
{
    if (unit >= 'A' && unit <= 'Z')
        return unichar_t(unit + 32);
    if (unit == 0x017F)
        return 's';
    if (unit == 0x212A)
        return 'k';
    return unit;
}

bool BeginsCaseless(const std::vector<unichar_t> &units, const char *prefix)
{
    size_t t_count = strlen(prefix);
    if (units.size() < t_count)
        return false;
    for (size_t i = 0; i < t_count; i++)
        if (FoldToAscii(units[i]) != unichar_t(prefix[i]))
            return false;
    return true;
}

void CheckSplit(const std::vector<unichar_t> &units, TQStringRef path, bool windows)
{
    TQStringRef t_folder = nullptr, t_leaf = nullptr;
    bool t_split = windows ? TQPathSplitWindows(path, &t_folder, &t_leaf) : TQPathSplit(path, &t_folder, &t_leaf);
    Check(t_split, "path not split");
    std::vector<unichar_t> t_folder_units = Units(t_folder), t_leaf_units = Units(t_leaf);
    Check(StartsWith(units, t_folder_units), "folder is not the start of the path");
    Check(EndsWith(units, t_leaf_units), "leaf is not the end of the path");
    Check(t_folder_units.size() + t_leaf_units.size() <= units.size(), "folder and leaf overlap");
    if (!windows)
        for (unichar_t t_unit : t_leaf_units)
            Check(t_unit != '/', "leaf holds a slash");
    // Either part alone is the same as both together.
    TQStringRef t_leaf_only = nullptr;
    t_split = windows ? TQPathSplitWindows(path, nullptr, &t_leaf_only) : TQPathSplit(path, nullptr, &t_leaf_only);
    Check(t_split && fuzz::SameText(t_leaf_only, t_leaf), "leaf differs when asked alone");
    TQValueRelease(t_leaf_only);
    TQValueRelease(t_leaf);
    TQValueRelease(t_folder);
}

void CheckDotSegments(const std::vector<unichar_t> &units, TQStringRef path)
{
    TQStringRef t_resolved = nullptr;
    Check(TQPathResolveDotSegments(path, t_resolved), "dot segments not resolved");
    std::vector<unichar_t> t_result = Units(t_resolved);
    Check(t_result.size() <= units.size(), "resolving lengthened the path");
    // No rule applies any more.
    Check(!Contains(t_result, "/./", 0), "a \"/./\" is left");
    Check(!Contains(t_result, "//", 1), "a doubled slash is left");
    Check(!StartsWith(t_result, {'/', '.', '.', '/'}), "a leading \"/../\" is left");
    TQStringRef t_again = nullptr;
    Check(TQPathResolveDotSegments(t_resolved, t_again), "resolved path not resolved again");
    Check(fuzz::SameText(t_again, t_resolved), "resolving twice changed the path");
    TQValueRelease(t_again);
    TQValueRelease(t_resolved);
}

// The join as written down, over units.
std::vector<unichar_t> ModelAppend(const std::vector<unichar_t> &folder, const std::vector<unichar_t> &relative)
{
    if (relative.empty())
        return folder;
    if (folder.empty())
        return relative;
    size_t t_slashes = 0;
    while (t_slashes < relative.size() && relative[t_slashes] == '/')
        t_slashes++;
    std::vector<unichar_t> t_path = folder;
    bool t_root = folder.back() == '/' || (folder.size() == 2 && folder[1] == ':');
    if (t_root)
        t_path.insert(t_path.end(), relative.begin() + t_slashes, relative.end());
    else if (t_slashes == 0)
    {
        t_path.push_back('/');
        t_path.insert(t_path.end(), relative.begin(), relative.end());
    }
    else
        t_path.insert(t_path.end(), relative.begin() + (t_slashes - 1), relative.end());
    return t_path;
}

void CheckAppend(const std::vector<unichar_t> &units)
{
    // Folder and relative path are the halves around the first line feed.
    size_t t_split = 0;
    while (t_split < units.size() && units[t_split] != '\n')
        t_split++;
    std::vector<unichar_t> t_folder(units.begin(), units.begin() + t_split);
    std::vector<unichar_t> t_relative(units.begin() + (t_split < units.size() ? t_split + 1 : t_split), units.end());
    TQStringRef t_folder_string = FromUnits(t_folder), t_relative_string = FromUnits(t_relative);
    TQStringRef t_joined = nullptr;
    Check(TQPathAppend(t_folder_string, t_relative_string, t_joined), "paths not joined");
    Check(Units(t_joined) == ModelAppend(t_folder, t_relative), "join differs from its rule");
    TQValueRelease(t_joined);
    TQValueRelease(t_relative_string);
    TQValueRelease(t_folder_string);
}

// ---- URL containers ----

struct Dispatch
{
    TQPosixSystemInterface system;
    TQVariable *result = nullptr;
    TQVariable *urlresult = nullptr;
    std::string folder;
    TQMessageStatus answer = kTQMessageStatusHandled;
    uint32_t sent = 0;
    TQNameRef last_message = nullptr;
    bool locked_while_sent = false;
};

Dispatch *s_dispatch = nullptr;

TQMessageStatus RecordSend(TQObjectHandle *, TQNameRef message, TQParameter *)
{
    s_dispatch->sent++;
    s_dispatch->last_message = message;
    s_dispatch->locked_while_sent = g_lockmessages;
    if (message == kTQGetURLName && s_dispatch->answer == kTQMessageStatusHandled)
        Check(s_dispatch->urlresult->setCString("fetched"), "url result not set");
    return s_dispatch->answer;
}

void RemoveFolder()
{
    if (s_dispatch == nullptr)
        return;
    std::string t_command = "rm -rf '" + s_dispatch->folder + "'";
    if (system(t_command.c_str()) != 0)
        fprintf(stderr, "url_path_fuzz: %s not removed\n", s_dispatch->folder.c_str());
}

// Whatever a put left in the folder.
void EmptyFolder()
{
    DIR *t_folder = opendir(s_dispatch->folder.c_str());
    if (t_folder == nullptr)
        return;
    while (struct dirent *t_entry = readdir(t_folder))
        if (strcmp(t_entry->d_name, ".") != 0 && strcmp(t_entry->d_name, "..") != 0)
            unlinkat(dirfd(t_folder), t_entry->d_name, 0);
    closedir(t_folder);
}

bool StartDispatch()
{
    static Dispatch s_state;
    s_dispatch = &s_state;
    s_state.folder = fuzz::MakeTempFolder("url-fuzz");
    if (s_state.folder.empty())
        return false;
    atexit(RemoveFolder);

    g_system_interface = &s_state.system;
    g_secure_mode_mask = 0;
    if (!TQPredefinedNamesCreate() || !TQVariableCreate(TQNAME("TQresult"), s_state.result) ||
        !TQVariableCreate(TQNAME("TQurlresult"), s_state.urlresult))
        return false;
    TQresult = s_state.result;
    g_urlresult_variable = s_state.urlresult;
    TQScriptInstallOutcomeSeam();
    TQEngineObjectSeam t_seam = TQEngineGetObjectSeam();
    t_seam.send = RecordSend;
    TQEngineSetObjectSeam(&t_seam);
    return true;
}

// The URL with a local-file path moved into the target's folder: the path
// loses its slashes and becomes the end of a leaf there.
std::vector<unichar_t> Confined(const std::vector<unichar_t> &url, size_t prefix_length)
{
    std::vector<unichar_t> t_url(url.begin(), url.begin() + prefix_length);
    t_url.insert(t_url.end(), s_dispatch->folder.begin(), s_dispatch->folder.end());
    t_url.push_back('/');
    t_url.push_back('f');
    for (size_t i = prefix_length; i < url.size() && t_url.size() < 200; i++)
        if (url[i] != '/' && url[i] != 0)
            t_url.push_back(url[i]);
    return t_url;
}

void CheckDispatch(std::vector<unichar_t> url, uint8_t selector)
{
    static const TQMessageStatus kAnswers[] = {kTQMessageStatusHandled, kTQMessageStatusPassed,
                                               kTQMessageStatusNotHandled, kTQMessageStatusError};
    s_dispatch->answer = kAnswers[(selector >> 1) & 3];
    s_dispatch->sent = 0;
    s_dispatch->result->clear();
    s_dispatch->urlresult->clear();

    size_t t_prefix = 0;
    if (BeginsCaseless(url, "file:"))
        t_prefix = 5;
    else if (BeginsCaseless(url, "binfile:") || BeginsCaseless(url, "resfile:"))
        t_prefix = 8;
    // A bare prefix is no local URL to get (and would put to the empty path).
    if (t_prefix != 0 && t_prefix == url.size())
    {
        TQStringRef t_bare = FromUnits(url);
        TQExecContext t_ctxt;
        TQValueRef t_value = nullptr;
        if (!TQUrlGet(t_ctxt.object, t_bare, t_value))
            t_ctxt.status = kTQExecStatusError;
        Check(t_value != nullptr && s_dispatch->sent == 0 && s_dispatch->result->getValue() != nullptr,
              "a bare local prefix was not refused");
        TQValueRelease(t_value);
        TQValueRelease(t_bare);
        s_dispatch->result->clear();
        return;
    }
    bool t_local = t_prefix != 0;
    if (t_local)
        url = Confined(url, t_prefix);
    bool t_scheme = ModelHasScheme(url);
    TQStringRef t_url = FromUnits(url);

    TQExecContext t_ctxt;
    bool t_lock = (selector & 0x10) != 0;
    g_lockmessages = t_lock;
    TQDataRef t_data = nullptr;
    Check(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>("one\r\ntwo"), 8, t_data), "data not made");
    if (!TQUrlPut(t_ctxt.object, t_ctxt.number_format, t_url, t_data))
        t_ctxt.status = kTQExecStatusError;
    Check(g_lockmessages == t_lock, "lockmessages not restored after a put");
    if (t_local)
    {
        Check(s_dispatch->sent == 0, "a local URL was sent to a handler");
        // Binary files come back as written.
        TQValueRef t_back = nullptr;
        if (!TQUrlGet(t_ctxt.object, t_url, t_back))
            t_ctxt.status = kTQExecStatusError;
        Check(t_back != nullptr, "get left no value");
        if (BeginsCaseless(url, "binfile:") && TQValueGetTypeCode(t_back) == kTQValueTypeCodeData)
            Check(TQDataGetLength(static_cast<TQDataRef>(t_back)) == 8 &&
                      memcmp(TQDataGetBytePtr(static_cast<TQDataRef>(t_back)), "one\r\ntwo", 8) == 0,
                  "binary file read back differently");
        TQValueRelease(t_back);
        EmptyFolder();
    }
    else
    {
        Check(s_dispatch->sent == (t_scheme ? 1u : 0u), "putURL sent when it should not be, or not sent");
        Check(s_dispatch->sent == 0 || (s_dispatch->last_message == kTQPutURLName && !s_dispatch->locked_while_sent),
              "putURL sent wrongly");
        Check(t_ctxt.status == (t_scheme && s_dispatch->answer == kTQMessageStatusError ? kTQExecStatusError
                                                                                          : kTQExecStatusNormal),
              "put status wrong");

        s_dispatch->sent = 0;
        t_ctxt.status = kTQExecStatusNormal;
        TQValueRef t_value = nullptr;
        if (!TQUrlGet(t_ctxt.object, t_url, t_value))
            t_ctxt.status = kTQExecStatusError;
        Check(t_value != nullptr, "get left no value");
        Check(g_lockmessages == t_lock, "lockmessages not restored after a get");
        Check(s_dispatch->sent == (t_scheme ? 1u : 0u), "getURL sent when it should not be, or not sent");
        Check(s_dispatch->sent == 0 || (s_dispatch->last_message == kTQGetURLName && !s_dispatch->locked_while_sent),
              "getURL sent wrongly");
        if (!t_scheme)
            Check(s_dispatch->result->getValue() != nullptr, "an invalid URL was not reported");
        TQValueRelease(t_value);
    }
    g_lockmessages = false;
    TQValueRelease(t_data);
    TQValueRelease(t_url);
    // What the results hold into the next input would count as its leak.
    s_dispatch->result->clear();
    s_dispatch->urlresult->clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("url_path_fuzz", size, 4096) || size < 1)
        return 0;
    static const bool s_ready = StartDispatch();
    Check(s_ready, "dispatch not set up");

    uint8_t t_selector = data[0];
    TQStringRef t_text = nullptr;
    if ((t_selector & 1) != 0)
        Check(TQStringCreateWithBytes(data + 1, uindex_t(size - 1), kTQStringEncodingUTF8, false, t_text),
              "UTF-8 text not made");
    else
        t_text = fuzz::NativeText(data + 1, size - 1);
    std::vector<unichar_t> t_units = Units(t_text);

    Check(TQUrlHasScheme(t_text) == ModelHasScheme(t_units), "scheme test differs from its rule");
    Check(TQUrlIsInternet(t_text) ==
              (BeginsCaseless(t_units, "http://") || BeginsCaseless(t_units, "https://") ||
               BeginsCaseless(t_units, "ftp://")),
          "internet test differs from its rule");
    Check(TQPathIsAbsolute(t_text) ==
              (!t_units.empty() && (t_units[0] == '/' || (t_units.size() >= 2 && t_units[1] == ':'))),
          "absolute-path test differs from its rule");
    CheckSplit(t_units, t_text, false);
    CheckSplit(t_units, t_text, true);
    CheckDotSegments(t_units, t_text);
    CheckAppend(t_units);
    if ((t_selector & 0x80) != 0)
        CheckDispatch(t_units, t_selector);

    TQValueRelease(t_text);
    return fuzz::Finish();
}
