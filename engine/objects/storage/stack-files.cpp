// Reading and saving stack files, script-only stacks, the search for a stack
// file by name, and the deployed start-up.
#include "engine/objects/storage/stack-files.h"

#include "engine/objects/card/card.h"
#include "engine/objects/image/image-cursors.h"

#include "engine/objects/hypercard/hypercard-import.h"
#include "engine/objects/messages/behaviors.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/storage/capsule.h"
#include "engine/objects/widget/widget.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/properlist.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/system-c-library.h"
#include "foundation/system.h"
#include "foundation/text-utilities.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Loads stacks from files, memory and capsules, writes them back, and starts a deployed program.
// loadStackFile finds a file and hands it to readStackFile, which tries the binary form, then
// script-only text, then an import or a command-line script. Binary and script-only results join
// the open stacks through addLoadedStack. Saving runs from TQStack::saveToFile through saveStack
// to one writer for text and one for binary records. The numeric statuses are 0 for success and 2
// for failure, often with a message in TQresult. g_behaviors_seen carries what the last read found
// to the code that adds the stack.
const uint8_t *g_project_section = nullptr;

namespace
{

// ---- results ----

void SetResult(const char *text)
{
    if (TQresult != nullptr)
        (void)TQresult->setCString(text);  // best effort: only a message
}

void ClearResult()
{
    if (TQresult != nullptr)
        TQresult->clear();
}

bool ResultIsEmpty()
{
    TQValueRef t_value = nullptr;
    // A result that is missing or cannot be copied counts as empty, so writeStackFile then tries
    // to put its own message there.
    if (TQresult == nullptr || !TQresult->copyValue(t_value))
        return true;
    bool t_empty = t_value == nullptr || TQValueIsEmpty(t_value);
    if (t_value != nullptr)
        TQValueRelease(t_value);
    return t_empty;
}

// Native text of a path for the C library; the caller frees it.
char *PathText(TQStringRef path)
{
    char *t_text = nullptr;
    // Null stands for a null path as well as a failed conversion. The text has to be freed with
    // TQMemoryDeallocate, not with free or delete.
    if (path == nullptr || !TQStringConvertToCString(path, t_text))
        return nullptr;
    return t_text;
}

// ---- files on disk ----

class StdioFileHandle : public TQFileHandle
{
public:
    // Takes over the open stream. The private destructor leaves close as the one way to end the
    // handle, so it cannot live on the stack or be deleted from outside.
    explicit StdioFileHandle(FILE *file) : m_file(file) {}
    void close() override
    {
        if (m_file != nullptr)
            fclose(m_file);
        m_file = nullptr;
        // The object ends here, so the caller must not touch its pointer after close.
        delete this;
    }
    // As feof works, this turns true only after a read has run into the end, not when the last
    // byte has been read.
    bool isAtEnd() override { return feof(m_file) != 0; }
    bool read(void *buffer, uindex_t count, uindex_t &r_read) override
    {
        // A short read returns false but still reports what arrived: asking for 16 bytes with 10
        // left gives 10 in r_read.
        r_read = fread(buffer, 1, count, m_file);
        return r_read == count;
    }
    bool write(const void *buffer, uindex_t count) override
    {
        return count == 0 || fwrite(buffer, 1, count, m_file) == count;
    }
    bool seek(int64_t offset, int32_t origin) override
    {
        // A positive origin counts from the start, zero from the current position and a negative
        // one from the end.
        int t_whence = origin > 0 ? SEEK_SET : origin == 0 ? SEEK_CUR : SEEK_END;
        return fseeko(m_file, off_t(offset), t_whence) == 0;
    }
    // Buffered bytes are flushed first, so that they cannot be written after the cut and lengthen
    // the file again. The cut is made at the current position.
    bool truncate() override { return fflush(m_file) == 0 && ftruncate(fileno(m_file), ftello(m_file)) == 0; }
    // A seek by zero moves nothing, but C asks for such a call between writing and reading on one
    // stream.
    bool sync() override { return fseeko(m_file, 0, SEEK_CUR) == 0; }
    bool flush() override { return fflush(m_file) == 0; }
    // Without the cast a byte of 0xFF could arrive as -1, which is EOF, and ungetc would push
    // nothing back.
    bool putBack(char byte) override { return ungetc(static_cast<unsigned char>(byte), m_file) != EOF; }
    uint64_t tell() override
    {
        off_t t_position = ftello(m_file);
        return t_position < 0 ? 0 : uint64_t(t_position);
    }
    void *getNativeHandle() override { return m_file; }
    uint64_t getSize() override
    {
        struct stat t_info;
        // The size comes from the file itself, so bytes still waiting in the stream's buffer are
        // not counted.
        if (fstat(fileno(m_file), &t_info) != 0)
            return 0;
        return uint64_t(t_info.st_size);
    }
    // The bytes live in a file, so there is no memory block to hand over.
    bool takeBuffer(void *&, uindex_t &) override { return false; }
    // Whether everything written reached the file.
    bool finish() { return fflush(m_file) == 0 && ferror(m_file) == 0; }

private:
    ~StdioFileHandle() override = default;
    FILE *m_file;
};

bool PathExists(const char *path, bool &r_folder, bool &r_owner_writable)
{
    struct stat t_info;
    // On false both results keep their old values, so callers set defaults before the call. A
    // symbolic link answers for the file it points to.
    if (stat(path, &t_info) != 0)
        return false;
    r_folder = S_ISDIR(t_info.st_mode);
    r_owner_writable = (t_info.st_mode & S_IWUSR) != 0;
    return true;
}

// Stack files are executable wherever they are readable.
mode_t StackFileMode()
{
    // The mask can only be read by replacing it, hence the second call that puts it back.
    mode_t t_mask = umask(0);
    umask(t_mask);
    mode_t t_mode = 0777 & ~t_mask;
    // Where the mask takes away reading, execution goes too. A mask of 026 first leaves 0751; the
    // last test then drops the final 1, because others may not read, and gives 0750.
    if ((t_mask & 0400) != 0)
        t_mode &= ~mode_t(0100);
    if ((t_mask & 040) != 0)
        t_mode &= ~mode_t(010);
    if ((t_mask & 04) != 0)
        t_mode &= ~mode_t(01);
    return t_mode;
}

// ---- the envelope ----

constexpr uint32_t kLegacyHeaderLength = 255;

const uint8_t *LegacyHeader()
{
    // Static storage starts as zeros, so the bytes from 130 to 254 stay zero and pad the text to
    // the fixed header length.
    static uint8_t s_header[kLegacyHeaderLength];
    static bool s_made = false;
    if (!s_made)
    {
        static const char s_text[] = "#!/bin/sh\n"
                                     "# Quintora 2.4 stack\n"
                                     "# The following is not ASCII text,\n"
                                     "# so now would be a good time to q out of more\f\n"
                                     "exec tq $0 \"$@\"\n";
        static_assert(sizeof(s_text) - 1 == 130, "the legacy header's text is 130 bytes");
        memcpy(s_header, s_text, 130);
        s_made = true;
    }
    return s_header;
}

int32_t DigitValue(uint8_t c)
{
    // Digits give 0 to 9, capitals 10 to 35 and small letters 36 to 61, so case counts: A is 10
    // but a is 36. Any other byte gives -1.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 36;
    return -1;
}

TQStack *FirstStack()
{
    return g_dispatch != nullptr ? g_dispatch->getStacks() : nullptr;
}

TQObject *DefaultOwner()
{
    TQStack *t_first = FirstStack();
    // The first open stack owns newly read ones; while none is open the dispatcher does. The casts
    // give both branches one common type.
    return t_first != nullptr ? static_cast<TQObject *>(t_first) : static_cast<TQObject *>(g_dispatch);
}

// A flipped id in a damaged file parts a control from the card entry that
// showed it: the control is on no card and the entry names nothing. The
// stack reads all the same, so each such loss is named; groups may rightly
// be on no card.
void NoteDroppedObjects(TQStack *stack, std::vector<std::string> &x_losses)
{
    char t_line[96];
    // Collects the controls that this stack's own cards show. The second loop looks its controls
    // up here, so the cards have to be walked first.
    std::vector<TQObject *> t_shown;
    TQObject *t_cards = stack->getCards();
    for (TQObject *t_card = t_cards; t_card != nullptr;)
    {
        TQObjectRef *t_first = static_cast<TQCard *>(t_card)->getObjects();
        // The lists are rings. Each loop turns the step back to the first element into null, which
        // ends it; an empty list starts with null and is skipped.
        for (TQObjectRef *t_entry = t_first; t_entry != nullptr;)
        {
            TQObject *t_control = t_entry->getObject();
            if (t_control != nullptr)
                t_shown.push_back(t_control);
            else
            {
                snprintf(t_line, sizeof t_line, "card id %u lists no object of id %u", unsigned(t_card->getId()),
                         unsigned(t_entry->getId()));
                x_losses.push_back(t_line);
            }
            t_entry = t_entry->nextRef() != t_first ? t_entry->nextRef() : nullptr;
        }
        t_card = t_card->next() != t_cards ? static_cast<TQObject *>(t_card->next()) : nullptr;
    }
    TQObject *t_controls = stack->getControls();
    for (TQObject *t_control = t_controls; t_control != nullptr;)
    {
        if (t_control->getType() != kTQObjectTypeGroup &&
            std::find(t_shown.begin(), t_shown.end(), t_control) == t_shown.end())
        {
            snprintf(t_line, sizeof t_line, "%s id %u is on no card", t_control->getTypeName(),
                     unsigned(t_control->getId()));
            x_losses.push_back(t_line);
        }
        t_control = t_control->next() != t_controls ? static_cast<TQObject *>(t_control->next()) : nullptr;
    }
    TQStack *t_substacks = stack->getSubstacks();
    for (TQStack *t_substack = t_substacks; t_substack != nullptr;)
    {
        // Each substack is checked against its own cards, with a fresh list of shown controls, and
        // adds to the same losses.
        NoteDroppedObjects(t_substack, x_losses);
        t_substack = t_substack->next() != t_substacks ? static_cast<TQStack *>(t_substack->next()) : nullptr;
    }
}

// The losses of a stack just read, for the result; empty for none.
std::string DroppedObjectsReport(TQStack *stack)
{
    std::vector<std::string> t_losses;
    NoteDroppedObjects(stack, t_losses);
    if (t_losses.empty())
        return std::string();
    std::string t_report = "stack is corrupted, check for ~ backup file:";
    // A badly damaged file names its first few losses.
    const size_t kShown = 10;
    // With 12 losses the first ten are named and the text ends with ", and 2 more".
    for (size_t i = 0; i < t_losses.size() && i < kShown; i++)
        t_report += (i == 0 ? " " : ", ") + t_losses[i];
    if (t_losses.size() > kShown)
        t_report += ", and " + std::to_string(t_losses.size() - kShown) + " more";
    return t_report;
}

// Steps after the header: the leading bytes, the stack, its substacks and
// the end byte. On failure the stack made is destroyed and the text says
// why.
bool ReadBinaryBody(TQFileHandle *handle, uint32_t version, TQObject *owner, TQStringRef file_name,
                    TQStack *&r_stack, const char *&r_error)
{
    static const char *const kCorrupted = "stack is corrupted, check for ~ backup file";
    // Cleared for each body, so that a flag left by an earlier stack is not taken for this one's.
    g_behaviors_seen = false;
    uint8_t t_charset, t_kind;
    // These fields mirror the 0, the 2 and the 16-bit 0 that writeStackFile puts behind its
    // header; they have to change together.
    if (TQFileHandleReadUInt8(t_charset, handle) != 0 || TQFileHandleReadUInt8(t_kind, handle) != 0 ||
        TQFileHandleSkipCString(2, handle) != 0)
    {
        r_error = kCorrupted;
        return false;
    }
    // Set before any record is loaded, since it governs how the stream's text is read. It keeps
    // this value after the function returns.
    TQStreamTranslateText = t_charset != 0;

    TQStack *t_stack = nullptr;
    if (!TQModeCreateStack(t_stack))
    {
        r_error = "couldn't create stack";
        return false;
    }
    // Owner and file name are in place before the record is loaded.
    t_stack->setOwner(owner);
    t_stack->setFileName(file_name);

    uint32_t t_status = 0;
    // Only a kind of 1, in a mode that allows it, has two more strings ahead of the record.
    // writeStackFile writes kind 2 and no such strings.
    if (TQModeAcceptsTwoStringPreamble() && t_kind == 1)
        for (int i = 0; i < 2 && t_status == 0; i++)
            t_status = TQFileHandleSkipCString(2, handle);
    // The end byte starts at 1, so it passes the last test only when a zero was really read.
    uint8_t t_tag = 0, t_end = 1;
    if (t_status == 0)
        t_status = TQFileHandleReadUInt8(t_tag, handle);
    if (t_status == 0)
        t_status = t_stack->loadStackRecord(handle, version, t_tag);
    if (t_status == 0)
    {
        t_stack->markSharedGroups();
        // Substacks follow the main record directly, and the end byte follows the last of them, so
        // the order of these reads is fixed by the format.
        t_status = t_stack->loadSubstacks(handle, version);
    }
    if (t_status == 0)
        t_status = TQFileHandleReadUInt8(t_end, handle);
    if (t_status != 0 || t_end != 0)
    {
        // r_stack is set only on success, so a stack that failed to load has to be destroyed here;
        // nobody else knows of it.
        if (g_dispatch != nullptr)
            g_dispatch->destroyStack(t_stack, true);
        else
            delete t_stack;
        r_error = kCorrupted;
        return false;
    }
    r_stack = t_stack;
    return true;
}

// ---- script-only text ----

// The header line, read by the script lexer: script "name", then
// optionally with behavior (or parentScript) "name", then the end of the
// line. The lexer records nothing while it reads it.
bool ParseHeader(TQStringRef line, TQStringRef &r_name, TQStringRef &r_behavior)
{
    // Balanced by the decrement before the single return. An early return in between would leave
    // the count raised for the rest of the run.
    TQErrorLockCount++;
    TQScriptLexer t_lexer;
    TQSymbolType t_type = kTQSymbolOther;
    // r_name may already be set when a later part of the line is rejected, so the caller releases
    // both texts whatever the answer.
    bool t_ok = t_lexer.initWithString(line) && t_lexer.next(t_type) == kTQLexToken &&
                t_type == kTQSymbolIdentifier && t_lexer.tokenEquals("script") &&
                t_lexer.next(t_type) == kTQLexToken && t_type == kTQSymbolLiteral &&
                TQStringCopy(t_lexer.getTokenString(), r_name);
    TQLexResult t_result = t_ok ? t_lexer.next(t_type) : kTQLexBad;
    if (t_ok && t_result == kTQLexToken)
    {
        // The only continuation allowed after the name is the whole behavior clause; a line that
        // stops after "with" is refused.
        t_ok = t_type == kTQSymbolIdentifier && t_lexer.tokenEquals("with") && t_lexer.next(t_type) == kTQLexToken &&
               t_type == kTQSymbolIdentifier &&
               (t_lexer.tokenEquals("behavior") || t_lexer.tokenEquals("parentscript")) &&
               t_lexer.next(t_type) == kTQLexToken && t_type == kTQSymbolLiteral &&
               TQStringCopy(t_lexer.getTokenString(), r_behavior);
        t_result = t_ok ? t_lexer.next(t_type) : kTQLexBad;
    }
    // Anything further on the line refuses it, so ordinary text that merely begins with the word
    // script is not taken for a stack.
    t_ok = t_ok && (t_result == kTQLexEndOfLine || t_result == kTQLexEndOfScript);
    t_lexer.finalize();
    TQErrorLockCount--;
    return t_ok;
}

// Style 2 when the first CR is followed by the first LF, 1 when a CR comes
// first or alone, else 0.
uint32_t DetectLineEndings(const unichar_t *chars, uindex_t length)
{
    // The text's length stands for "not found", as no character has that index. The scan stops
    // once both characters have been met.
    uindex_t t_cr = length, t_lf = length;
    for (uindex_t i = 0; i < length && (t_cr == length || t_lf == length); i++)
    {
        if (chars[i] == '\r' && t_cr == length)
            t_cr = i;
        else if (chars[i] == '\n' && t_lf == length)
            t_lf = i;
    }
    if (t_cr == length)
        return 0;
    if (t_lf == t_cr + 1)
        return 2;
    if (t_lf == length || t_cr < t_lf)
        return 1;
    // Reached when an LF comes before the first CR. In "a\nb\rc" the LF is at 1 and the CR at 3,
    // so the text counts as LF text.
    return 0;
}

bool DecodeScriptOnlyText(const uint8_t *bytes, uindex_t length, TQStringRef &r_text)
{
    TQStringEncoding t_encoding = kTQStringEncodingNative;
    uindex_t t_skip = 0;
    // The order of the tests matters: FF FE 00 00 begins with FF FE, so the four-byte marks have
    // to be tried before the two-byte ones. Bytes without a mark are decoded as native text.
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        t_encoding = kTQStringEncodingUTF8;
        t_skip = 3;
    }
    else if (length >= 4 && bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0)
        t_skip = 4;
    else if (length >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF)
        t_skip = 4;
    else if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
    {
        t_encoding = kTQStringEncodingUTF16LE;
        t_skip = 2;
    }
    else if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
    {
        t_encoding = kTQStringEncodingUTF16BE;
        t_skip = 2;
    }
    return TQStringCreateWithBytes(bytes + t_skip, length - t_skip, t_encoding, false, r_text);
}

uint32_t ReadWhole(TQFileHandle *handle, uint8_t *&r_bytes, uindex_t &r_length)
{
    uint64_t t_size = TQFileHandleGetSize(handle);
    // Reading starts at the current position, so a caller that has already looked at the header
    // must seek back to 0 first, as readStackFile does.
    uint64_t t_at = TQFileHandleTell(handle);
    // Room for one byte more than the file holds.
    if (t_size < t_at || t_size - t_at >= UINT32_MAX)
        return 2;
    uindex_t t_length = uindex_t(t_size - t_at);
    // The spare byte is not filled here; readCommandLineScript puts a closing newline into it.
    uint8_t *t_bytes = new (std::nothrow) uint8_t[t_length + 1];
    if (t_bytes == nullptr)
        return 2;
    if (t_length != 0 && TQFileHandleReadBlock(t_bytes, t_length, handle) != 0)
    {
        delete[] t_bytes;
        return 2;
    }
    // The caller now owns the array and frees it with delete[].
    r_bytes = t_bytes;
    r_length = t_length;
    return 0;
}

// The reading part common to the script-only readers: 2 on a short read,
// else 0 with or without a stack.
uint32_t ReadScriptOnly(TQFileHandle *handle, uint32_t length, bool whole, TQStack *&r_stack)
{
    // A null stack with status 0 is a real answer: the bytes were read but are no script-only
    // stack. readStackFile depends on it to go on to the next kind of file.
    r_stack = nullptr;
    if (whole)
    {
        uint8_t *t_bytes = nullptr;
        uindex_t t_length = 0;
        if (ReadWhole(handle, t_bytes, t_length) != 0)
            return 2;
        (void)TQScriptOnlyStackCreate(t_bytes, t_length, r_stack);
        delete[] t_bytes;
        return 0;
    }
    // A capsule record's length is what its bytes claim.
    std::vector<uint8_t> t_bytes;
    // Unlike the branch above, this one reads just the stated length, because other records may
    // follow in the same stream.
    if (!TQCapsuleReadPayload(handle, length, t_bytes))
        return 2;
    (void)TQScriptOnlyStackCreate(t_bytes.data(), uindex_t(t_bytes.size()), r_stack);
    return 0;
}

void PlaceScriptOnlyStack(TQStack *stack, TQObject *owner, TQStringRef file_name)
{
    stack->setOwner(owner);
    stack->setFileName(file_name);
    stack->setFlag(false, kTQObjectFlagVisible);
}

// ---- the search path ----

bool TryOpen(TQStringRef path, TQFileHandle *&r_handle, TQStringRef &r_path)
{
    TQFileHandle *t_handle = TQStackFileOpen(path, kTQStackFileRead);
    if (t_handle == nullptr)
        return false;
    r_handle = t_handle;
    // The caller receives a reference of its own and has to release it, whichever place in the
    // search gave the path.
    r_path = TQValueRetain(path);
    return true;
}

bool TryFormatted(TQFileHandle *&r_handle, TQStringRef &r_path, const char *format, TQValueRef first,
                  TQValueRef second)
{
    TQStringRef t_path = nullptr;
    if (!TQStringFormat(t_path, format, first, second))
        return false;
    bool t_opened = TryOpen(t_path, r_handle, r_path);
    TQValueRelease(t_path);
    return t_opened;
}

bool TryFolders(const char *variable, TQStringRef base, TQFileHandle *&r_handle, TQStringRef &r_path)
{
    const char *t_list = getenv(variable);
    if (t_list == nullptr)
        return false;
    const char *t_start = t_list;
    for (;;)
    {
        const char *t_end = strchr(t_start, ':');
        // Each item is measured and copied, not cut off with a terminator, because the string
        // belongs to the environment. For "/a:/b" and a file x.tq the paths tried are /a/x.tq and
        // then /b/x.tq.
        size_t t_count = t_end != nullptr ? size_t(t_end - t_start) : strlen(t_start);
        TQStringRef t_folder = nullptr;
        if (TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_start), uindex_t(t_count), t_folder))
        {
            bool t_opened = TryFormatted(r_handle, r_path, "%@/%@", t_folder, base);
            TQValueRelease(t_folder);
            if (t_opened)
                return true;
        }
        // No colon after this item means that it was the last one.
        if (t_end == nullptr)
            return false;
        t_start = t_end + 1;
    }
}

// The stack file's name becomes item 0 of the command line: in the system
// layer's list (the program's name, then the arguments that are no
// options) and in the engine's, whose arguments after it move down.
void RemoveFirstCommandItem(TQStringRef first)
{
    TQProperListRef t_arguments = nullptr;
    if (TQSCommandLineGetArguments(t_arguments))
    {
        TQProperListRef t_rest = nullptr;
        uindex_t t_count = TQProperListGetLength(t_arguments);
        // Drops the first argument by copying from index 1; a list of one argument becomes an
        // empty one.
        if (t_count != 0 && TQProperListCopySublist(t_arguments, 1, t_count - 1, t_rest))
        {
            // The list is left as it was when either part cannot be stored.
            if (TQSCommandLineSetName(first))
                (void)TQSCommandLineSetArguments(t_rest);
            TQValueRelease(t_rest);
        }
        TQValueRelease(t_arguments);
    }

    if (g_command_arguments == nullptr)
        return;
    uindex_t t_count = TQArrayGetCount(g_command_arguments);
    index_t t_at = 0;
    // Stops at the first exact match. When there is none t_at stays 0, and the engine's list and
    // name are left alone.
    for (uindex_t i = 1; i <= t_count && t_at == 0; i++)
    {
        TQValueRef t_value = nullptr;
        if (TQArrayFetchValueAtIndex(g_command_arguments, index_t(i), t_value) &&
            TQValueGetTypeCode(t_value) == kTQValueTypeCodeString &&
            TQStringIsEqualTo(static_cast<TQStringRef>(t_value), first, kTQStringCompareExact))
            t_at = index_t(i);
    }
    if (t_at == 0)
        return;
    TQArrayRef t_shifted;
    if (!TQArrayCreateMutable(t_shifted))
        return;
    bool t_ok = true;
    // Everything up to and including the match is dropped. With four items and the match at 2,
    // items 3 and 4 become 1 and 2.
    for (uindex_t i = uindex_t(t_at) + 1; t_ok && i <= t_count; i++)
    {
        TQValueRef t_value = nullptr;
        t_ok = TQArrayFetchValueAtIndex(g_command_arguments, index_t(i), t_value) &&
               TQArrayStoreValueAtIndex(t_shifted, index_t(i - uindex_t(t_at)), t_value);
    }
    // The globals change only after the new list is complete, so a failure leaves the old list and
    // the old name in use.
    if (!t_ok || !TQArrayCopyAndRelease(t_shifted, t_shifted))
    {
        TQValueRelease(t_shifted);
        return;
    }
    TQValueRelease(g_command_arguments);
    g_command_arguments = t_shifted;
    TQStringRef t_old_name = g_command_name;
    // The new name is retained before the old one is released, which holds even if both are the
    // same value.
    g_command_name = TQValueRetain(first);
    if (t_old_name != nullptr)
        TQValueRelease(t_old_name);
}

// ---- the capsule's operations ----

bool CapsuleReadMainStack(TQFileHandle *payload, uint32_t length, bool script_only, TQObject *&r_stack)
{
    TQStack *t_stack = nullptr;
    uint32_t t_status = script_only ? g_dispatch->readCapsuleScriptOnlyMainStack(payload, length, t_stack)
                                    : g_dispatch->readCapsuleMainStack(payload, t_stack);
    // Status 0 without a stack is possible for script-only text, but a main stack is required, so
    // it counts as a failure here.
    if (t_status != 0 || t_stack == nullptr)
        return false;
    r_stack = t_stack;
    return true;
}

bool CapsuleReadStack(TQFileHandle *payload, uint32_t length, bool script_only)
{
    TQStack *t_stack = nullptr;
    uint32_t t_status;
    if (script_only)
        t_status = g_dispatch->readCapsuleScriptOnlyStack(kTQEmptyString, payload, length, nullptr, t_stack);
    else
    {
        // Receives the reader's message, which is not passed on; the capsule's reader learns only
        // that the stack failed.
        const char *t_message = nullptr;
        t_status = g_dispatch->readCapsuleStack(kTQEmptyString, kTQEmptyString, payload, nullptr, t_stack, t_message);
    }
    // An unreadable record fails, but addLoadedStack's own answer is not looked at: the record
    // counts as read even when an open stack of the same name took precedence.
    if (t_status != 0 || t_stack == nullptr)
        return false;
    (void)g_dispatch->addLoadedStack(kTQEmptyString, t_stack);
    return true;
}

bool CapsuleAddLibraryMapping(TQStringRef text)
{
    return g_dispatch->addLibraryMapping(text);
}

// The text as the body of a handler "message", run once with the main
// stack as "me" and the target; its outcome is the script's own.
void CapsuleRunStartupScript(TQObject *main_stack, TQStringRef script)
{
    // The script's text is put between the two handler lines, so it has to consist of statements.
    TQStringRef t_text = nullptr;
    if (!TQStringFormat(t_text, "on message\n%@\nend message\n", script))
        return;
    TQHandlerList *t_list = new (std::nothrow) TQHandlerList;
    if (t_list != nullptr && t_list->buildFromString(main_stack->getHandle(), t_text))
    {
        TQScriptHandler *t_handler = t_list->findHandler(kTQHandlerKindCommand, TQNAME("message"));
        if (t_handler != nullptr)
        {
            // The target is global state that the run replaces, so the old one is kept here and
            // restored after the handler, whatever its outcome.
            TQObjectPartHandle t_old_target;
            t_old_target.set(TQTarget.object, TQTarget.part_id);
            TQTarget.set(main_stack->getHandle(), 0);
            {
                // The inner block ends the context before the target is restored and before the
                // handler list it points to is deleted.
                TQExecContext t_context;
                t_context.initForHandler(main_stack->getHandle(), t_list, t_handler, nullptr);
                t_context.handler_name = t_handler->getName();
                (void)t_handler->exec(t_context, nullptr);
            }
            TQTarget.set(t_old_target.object, t_old_target.part_id);
        }
    }
    delete t_list;
    TQValueRelease(t_text);
}

// The entries are matched by position, so their order has to follow the fields of
// TQCapsuleStartupOperations. The last two operations are not supplied.
const TQCapsuleStartupOperations kCapsuleOperations = {
    CapsuleReadMainStack, CapsuleReadStack, CapsuleRunStartupScript, CapsuleAddLibraryMapping, nullptr, nullptr,
};

}  // namespace

// ---- the envelope ----

bool TQStackFileParseHeader(const uint8_t header[8], uint32_t &r_version)
{
    // The tag is compared byte by byte and case counts. r_version is written only when all eight
    // bytes are good.
    for (int i = 0; i < 4; i++)
        if (header[i] != uint8_t("KWEX"[i]))
            return false;
    uint32_t t_version = 0;
    for (int i = 4; i < 8; i++)
    {
        int32_t t_digit = DigitValue(header[i]);
        if (t_digit < 0)
            return false;
        // Each value is a decimal place even when it exceeds 9, and then carries over: 8100 gives
        // 8100, while 7A00 gives (7 * 10 + 10) * 100 = 8000.
        t_version = t_version * 10 + uint32_t(t_digit);
    }
    r_version = t_version;
    return true;
}

uint32_t TQStackFileCheckHeader(TQFileHandle *handle, uint32_t &r_version)
{
    uint8_t t_header[kLegacyHeaderLength + 1];
    // Only eight bytes are read at first, because that is the entire header of the newer formats;
    // the stream is then exactly at the body.
    if (TQFileHandleReadBlock(t_header, 8, handle) != 0)
        return 2;
    if (TQStackFileParseHeader(t_header, r_version))
        return 0;
    // Not a short header, so the rest of the 255 bytes is read. The stream is left behind them,
    // and a caller that wants to try another kind of file has to seek back.
    if (TQFileHandleReadBlock(t_header + 8, kLegacyHeaderLength - 8, handle) != 0)
        return 2;
    // The extra byte of the buffer ends the text, so strlen stops inside it even when the file has
    // no zero there.
    t_header[kLegacyHeaderLength] = 0;
    size_t t_length = strlen(reinterpret_cast<const char *>(t_header));
    static const char s_marker[] = "# quintora ";
    for (size_t i = 0; i + 11 <= t_length; i++)
    {
        if (strncasecmp(reinterpret_cast<const char *>(t_header) + i, s_marker, 11) != 0)
            continue;
        // The marker must start a line that was ended by a bare LF. A text-mode transfer turns
        // that LF into CR LF or CR, and the binary data behind it would be altered in the same
        // way.
        if (i == 0 || t_header[i - 1] != '\n' || (i >= 2 && t_header[i - 2] == '\r'))
        {
            SetResult("stack was corrupted by a non-binary file transfer");
            return 2;
        }
        // Keeps both version digits within the bytes that were read.
        if (i + 13 >= kLegacyHeaderLength)
            return 2;
        // The digits are 11 and 13 places after the marker's start, with the dot between them:
        // "2.4" gives 2 * 1000 + 4 * 100 = 2400.
        r_version = uint32_t((int32_t(t_header[i + 11]) - '0') * 1000 + (int32_t(t_header[i + 13]) - '0') * 100);
        return 0;
    }
    return 2;
}

const uint8_t *TQStackFileHeaderForVersion(uint32_t version, uint32_t &r_length)
{
    // Holds for the five short headers; the last branch replaces it. Versions round down, so 7500
    // gets the 7000 header.
    r_length = 8;
    if (version >= 8100)
        return reinterpret_cast<const uint8_t *>("KWEX8100");
    if (version >= 8000)
        return reinterpret_cast<const uint8_t *>("KWEX8000");
    if (version >= 7000)
        return reinterpret_cast<const uint8_t *>("KWEX7000");
    if (version >= 5500)
        return reinterpret_cast<const uint8_t *>("KWEX5500");
    if (version >= 2700)
        return reinterpret_cast<const uint8_t *>("KWEX2700");
    r_length = kLegacyHeaderLength;
    return LegacyHeader();
}

uint32_t TQStackFileFormatForVersion(uint32_t version)
{
    // Uses the same steps as TQStackFileHeaderForVersion, so that the record writeStackFile saves
    // agrees with the header in front of it. A version below 2700 is passed through unchanged.
    for (uint32_t t_step : {8100u, 8000u, 7000u, 5500u, 2700u})
        if (version >= t_step)
            return t_step;
    return version;
}

TQFileHandle *TQStackFileOpen(TQStringRef path, uint32_t mode)
{
    char *t_path = PathText(path);
    if (t_path == nullptr)
        return nullptr;
    struct stat t_info;
    // Stays null when the path is missing or is a folder, which then gives the same null answer as
    // a failed fopen. Any mode but reading truncates an existing file.
    FILE *t_file = nullptr;
    // Folders open as streams on Linux; a stack file is never one.
    if (mode != kTQStackFileRead || (stat(t_path, &t_info) == 0 && !S_ISDIR(t_info.st_mode)))
        t_file = fopen(t_path, mode == kTQStackFileRead ? "rb" : "wb");
    TQMemoryDeallocate(t_path);
    if (t_file == nullptr)
        return nullptr;
    StdioFileHandle *t_handle = new (std::nothrow) StdioFileHandle(t_file);
    // The handle would have closed the stream; without one it has to be closed here.
    if (t_handle == nullptr)
        fclose(t_file);
    return t_handle;
}

// ---- script-only text ----

bool TQScriptOnlyStackCreate(const uint8_t *bytes, uindex_t length, TQStack *&r_stack)
{
    TQStringRef t_decoded = nullptr;
    if (!DecodeScriptOnlyText(bytes, length, t_decoded))
        return false;
    uindex_t t_count = TQStringGetLength(t_decoded);
    unichar_t *t_raw = new (std::nothrow) unichar_t[t_count + 1];
    if (t_raw == nullptr)
    {
        TQValueRelease(t_decoded);
        return false;
    }
    TQStringGetChars(t_decoded, TQRangeMake(0, t_count), t_raw);
    // The style has to be found before the line endings are normalized, since that step removes
    // the evidence. It is kept on the stack for TQScriptOnlyStackEncode to restore.
    uint32_t t_style = DetectLineEndings(t_raw, t_count);
    delete[] t_raw;
    TQStringRef t_text = nullptr;
    bool t_ok = TQStringNormalizeLineEndings(t_decoded, 0, 3, t_text);
    TQValueRelease(t_decoded);
    if (!t_ok)
        return false;

    uindex_t t_length = TQStringGetLength(t_text);
    uindex_t t_line_end;
    // Only the first line is the header. Without a newline the whole text is the header and the
    // script is empty.
    if (!TQStringFirstIndexOfChar(t_text, '\n', 0, kTQStringCompareExact, t_line_end))
        t_line_end = t_length;
    TQStringRef t_line = nullptr, t_script = nullptr, t_name_text = nullptr, t_behavior_text = nullptr;
    TQNameRef t_name = nullptr, t_behavior = nullptr;
    TQStack *t_stack = nullptr;
    t_ok = TQStringCopySubstring(t_text, TQRangeMake(0, t_line_end), t_line) &&
           ParseHeader(t_line, t_name_text, t_behavior_text);
    if (t_ok)
    {
        // Steps over the newline itself. With the newline at 10 in a text of 30 characters, the
        // script is the 19 characters from 11 on.
        uindex_t t_script_start = t_line_end < t_length ? t_line_end + 1 : t_length;
        t_ok = TQStringCopySubstring(t_text, TQRangeMake(t_script_start, t_length - t_script_start), t_script) &&
               TQNameCreate(t_name_text, t_name) &&
               (t_behavior_text == nullptr || TQNameCreate(t_behavior_text, t_behavior)) &&
               TQModeCreateStack(t_stack);
        if (t_ok)
        {
            t_stack->setName(t_name);
            t_ok = t_stack->setScriptOnlyScript(t_script);
            t_stack->setLineEndingStyle(t_style);
            if (t_ok && t_behavior != nullptr)
                t_ok = t_stack->setBehavior(0, t_behavior);
            // Tells addLoadedStack and the capsule readers that this stack has a behavior still to
            // be resolved.
            if (t_ok && t_behavior != nullptr)
                g_behaviors_seen = true;
            if (!t_ok)
            {
                // The stack is in no list yet, so it can simply be deleted. Clearing the pointer
                // keeps it from being used further on.
                delete t_stack;
                t_stack = nullptr;
            }
        }
    }
    // Success and failure both come through here. Each value may be null, depending on how far the
    // steps above got.
    for (TQValueRef t_value : {static_cast<TQValueRef>(t_line), static_cast<TQValueRef>(t_name_text),
                               static_cast<TQValueRef>(t_behavior_text)})
        if (t_value != nullptr)
            TQValueRelease(t_value);
    for (TQValueRef t_value : {static_cast<TQValueRef>(t_text), static_cast<TQValueRef>(t_script),
                               static_cast<TQValueRef>(t_name), static_cast<TQValueRef>(t_behavior)})
        if (t_value != nullptr)
            TQValueRelease(t_value);
    if (!t_ok)
        return false;
    // Written only on success, so callers that ignore the return value have to set it to null
    // first, as ReadScriptOnly does.
    r_stack = t_stack;
    return true;
}

bool TQScriptOnlyStackEncode(TQStack *stack, uint8_t *&r_bytes, uindex_t &r_length)
{
    TQStringRef t_text = nullptr;
    const TQBehavior *t_behavior = stack->getBehavior();
    TQStringRef t_script = stack->getScript() != nullptr ? stack->getScript() : kTQEmptyString;
    // Only a behavior with id 0 goes into the header line, since the line can hold a stack's name
    // but no object id. It is the form that TQScriptOnlyStackCreate reads back with setBehavior(0,
    // name).
    bool t_ok = t_behavior != nullptr && t_behavior->getId() == 0
                    ? TQStringFormat(t_text, "script \"%@\" with behavior \"%@\"\n%@", stack->getName(),
                                     t_behavior->getStackName(), t_script)
                    : TQStringFormat(t_text, "script \"%@\"\n%@", stack->getName(), t_script);
    if (!t_ok)
        return false;
    TQStringRef t_styled = nullptr;
    // Puts back the line ending style found when the text was read, so saving does not turn every
    // line of the file into a change.
    t_ok = TQStringNormalizeLineEndings(t_text, stack->getLineEndingStyle(), 0, t_styled);
    TQValueRelease(t_text);
    if (!t_ok)
        return false;
    uint8_t *t_utf8 = nullptr;
    uindex_t t_count = 0;
    t_ok = TQStringConvertToBytes(t_styled, kTQStringEncodingUTF8, false, t_utf8, t_count);
    TQValueRelease(t_styled);
    if (!t_ok)
        return false;
    // Three bytes more for the UTF-8 mark. DecodeScriptOnlyText needs it, since it reads unmarked
    // bytes as native text.
    uint8_t *t_bytes = new (std::nothrow) uint8_t[t_count + 3];
    if (t_bytes != nullptr)
    {
        t_bytes[0] = 0xEF;
        t_bytes[1] = 0xBB;
        t_bytes[2] = 0xBF;
        memcpy(t_bytes + 3, t_utf8, t_count);
    }
    TQMemoryDeallocate(t_utf8);
    if (t_bytes == nullptr)
        return false;
    // The caller frees the array with delete[], unlike t_utf8, which comes from the foundation's
    // allocator.
    r_bytes = t_bytes;
    r_length = t_count + 3;
    return true;
}

// ---- readers ----

uint32_t TQDispatch::readStackFile(TQStringRef file_name, TQStringRef stack_name, TQFileHandle *handle,
                                   TQStack *&r_stack)
{
    (void)stack_name;
    ClearResult();
    g_behaviors_seen = false;
    TQStack *t_stack = nullptr;
    uint32_t t_version = 0;
    // A header that is not recognised is no failure yet: t_stack stays null and the attempts below
    // follow. Once the header is good, a bad body ends the read.
    if (TQStackFileCheckHeader(handle, t_version) == 0)
    {
        if (t_version > kTQStackFileNewestVersion)
        {
            SetResult("stack was produced by a newer version");
            return 2;
        }
        const char *t_error = nullptr;
        if (!ReadBinaryBody(handle, t_version, DefaultOwner(), file_name, t_stack, t_error))
        {
            SetResult(t_error);
            return 2;
        }
    }
    if (t_stack == nullptr)
    {
        // The header check has moved the stream, and each further attempt needs the file from its
        // first byte.
        if (TQFileHandleSeekSet(handle, 0) != 0)
            return 2;
        const char *t_message = nullptr;
        if (readScriptOnlyStack(file_name, handle, nullptr, t_stack, t_message) != 0)
        {
            SetResult(t_message);
            return 2;
        }
    }
    if (t_stack == nullptr)
    {
        if (TQFileHandleSeekSet(handle, 0) != 0)
            return 2;
        // The importer is used only while some stack is open. With none, as at start-up, a file of
        // no known kind is run as a command-line script.
        if (m_stacks != nullptr)
        {
            // The imported stack comes back as the importer built it.
            char *t_path = PathText(file_name);
            uint32_t t_status = TQHyperCardImport(t_path != nullptr ? t_path : "", handle, t_stack);
            TQMemoryDeallocate(t_path);
            if (t_status != 0 || t_stack == nullptr)
            {
                SetResult("file is not a stack");
                return 2;
            }
            r_stack = t_stack;
            return 0;
        }
        return readCommandLineScript(handle, r_stack);
    }
    // Only a binary file can lose objects; the report is made before an open
    // stack of the same name takes the new one's place.
    std::string t_losses = t_stack->isScriptOnly() ? std::string() : DroppedObjectsReport(t_stack);
    TQStack *t_loaded = addLoadedStack(file_name, t_stack);
    // t_stack is only compared here, because addLoadedStack destroys it when a stack of that name
    // is already open. The losses matter only if the new stack was kept.
    if (!t_losses.empty() && t_loaded == t_stack)
        SetResult(t_losses.c_str());
    // May be null although the status is 0, when the reload message did not lead to an open main
    // stack. Callers therefore test both.
    r_stack = t_loaded;
    return 0;
}

uint32_t TQDispatch::readCommandLineScript(TQFileHandle *handle, TQStack *&r_stack)
{
    g_command_line_script = true;
    // A headless engine already runs the base driver; a windowing one gives
    // way to it, so that the script runs without windows.
    if (!g_no_ui)
    {
        // The new driver is made before the old one is deleted, so a lack of memory leaves the
        // engine with a working one.
        TQUIDriver *t_driver = new (std::nothrow) TQUIDriver;
        if (t_driver == nullptr)
            return 2;
        delete g_ui_driver;
        g_ui_driver = t_driver;
    }
    TQStack *t_stack = nullptr;
    if (!TQModeCreateStack(t_stack))
        return 2;
    t_stack->setOwner(this);
    appendStack(t_stack);
    // The script's stack becomes the default stack, whose current card is where sendStartUp sends
    // its message.
    TQObjectHandleAssign(g_chosen_default_stack, t_stack);
    TQObjectHandleAssign(g_default_stack, t_stack);
    t_stack->setName(TQNAME("kwxScript"));

    uint8_t *t_bytes = nullptr;
    uindex_t t_length = 0;
    if (ReadWhole(handle, t_bytes, t_length) != 0)
        return 2;
    // Uses the spare byte from ReadWhole, so the last line is closed even in a file that does not
    // end with a newline. The string below is one character longer for it.
    t_bytes[t_length] = '\n';
    TQStringRef t_script = nullptr;
    bool t_ok = TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_bytes), t_length + 1, t_script);
    delete[] t_bytes;
    // The stack gets its card now, so that "startUp" reaches its script.
    t_ok = t_ok && t_stack->setScriptFromText(t_script) && t_stack->ensureCard();
    if (t_script != nullptr)
        TQValueRelease(t_script);
    if (!t_ok)
        return 2;
    r_stack = t_stack;
    return 0;
}

uint32_t TQDispatch::readStackFromMemory(TQStringRef file_name, TQStringRef stack_name, TQFileHandle *handle,
                                         TQStack *&r_stack)
{
    // Null names become empty ones, so readStackFile can count on having strings.
    uint32_t t_status = readStackFile(file_name != nullptr ? file_name : kTQEmptyString,
                                      stack_name != nullptr ? stack_name : kTQEmptyString, handle, r_stack);
    TQFontTableClear();
    return t_status;
}

uint32_t TQDispatch::readCapsuleMainStack(TQFileHandle *handle, TQStack *&r_stack)
{
    uint32_t t_version = 0;
    if (TQStackFileCheckHeader(handle, t_version) != 0 || t_version > kTQStackFileNewestVersion)
        return 2;
    TQStack *t_stack = nullptr;
    const char *t_error = nullptr;
    if (!ReadBinaryBody(handle, t_version, this, g_engine_path, t_stack, t_error))
        return 2;
    // Goes straight into the list of open stacks, without the name check of addLoadedStack.
    // DefaultOwner needs an open stack to give the capsule's later stacks an owner.
    t_stack->prependToList(m_stacks);
    g_stack_list_changed = true;
    if (g_behaviors_seen)
        (void)t_stack->setStackFlag(true, kTQStackFlag2BehaviorsPending);
    r_stack = t_stack;
    return 0;
}

uint32_t TQDispatch::readCapsuleStack(TQStringRef file_name, TQStringRef stack_name, TQFileHandle *handle,
                                      TQStack *parent, TQStack *&r_stack, const char *&r_message)
{
    (void)stack_name;
    uint32_t t_version = 0;
    if (TQStackFileCheckHeader(handle, t_version) != 0)
        return 2;
    if (t_version > kTQStackFileNewestVersion)
    {
        r_message = "stack was produced by a newer version";
        return 2;
    }
    // Without a parent the first open stack becomes the owner. The stack is not put into the list
    // here; that is left to the caller, as CapsuleReadStack does with addLoadedStack.
    TQObject *t_owner = parent != nullptr ? static_cast<TQObject *>(parent) : DefaultOwner();
    return ReadBinaryBody(handle, t_version, t_owner, file_name, r_stack, r_message) ? 0 : 2;
}

TQStack *TQDispatch::addLoadedStack(TQStringRef file_name, TQStack *stack)
{
    TQStack *t_open = nullptr;
    TQStack *t_ring = m_stacks;
    if (t_ring != nullptr)
        do
        {
            // Names are compared without regard to case, so "Tools" and "tools" cannot both be
            // open as main stacks by this route.
            if (TQNameIsEqualToCaseless(t_ring->getName(), stack->getName()))
            {
                t_open = t_ring;
                break;
            }
            t_ring = static_cast<TQStack *>(t_ring->next());
        } while (t_ring != m_stacks);
    if (t_open != nullptr)
    {
        // The stack owns its name and is destroyed on the next line, so the name needs a reference
        // of its own for the later search.
        TQNameRef t_name = TQValueRetain(stack->getName());
        // The stack passed in is gone after this. Callers have to go on with the return value and
        // not with their own pointer.
        destroyStack(stack, true);
        TQStack *t_result = nullptr;
        // The same name from the same file is just the stack that is already open.
        if (TQStringIsEqualTo(t_open->getFileName(), file_name, kTQStringCompareCaselessNormalized))
            t_result = t_open;
        else
        {
            TQObject *t_default = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
            TQObject *t_card =
                t_default != nullptr ? static_cast<TQStack *>(t_default)->getCurrentCard() : nullptr;
            if (t_card != nullptr)
                (void)TQObjectSendMessageWithTwoStrings(t_card, kTQReloadStackName, t_open->getName(), file_name);
            // The message's handlers may have closed, renamed or loaded stacks, so t_open is not
            // relied on any more and the list is searched afresh. A substack of that name does not
            // count.
            t_result = findStackInStacks(TQNameGetString(t_name));
            if (t_result != nullptr && !t_result->isMainStack())
                t_result = nullptr;
        }
        TQValueRelease(t_name);
        return t_result;
    }
    appendStack(stack);
    stack->holdForSubstacks(false);
    // The flag belongs to the latest read, so no other stack may be read between reading this one
    // and adding it.
    if (g_behaviors_seen)
    {
        (void)stack->resolveBehaviors();
        (void)stack->setStackFlag(true, kTQStackFlag2BehaviorsPending);
    }
    return stack;
}

uint32_t TQDispatch::readScriptOnlyStack(TQStringRef file_name, TQFileHandle *handle, TQStack *parent,
                                         TQStack *&r_stack, const char *&r_message)
{
    TQStack *t_stack = nullptr;
    // Fails only when the bytes cannot be read. Text that is no script-only stack gives 0 with a
    // null stack, and r_message is then left alone.
    if (ReadScriptOnly(handle, 0, true, t_stack) != 0)
    {
        r_message = "failed to load script only stack";
        return 2;
    }
    if (t_stack != nullptr)
        PlaceScriptOnlyStack(t_stack, parent != nullptr ? static_cast<TQObject *>(parent) : DefaultOwner(),
                             file_name);
    r_stack = t_stack;
    return 0;
}

uint32_t TQDispatch::readCapsuleScriptOnlyMainStack(TQFileHandle *handle, uint32_t length, TQStack *&r_stack)
{
    g_behaviors_seen = false;
    TQStack *t_stack = nullptr;
    // A main stack is indispensable, so here a null stack is an error, while
    // readCapsuleScriptOnlyStack leaves that judgement to its caller.
    if (ReadScriptOnly(handle, length, false, t_stack) != 0 || t_stack == nullptr)
        return 2;
    PlaceScriptOnlyStack(t_stack, this, g_engine_path);
    t_stack->prependToList(m_stacks);
    g_stack_list_changed = true;
    if (g_behaviors_seen)
        (void)t_stack->setStackFlag(true, kTQStackFlag2BehaviorsPending);
    r_stack = t_stack;
    return 0;
}

uint32_t TQDispatch::readCapsuleScriptOnlyStack(TQStringRef file_name, TQFileHandle *handle, uint32_t length,
                                                TQStack *parent, TQStack *&r_stack)
{
    g_behaviors_seen = false;
    TQStack *t_stack = nullptr;
    if (ReadScriptOnly(handle, length, false, t_stack) != 0)
        return 2;
    if (t_stack != nullptr)
        PlaceScriptOnlyStack(t_stack, parent != nullptr ? static_cast<TQObject *>(parent) : DefaultOwner(),
                             file_name);
    r_stack = t_stack;
    return 0;
}

// ---- saving ----

uint32_t TQDispatch::saveScriptOnlyStack(TQStack *stack, TQStringRef path)
{
    if (TQModeCheckSaveAllowed(stack, path) != 0)
        return 2;
    // Saving without a path writes to the file the stack came from.
    if (path == nullptr || TQStringIsEmpty(path))
        path = stack->getFileName();
    if (path == nullptr || TQStringIsEmpty(path))
    {
        SetResult("stack does not have a filename");
        return 2;
    }
    char *t_path = PathText(path);
    if (t_path == nullptr)
        return 2;
    bool t_folder = false, t_writable = true;
    // A path that does not exist yet is fine. For an existing one the owner's write bit is asked
    // for explicitly, because renaming over a file would succeed even if the file is read-only.
    if (PathExists(t_path, t_folder, t_writable) && (t_folder || !t_writable))
    {
        TQMemoryDeallocate(t_path);
        SetResult("can't open stack script file, no permission");
        return 2;
    }
    uint8_t *t_bytes = nullptr;
    uindex_t t_length = 0;
    // The text is made complete in memory before any file is touched, so an encoding failure
    // leaves the disk unchanged.
    if (!TQScriptOnlyStackEncode(stack, t_bytes, t_length))
    {
        TQMemoryDeallocate(t_path);
        SetResult("error writing stack script file");
        return 2;
    }
    // Written beside the file and renamed over it, so that a failed write
    // leaves the old file as it was.
    size_t t_path_length = strlen(t_path);
    // Sixteen more characters are enough for a dot, up to ten digits of the process id, ".tmp" and
    // the terminator: 1 + 10 + 4 + 1.
    char *t_temporary = new (std::nothrow) char[t_path_length + 16];
    uint32_t t_status = 2;
    if (t_temporary != nullptr)
    {
        snprintf(t_temporary, t_path_length + 16, "%s.%d.tmp", t_path, int(getpid()));
        FILE *t_file = fopen(t_temporary, "wb");
        if (t_file == nullptr)
            SetResult("can't open stack script file");
        else
        {
            bool t_written = fwrite(t_bytes, 1, t_length, t_file) == t_length;
            t_written = fflush(t_file) == 0 && t_written;
            // The call stands before && so that the file is closed even after a failed write. Its
            // own result counts too, since an error may show only when the file is closed.
            t_written = fclose(t_file) == 0 && t_written;
            struct stat t_info;
            // The rename replaces the old file's permissions with the temporary file's, so they
            // are copied over first. A new file keeps the default ones.
            if (t_written && stat(t_path, &t_info) == 0)
                (void)chmod(t_temporary, t_info.st_mode & 07777);
            if (t_written && ::rename(t_temporary, t_path) == 0)
                t_status = 0;
            else
            {
                ::unlink(t_temporary);
                SetResult("error writing stack script file");
            }
        }
    }
    delete[] t_temporary;
    delete[] t_bytes;
    TQMemoryDeallocate(t_path);
    // The stack takes the new file name only after the file is really there.
    if (t_status == 0)
        stack->setFileName(path);
    return t_status;
}

namespace
{

class WidgetFinder : public TQObjectVisitor
{
public:
    bool onControl(TQObject *object) override
    {
        m_found = m_found || object->getType() == kTQObjectTypeWidget;
        // False ends the walk, so the first widget settles the question.
        return !m_found;
    }
    bool found() const { return m_found; }

private:
    bool m_found = false;
};

bool HoldsWidget(TQStack *stack)
{
    // The deep walk is asked for so that a widget further down in the tree is found as well.
    WidgetFinder t_finder;
    (void)stack->visit(kTQVisitDeep, 0, &t_finder);
    return t_finder.found();
}

}  // namespace

uint32_t TQDispatch::saveStack(TQStack *stack, TQStringRef path, int32_t version)
{
    if (stack->isScriptOnly())
        return saveScriptOnlyStack(stack, path);
    uint32_t t_minimum = stack->getMinimumSaveVersion();
    uint32_t t_version;
    // A negative version leaves the choice to the engine: 7000 if the stack fits it, otherwise
    // 8100. An explicit request above 7000 is also lowered to 7000 when nothing needs more, so
    // asking for 8100 with a minimum of 5500 writes 7000.
    if (version < 0)
        t_version = t_minimum > 7000 ? 8100 : 7000;
    else if (uint32_t(version) > 7000 && t_minimum <= 7000)
        t_version = 7000;
    else
        t_version = uint32_t(version);
    // A format older than widgets has no record for them: the save fails
    // rather than write a stack that silently loses them.
    if (t_version < kTQWidgetMinimumSaveVersion && HoldsWidget(stack))
    {
        SetResult("can't save widgets in a stack file format before 8.0");
        return 2;
    }
    uint32_t t_status = TQModeCheckSaveAllowed(stack, path);
    if (t_status == 0)
        t_status = writeStackFile(stack, path, t_version);
    // Clears the shared font table after a failed save as well, so that the next one does not
    // start with this stack's fonts.
    TQFontTableClear();
    return t_status;
}

uint32_t TQDispatch::writeStackFile(TQStack *stack, TQStringRef path, uint32_t version)
{
    if (path == nullptr || TQStringIsEmpty(path))
        path = stack->getFileName();
    if (path == nullptr || TQStringIsEmpty(path))
    {
        SetResult("stack does not have a filename");
        return 2;
    }
    char *t_path = PathText(path);
    if (t_path == nullptr)
        return 2;
    bool t_folder = false, t_writable = true;
    bool t_exists = PathExists(t_path, t_folder, t_writable);
    if (t_exists && (t_folder || !t_writable))
    {
        TQMemoryDeallocate(t_path);
        SetResult("can't open stack file, no permission");
        return 2;
    }
    size_t t_length = strlen(t_path);
    // Room for the path, the tilde and the terminator.
    char *t_backup = new (std::nothrow) char[t_length + 2];
    if (t_backup == nullptr)
    {
        TQMemoryDeallocate(t_path);
        return 2;
    }
    memcpy(t_backup, t_path, t_length);
    t_backup[t_length] = '~';
    // An older backup has to go even if the path is new. Otherwise a failed write would rename
    // that old file into place as if it were this save's own backup.
    t_backup[t_length + 1] = '\0';
    ::unlink(t_backup);
    uint32_t t_status = 0;
    // The old file is moved aside, not copied, so its contents stay complete under the backup name
    // while the new file is written.
    if (t_exists && ::rename(t_path, t_backup) != 0)
    {
        SetResult("can't open stack backup file");
        t_status = 2;
    }
    FILE *t_file = nullptr;
    if (t_status == 0)
    {
        t_file = fopen(t_path, "wb");
        if (t_file == nullptr)
        {
            SetResult("can't open stack file");
            ::unlink(t_path);
            (void)::rename(t_backup, t_path);
            t_status = 2;
        }
    }
    if (t_status == 0)
    {
        StdioFileHandle *t_handle = new (std::nothrow) StdioFileHandle(t_file);
        if (t_handle == nullptr)
        {
            fclose(t_file);
            t_status = 2;
        }
        else
        {
            uint32_t t_header_length;
            // The header takes the version as it is and the record the rounded format. Both round
            // by the same steps, so they name the same format.
            const uint8_t *t_header = TQStackFileHeaderForVersion(version, t_header_length);
            uint32_t t_write = TQFileHandleWriteBlock(t_header, 1, t_header_length, t_handle);
            if (t_write == 0)
                t_write = TQFileHandleWriteUInt8(0, t_handle);
            if (t_write == 0)
                t_write = TQFileHandleWriteUInt8(2, t_handle);
            if (t_write == 0)
                t_write = TQFileHandleWriteUInt16(0, t_handle);
            if (t_write != 0)
                SetResult("Error writing stack (disk full?)");
            else
            {
                TQSaveOrigin = {0, 0};
                // Cleared so that a message found afterwards must come from saveRecord; the
                // general disk message then does not replace the more exact one.
                ClearResult();
                t_write = stack->saveRecord(t_handle, nullptr, false, TQStackFileFormatForVersion(version));
                if (t_write == 0)
                    t_write = TQFileHandleWriteUInt8(0, t_handle);
                // Buffered data may fail to reach the disk only now. This has to be asked before
                // close, which reports nothing.
                if (t_write == 0 && !t_handle->finish())
                    t_write = 2;
                if (t_write != 0 && ResultIsEmpty())
                    SetResult("Error writing stack (disk full?)");
            }
            TQFileHandle *t_closing = t_handle;
            t_closing->close();
            // The partial file is removed and the backup takes its place again. If there was no
            // file before, there is no backup, the rename does nothing and the path is empty as it
            // was.
            if (t_write != 0)
            {
                ::unlink(t_path);
                (void)::rename(t_backup, t_path);
                t_status = 2;
            }
        }
    }
    if (t_status == 0)
    {
        (void)chmod(t_path, StackFileMode());
        // The backup is deleted last, when the new file is complete and closed, so that one full
        // copy exists at each moment.
        stack->setFileName(path);
        ::unlink(t_backup);
    }
    delete[] t_backup;
    TQMemoryDeallocate(t_path);
    return t_status;
}

// ---- finding stack files ----

uint32_t TQDispatch::loadStackFile(TQStringRef name, TQStack *&r_stack)
{
    TQFileHandle *t_handle = nullptr;
    TQStringRef t_file_name = nullptr;
    // The name as given wins, taken relative to the current folder. Only when it does not open
    // does the search through the other folders begin.
    TQFileHandle *t_direct = TQStackFileOpen(name, kTQStackFileRead);
    if (t_direct != nullptr)
    {
        t_handle = t_direct;
        char *t_path = PathText(name);
        char *t_full = nullptr;
        // The stack remembers the resolved path, so that a later save does not depend on how the
        // name was written. If resolving fails, the name itself is used.
        if (t_path == nullptr || !TQSFileResolveNativePath(t_path, t_full) ||
            !TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_full), uindex_t(strlen(t_full)),
                                           t_file_name))
            t_file_name = TQValueRetain(name);
        TQMemoryDeallocate(t_full);
        TQMemoryDeallocate(t_path);
    }
    else
    {
        uindex_t t_slash;
        TQStringRef t_base = nullptr;
        // The search uses only the part after the last slash: "tools/x.tq" is looked for as
        // "x.tq". Without a slash the whole name is used.
        if (TQStringLastIndexOfChar(name, '/', TQStringGetLength(name), kTQStringCompareExact, t_slash))
        {
            if (!TQStringCopySubstring(name, TQRangeMake(t_slash + 1, TQStringGetLength(name) - t_slash - 1), t_base))
                return 2;
        }
        else
            t_base = TQValueRetain(name);
        bool t_found = TryOpen(t_base, t_handle, t_file_name);
        // The startup folder comes before the program folder, and neither is tried until the
        // program folder is set.
        if (!t_found && m_program_folder != nullptr)
        {
            if (m_startup_folder != nullptr)
                t_found = TryFormatted(t_handle, t_file_name, "%@/%@", m_startup_folder, t_base);
            if (!t_found)
                t_found = TryFormatted(t_handle, t_file_name, "%@/%@", m_program_folder, t_base);
        }
        if (!t_found)
            t_found = TryFolders("TQPATH", t_base, t_handle, t_file_name);
        if (!t_found)
            t_found = TryFolders("PATH", t_base, t_handle, t_file_name);
        const char *t_home = getenv("HOME");
        // Tried last, in the home folder itself and in its stacks and components folders.
        if (!t_found && t_home != nullptr && *t_home != '\0')
        {
            size_t t_home_length = strlen(t_home);
            // Drops one closing slash, so "/home/u/" does not give a doubled one. A home of "/"
            // becomes empty and the first path is then "/x.tq".
            if (t_home[t_home_length - 1] == '/')
                t_home_length--;
            TQStringRef t_home_text = nullptr;
            if (TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_home), uindex_t(t_home_length),
                                              t_home_text))
            {
                for (const char *t_format : {"%@/%@", "%@/stacks/%@", "%@/components/%@"})
                    if (!t_found)
                        t_found = TryFormatted(t_handle, t_file_name, t_format, t_home_text, t_base);
                TQValueRelease(t_home_text);
            }
        }
        TQValueRelease(t_base);
        if (!t_found)
            return 2;
    }
    uint32_t t_status = readStackFile(t_file_name, name, t_handle, r_stack);
    TQFontTableClear();
    // The readers leave the handle open, so it is closed here for success and failure alike.
    TQFileHandleClose(t_handle);
    TQValueRelease(t_file_name);
    return t_status;
}

TQStack *TQDispatch::findStackByName(TQStringRef name)
{
    if (name == nullptr || TQStringIsEmpty(name))
        return nullptr;
    // Goes from cheap to costly: stacks already open, the stack files that open stacks declare, a
    // file of exactly this name, and last a file name derived from it.
    TQStack *t_found = findStackInStacks(name);
    if (t_found != nullptr)
        return t_found;
    TQStack *t_stack = m_stacks;
    if (t_stack != nullptr)
        do
        {
            t_found = t_stack->findStackInStackFiles(name);
            if (t_found != nullptr)
                return t_found;
            t_stack = static_cast<TQStack *>(t_stack->next());
        } while (t_stack != m_stacks);

    TQStack *t_loaded = nullptr;
    if (loadStackFile(name, t_loaded) == 0 && t_loaded != nullptr)
        return t_loaded;

    uindex_t t_length = TQStringGetLength(name);
    void *t_block = nullptr;
    if (!TQMemoryAllocate((size_t(t_length) + 1) * sizeof(unichar_t), t_block))
        return nullptr;
    unichar_t *t_chars = static_cast<unichar_t *>(t_block);
    TQStringGetChars(name, TQRangeMake(0, t_length), t_chars);
    for (uindex_t i = 0; i < t_length; i++)
    {
        // Folds the ASCII capitals at once; TQStringLowercase below takes care of the others.
        if (t_chars[i] >= 'A' && t_chars[i] <= 'Z')
            t_chars[i] = unichar_t(t_chars[i] + 32);
        // The limit of 128 comes first because strchr looks at a single char: U+012F would shrink
        // to 0x2F and pass for a slash. A null character is replaced too, since strchr finds the
        // terminator.
        if (t_chars[i] < 128 && strchr("\r\n\t \"'`*?<>/\\()[]{}|", int(t_chars[i])) != nullptr)
            t_chars[i] = '_';
    }
    TQStringRef t_derived = nullptr;
    if (!TQStringCreateWithCharsAndRelease(t_chars, t_length, t_derived))
        return nullptr;
    TQStringRef t_lowered = nullptr;
    // If the copy or the lowering fails, the search goes on with the name as the loop left it.
    if (TQStringMutableCopy(t_derived, t_lowered))
    {
        if (TQStringLowercase(t_lowered, nullptr))
        {
            TQValueRelease(t_derived);
            t_derived = t_lowered;
        }
        else
            TQValueRelease(t_lowered);
    }
    // "My Stack" has become "my_stack" by now, so "my_stack.tq" is tried and then "my_stack.kwx",
    // each through the whole folder search.
    for (const char *t_format : {"%@.tq", "%@.kwx"})
    {
        TQStringRef t_file = nullptr;
        if (!TQStringFormat(t_file, t_format, t_derived))
            break;
        t_loaded = nullptr;
        uint32_t t_status = loadStackFile(t_file, t_loaded);
        TQValueRelease(t_file);
        if (t_status == 0 && t_loaded != nullptr)
        {
            TQValueRelease(t_derived);
            return t_loaded;
        }
    }
    TQValueRelease(t_derived);
    return nullptr;
}

bool TQDispatch::addLibraryMapping(TQStringRef text)
{
    uindex_t t_colon;
    TQStringRef t_key_text = nullptr, t_value = nullptr;
    bool t_ok;
    // Splits at the first colon only, so "a:b:c" maps a to "b:c". Text without a colon is a key
    // with an empty value.
    if (TQStringFirstIndexOfChar(text, ':', 0, kTQStringCompareExact, t_colon))
        t_ok = TQStringCopySubstring(text, TQRangeMake(0, t_colon), t_key_text) &&
               TQStringCopySubstring(text, TQRangeMake(t_colon + 1, TQStringGetLength(text) - t_colon - 1), t_value);
    else
        t_ok = TQStringCopy(text, t_key_text) && TQStringCopy(kTQEmptyString, t_value);
    TQNameRef t_key = nullptr;
    t_ok = t_ok && TQNameCreateAndRelease(t_key_text, t_key);
    // A name that was made has taken the key's text over, so the text is released here only when
    // no name came of it.
    if (!t_ok && t_key_text != nullptr && t_key == nullptr)
        TQValueRelease(t_key_text);
    t_ok = t_ok && setLibraryMapping(t_key, t_value);
    if (t_key != nullptr)
        TQValueRelease(t_key);
    if (t_value != nullptr)
        TQValueRelease(t_value);
    return t_ok;
}

// ---- the stack's save ----

uint32_t TQStack::saveToFile(TQStringRef path, int32_t version)
{
    // The current card is asked first, so that a script can do the saving itself. A stack without
    // a current card is saved straight away.
    TQMessageStatus t_status =
        m_current_card != nullptr ? TQObjectSendMessage(m_current_card, kTQSaveStackRequestName, nullptr, true, false, false)
                                  : kTQMessageStatusNotHandled;
    // A handler that neither passed the message nor left it unhandled has dealt with the save, and
    // this counts as success without a file being written here.
    if (t_status != kTQMessageStatusPassed && t_status != kTQMessageStatusNotHandled)
        return 0;
    if (g_dispatch == nullptr)
        return 2;
    // A file holds a main stack with its substacks, so saving a substack saves the main stack it
    // belongs to.
    TQStack *t_stack = g_dispatch->isTopLevelStack(this) ? this : getMainStack();
    return g_dispatch->saveStack(t_stack, path, version);
}

// ---- deployed start-up ----

namespace
{
// Null means that no relaunch is offered. It is read during TQDeployedStartup, so it has to be set
// before that.
TQDeployRelaunchHandler s_relaunch_handler = nullptr;
}  // namespace

void TQDeploySetRelaunchHandler(TQDeployRelaunchHandler handler)
{
    s_relaunch_handler = handler;
}

uint32_t TQDeployedStartup(TQDispatch *dispatch, const TQStringRef *script_arguments, uindex_t count)
{
    // With a null buffer getcwd allocates the text itself, so it is returned with free and not
    // with the foundation's allocator.
    char *t_cwd = getcwd(nullptr, 0);
    TQStringRef t_folder = nullptr;
    if (t_cwd != nullptr && *t_cwd != '\0' &&
        TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_cwd), uindex_t(strlen(t_cwd)), t_folder))
    {
        dispatch->setStartupFolder(t_folder);
        TQValueRelease(t_folder);
    }
    free(t_cwd);
    if (g_engine_path != nullptr)
    {
        uindex_t t_slash;
        TQStringRef t_program = nullptr;
        // The folder is the part before the last slash: "/opt/app/engine" gives "/opt/app". A path
        // without a slash gives an empty folder.
        if (!TQStringLastIndexOfChar(g_engine_path, '/', TQStringGetLength(g_engine_path), kTQStringCompareExact,
                                     t_slash))
            t_program = TQValueRetain(kTQEmptyString);
        else if (!TQStringCopySubstring(g_engine_path, TQRangeMake(0, t_slash), t_program))
            t_program = nullptr;
        if (t_program != nullptr)
        {
            dispatch->setProgramFolder(t_program);
            TQValueRelease(t_program);
        }
    }

    // The section's first four bytes say where the program is: 0 means no capsule and a stack file
    // from the command line, a negative number a capsule in a file, a positive one a capsule in
    // the section. A null section counts as 0.
    int32_t t_word = 0;
    if (g_project_section != nullptr)
        memcpy(&t_word, g_project_section, 4);
    TQStack *t_main = nullptr;
    if (t_word == 0)
    {
        if (count < 1)
        {
            SetResult("no stackfile to run");
            return 2;
        }
        if (dispatch->loadStackFile(script_arguments[0], t_main) != 0 || t_main == nullptr)
        {
            SetResult("failed to read stackfile");
            return 2;
        }
        // Done after loading, so the running script sees the stack as the command and only what
        // follows it as arguments.
        RemoveFirstCommandItem(script_arguments[0]);
    }
    else
    {
        TQCapsuleContext t_context;
        t_context.operations = &kCapsuleOperations;
        TQCapsuleReader *t_reader = nullptr;
        if (!TQCapsuleReaderCreate(TQCapsuleHandleRecord, &t_context, t_reader))
            return 2;
        bool t_added;
        if (t_word < 0)
        {
            char *t_path = PathText(g_engine_path);
            size_t t_length = t_path != nullptr ? strlen(t_path) : 0;
            // Five more characters hold ".dat" and the terminator; the capsule's file is named
            // after the engine with this ending.
            char *t_dat = t_path != nullptr ? new (std::nothrow) char[t_length + 5] : nullptr;
            if (t_dat != nullptr)
                snprintf(t_dat, t_length + 5, "%s.dat", t_path);
            t_added = t_dat != nullptr && TQCapsuleReaderAddFile(t_reader, t_dat, 0, true);
            delete[] t_dat;
            TQMemoryDeallocate(t_path);
        }
        else
            t_added = TQCapsuleReaderAddData(t_reader, g_project_section + 4, uint32_t(t_word) - 4, true);
        if (!t_added || !TQCapsuleReaderProcess(t_reader))
        {
            TQCapsuleReaderDestroy(t_reader);
            return 2;
        }
        // The reader can go before the stack is used, since the result is kept in t_context, which
        // belongs to this function.
        TQCapsuleReaderDestroy(t_reader);
        t_main = static_cast<TQStack *>(t_context.main_stack);
        if (t_main == nullptr)
        {
            SetResult("failed to read standalone stack");
            return 2;
        }
        // The identity is the main stack's name. A headless run has no
        // window to take relaunches and is never relayed.
        if (s_relaunch_handler != nullptr && !g_no_ui && t_main->handlesMessage(kTQRelaunchName) &&
            s_relaunch_handler(TQNameGetString(t_main->getName())))
        {
            // A handler that accepts the relaunch ends this process with success, before any stack
            // becomes the default or any script receives startUp.
            g_exit_status = 0;
            g_quit = true;
            return 0;
        }
    }

    // Both handles are set before sendStartUp, which finds its card through g_default_stack.
    TQObjectHandleAssign(g_chosen_default_stack, t_main);
    TQObjectHandleAssign(g_default_stack, t_main);
    TQModeResetCursors();
    dispatch->forgetResetCursors();
    TQImageInitToolCursors();
    g_allowinterrupts = false;
    t_main->holdForSubstacks(false);
    // Behaviors are resolved before the first message is sent, so that startUp can already reach
    // their handlers.
    dispatch->resolvePendingBehaviours();
    dispatch->sendStartUp();
    // A startUp handler may have asked to quit; the stack is then not opened at all.
    if (g_quit)
        return 0;
    // -u runs stay without windows.
    if (g_no_ui || !TQStackPlatformSeamIsInstalled())
        (void)t_main->openHeadless();
    else
        (void)t_main->openInMode(kTQWindowModeDefault);
    return 0;
}

void TQDispatch::sendStartUp()
{
    // With no default stack, or one without a current card, there is no receiver and the message
    // is left out.
    TQObject *t_default = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    TQObject *t_card = t_default != nullptr ? static_cast<TQStack *>(t_default)->getCurrentCard() : nullptr;
    if (t_card != nullptr)
        (void)TQObjectSendMessage(t_card, kTQStartUpName, nullptr, true, false, false);
}
