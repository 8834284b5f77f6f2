#include "engine/runtime/local-urls.h"

#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-outcome.h"
#include "engine/runtime/script-state.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"

#include <cstring>

namespace
{

bool IsAsciiLetter(unichar_t unit)
{
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z');
}

bool IsSchemeChar(unichar_t unit)
{
    return IsAsciiLetter(unit) || (unit >= '0' && unit <= '9') || unit == '+' || unit == '-' || unit == '.';
}

// The text after a prefix the caller has already matched.
bool CopyAfter(TQStringRef string, uindex_t prefix_length, TQStringRef &r_rest)
{
    uindex_t t_length = TQStringGetLength(string);
    return TQStringCopySubstring(string, TQRangeMake(prefix_length, t_length - prefix_length), r_rest);
}

bool BeginsWith(TQStringRef string, const char *prefix)
{
    return TQStringBeginsWithCString(string, prefix, kTQStringCompareCaseless);
}

void PutInvalidUrl(TQStringRef url)
{
    TQValueHolder<TQStringObj> t_message;
    if (TQStringFormat(t_message.Ref(), "invalid URL: %@", url))
        (void)TQScriptGetOutcomeSeam().set_result_value(t_message.Get());  // best effort: only a message
}

// Sends the message with lockmessages lifted for its duration: fetching a URL
// is the point of the call, not a side effect a locked script wants silenced.
TQMessageStatus SendUnlocked(TQObjectHandle *owner, TQNameRef message, TQParameter *parameters)
{
    bool t_saved = g_lockmessages;
    g_lockmessages = false;
    TQMessageStatus t_status = TQEngineGetObjectSeam().send(owner, message, parameters);
    g_lockmessages = t_saved;
    return t_status;
}

// Splits at the last "/" keeping at least smallest_folder characters of
// folder (the part a platform treats as a root).
bool SplitWithRoot(TQStringRef path, uindex_t smallest_folder, TQStringRef *r_folder, TQStringRef *r_leaf)
{
    uindex_t t_length = TQStringGetLength(path);
    uindex_t t_slash;
    bool t_has_slash = TQStringLastIndexOfChar(path, '/', t_length, kTQStringCompareExact, t_slash);

    uindex_t t_folder_length, t_leaf_start;
    if (t_has_slash && t_slash >= smallest_folder)
    {
        uindex_t t_floor = smallest_folder > 0 ? smallest_folder : 1;
        t_folder_length = t_slash;
        while (t_folder_length > t_floor && TQStringGetCharAtIndex(path, t_folder_length - 1) == '/')
            t_folder_length--;
        if (t_folder_length < t_floor)
            t_folder_length = t_floor;
        t_leaf_start = t_slash + 1;
    }
    else
    {
        t_folder_length = smallest_folder;
        t_leaf_start = smallest_folder;
    }

    TQStringRef t_folder = nullptr;
    if (r_folder != nullptr && !TQStringCopySubstring(path, TQRangeMake(0, t_folder_length), t_folder))
        return false;
    if (r_leaf != nullptr && !TQStringCopySubstring(path, TQRangeMake(t_leaf_start, t_length - t_leaf_start), *r_leaf))
    {
        TQValueRelease(t_folder);
        return false;
    }
    if (r_folder != nullptr)
        *r_folder = t_folder;
    return true;
}

bool Matches(const unichar_t *chars, uindex_t length, uindex_t at, const char *text)
{
    uindex_t t_count = uindex_t(strlen(text));
    if (length - at < t_count)
        return false;
    for (uindex_t i = 0; i < t_count; i++)
        if (chars[at + i] != unichar_t(text[i]))
            return false;
    return true;
}

}  // namespace

bool TQUrlHasScheme(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    if (t_length == 0 || !IsAsciiLetter(TQStringGetCharAtIndex(string, 0)))
        return false;
    uindex_t i = 1;
    while (i < t_length && IsSchemeChar(TQStringGetCharAtIndex(string, i)))
        i++;
    // Text made only of scheme characters counts as a URL ("abc.def"): a
    // handler of the message decides what it names.
    if (i == t_length)
        return true;
    return TQStringGetCharAtIndex(string, i) == ':' && i >= 2 && i + 1 < t_length;
}

bool TQUrlGet(TQObjectHandle *owner, TQStringRef url, TQValueRef &r_value)
{
    r_value = nullptr;
    bool t_success = true;
    uindex_t t_length = TQStringGetLength(url);
    TQValueHolder<TQStringObj> t_path;

    if (t_length > 5 && BeginsWith(url, "file:"))
    {
        TQStringRef t_text;
        if (CopyAfter(url, 5, t_path.Ref()) && TQFileLoadText(t_path.Get(), t_text))
            r_value = t_text;
    }
    else if (t_length > 8 && BeginsWith(url, "binfile:"))
    {
        TQDataRef t_data;
        if (CopyAfter(url, 8, t_path.Ref()) && TQFileLoadBinary(t_path.Get(), t_data))
            r_value = t_data;
    }
    else if (t_length > 8 && BeginsWith(url, "resfile:"))
    {
        TQDataRef t_data;
        if (CopyAfter(url, 8, t_path.Ref()) && TQSystemLoadResourceFork(t_path.Get(), t_data))
            r_value = t_data;
    }
    else if (TQUrlHasScheme(url))
    {
        TQParameter *t_parameter;
        if (TQParameterCreate(url, t_parameter))
        {
            TQMessageStatus t_status = SendUnlocked(owner, kTQGetURLName, t_parameter);
            TQParameterFreeChain(t_parameter);
            if (t_status == kTQMessageStatusError)
                t_success = false;
            else if (t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled)
                TQSystemFetchUrl(owner, url);
        }
        else
            t_success = false;
        TQValueRef t_fetched;
        if (TQScriptGetOutcomeSeam().copy_url_result(t_fetched))
            r_value = t_fetched;
    }
    else
        PutInvalidUrl(url);

    if (r_value == nullptr)
        r_value = TQValueRetain(kTQEmptyString);
    return t_success;
}

bool TQUrlPut(TQObjectHandle *owner, const TQNumberFormat &number_format, TQStringRef url, TQValueRef data)
{
    const TQScriptOutcomeSeam &t_outcome = TQScriptGetOutcomeSeam();
    TQValueHolder<TQStringObj> t_path;
    if (BeginsWith(url, "file:"))
    {
        TQValueHolder<TQStringObj> t_text;
        if (!t_outcome.convert_to_text(data, number_format, t_text.Ref()))
            return false;
        // A failure is told through the result.
        if (CopyAfter(url, 5, t_path.Ref()))
            (void)TQFileSaveText(t_path.Get(), t_text.Get());
    }
    else if (BeginsWith(url, "binfile:") || BeginsWith(url, "resfile:"))
    {
        bool t_resource = BeginsWith(url, "resfile:");
        TQValueHolder<TQDataObj> t_bytes;
        if (!t_outcome.convert_to_data(data, number_format, t_bytes.Ref()))
            return false;
        if (!CopyAfter(url, 8, t_path.Ref()))
            return true;
        // A failure is told through the result.
        if (t_resource)
            (void)TQSystemSaveResourceFork(t_path.Get(), t_bytes.Get());
        else
            (void)TQFileSaveBinary(t_path.Get(), t_bytes.Get());
    }
    else if (TQUrlHasScheme(url))
    {
        TQParameter *t_data_parameter = nullptr;
        TQParameter *t_url_parameter = nullptr;
        if (!TQParameterCreate(data, t_data_parameter) || !TQParameterCreate(url, t_url_parameter))
        {
            TQParameterFreeChain(t_data_parameter);
            return false;
        }
        t_data_parameter->next = t_url_parameter;
        TQMessageStatus t_status = SendUnlocked(owner, kTQPutURLName, t_data_parameter);
        TQParameterFreeChain(t_data_parameter);
        if (t_status == kTQMessageStatusError)
            return false;
        if (t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled)
        {
            TQValueHolder<TQDataObj> t_bytes;
            if (!t_outcome.convert_to_data(data, number_format, t_bytes.Ref()))
                return false;
            TQSystemUploadUrl(owner, t_bytes.Get(), url);
        }
    }
    else
        PutInvalidUrl(url);
    return true;
}

bool TQPathSplit(TQStringRef path, TQStringRef *r_folder, TQStringRef *r_leaf)
{
    return SplitWithRoot(path, 0, r_folder, r_leaf);
}

bool TQPathSplitWindows(TQStringRef path, TQStringRef *r_folder, TQStringRef *r_leaf)
{
    uindex_t t_length = TQStringGetLength(path);
    uindex_t t_root = 0;
    if (t_length >= 2 && TQStringGetCharAtIndex(path, 1) == ':')
        t_root = t_length >= 3 && TQStringGetCharAtIndex(path, 2) == '/' ? 3 : 2;
    else if (TQStringBeginsWithCString(path, "//", kTQStringCompareExact))
    {
        // "//server/share": the share runs to the next "/" or the end.
        uindex_t t_server_end, t_share_end;
        if (!TQStringFirstIndexOfChar(path, '/', 2, kTQStringCompareExact, t_server_end))
            t_root = t_length;
        else if (!TQStringFirstIndexOfChar(path, '/', t_server_end + 1, kTQStringCompareExact, t_share_end))
            t_root = t_length;
        else
            t_root = t_share_end;
    }
    return SplitWithRoot(path, t_root, r_folder, r_leaf);
}

bool TQPathResolveDotSegments(TQStringRef path, TQStringRef &r_path)
{
    uindex_t t_length = TQStringGetLength(path);
    unichar_t *t_chars;
    if (!TQMemoryAllocate((size_t(t_length) + 1) * sizeof(unichar_t), t_chars))
        return false;
    TQStringGetChars(path, TQRangeMake(0, t_length), t_chars);

    // Each rewrite can only create a new match from the "/" before the place
    // it changed, so the scan steps back at most one component instead of
    // starting over: linear in the rewrites rather than quadratic.
    uindex_t i = 0;
    while (i < t_length)
    {
        if (t_chars[i] != '/')
        {
            i++;
            continue;
        }
        if (Matches(t_chars, t_length, i, "/./"))
        {
            memmove(t_chars + i + 1, t_chars + i + 3, (t_length - i - 3) * sizeof(unichar_t));
            t_length -= 2;
            continue;
        }
        if (i != 0 && Matches(t_chars, t_length, i, "//"))
        {
            memmove(t_chars + i + 1, t_chars + i + 2, (t_length - i - 2) * sizeof(unichar_t));
            t_length -= 1;
            continue;
        }
        if (Matches(t_chars, t_length, i, "/../"))
        {
            if (i == 0)
            {
                memmove(t_chars + 1, t_chars + 4, (t_length - 4) * sizeof(unichar_t));
                t_length -= 3;
                continue;
            }
            uindex_t t_start = i;
            while (t_start > 0 && t_chars[t_start - 1] != '/')
                t_start--;
            bool t_is_parent = i - t_start == 2 && t_chars[t_start] == '.' && t_chars[t_start + 1] == '.';
            if (t_start != i && !t_is_parent)
            {
                memmove(t_chars + t_start, t_chars + i + 4, (t_length - i - 4) * sizeof(unichar_t));
                t_length -= i + 4 - t_start;
                i = t_start > 0 ? t_start - 1 : 0;
                continue;
            }
        }
        i++;
    }

    bool t_success = TQStringCreateWithChars(t_chars, t_length, r_path);
    TQMemoryDeallocate(t_chars);
    return t_success;
}

bool TQStringURLEncode(TQStringRef string, bool utf8, TQStringRef &r_string)
{
    return TQFiltersUrlEncodeText(string, utf8, r_string);
}

bool TQStringURLDecode(TQStringRef string, bool utf8, TQStringRef &r_string)
{
    return TQFiltersUrlDecodeText(string, utf8, r_string);
}
