// A process's output and the splitting of command lines, against outside
// bytes. The output is written into a pipe whose read end stands in the
// process table as an ended child's output; reads for counts of every kind
// and up to delimiters then take it in the encoding the input chooses. Every
// read ends with a known status, binary reads give the written bytes in
// order, and an entry read to its end leaves the table. Command lines split
// as open process and the engine split them: every word lies in the line,
// after the word before it.
//
// Input: a selector byte (bit 0 splits command lines instead; bits 1-4 the
// encoding), a read count byte, then per read a kind byte and a count byte
// and a delimiter piece ended by a zero byte; the rest is the output (or
// the command line).
#include "fuzz/fuzz-support.h"

#include "engine/exec/files.h"
#include "engine/exec/text-utilities.h"
#include "engine/runtime/file-tables.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/exec-context.h"
#include "platform/linux/posix-processes.h"
#include "platform/linux/posix-system.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

using fuzz::Check;

namespace
{

const uint32_t kKinds[] = {kTQFileChunkByte,  kTQFileChunkChar, kTQFileChunkCodepoint, kTQFileChunkCodeunit,
                           kTQFileChunkInt2,  kTQFileChunkInt4, kTQFileChunkItem,      kTQFileChunkLine,
                           kTQFileChunkReal8, kTQFileChunkWord, kTQFileChunkUInt1};

// Each word in the line, in order.
void CheckWords(const std::string &line, char **words, uindex_t count)
{
    size_t t_at = 0;
    for (uindex_t i = 0; i < count; i++)
    {
        Check(words[i] != nullptr, "a word is missing");
        size_t t_found = line.find(words[i], t_at);
        Check(t_found != std::string::npos, "a word is not in the line after the one before");
        t_at = t_found + strlen(words[i]);
    }
}

void SplitCommandLines(const std::string &line)
{
    char **t_words = nullptr;
    uindex_t t_count = 0;
    Check(TQPosixSplitCommandLine(line.c_str(), t_words, t_count), "open process split failed");
    Check(t_count == 0 || t_words[t_count] == nullptr, "the words do not end with a null");
    CheckWords(line, t_words, t_count);
    TQCStringArrayFree(t_words, t_count);

    Check(TQCStringSplitArguments(line.c_str(), t_words, t_count), "the engine's split failed");
    CheckWords(line, t_words, t_count);
    for (uindex_t i = 0; i < t_count; i++)
        Check(*t_words[i] != '\0', "an empty word");
    TQCStringArrayFree(t_words, t_count);
}

TQSystemInterface *s_system = nullptr;

bool Start()
{
    if (!TQPredefinedNamesCreate())
        return false;
    s_system = new TQPosixSystemInterface;
    g_system_interface = s_system;
    return true;
}

void ReadOutput(fuzz::Input &x_input, uint32_t encoding)
{
    uint8_t t_reads = x_input.Byte() % 32;
    struct Read
    {
        uint32_t kind, count;
        std::string delimiter;
        bool until;
    };
    Read t_plan[32];
    for (uint8_t i = 0; i < t_reads; i++)
    {
        uint8_t t_kind = x_input.Byte();
        t_plan[i].kind = kKinds[(t_kind & 0x7F) % std::size(kKinds)];
        t_plan[i].until = (t_kind & 0x80) != 0;
        t_plan[i].count = x_input.Byte();
        t_plan[i].delimiter = x_input.Piece();
    }
    std::string t_output = x_input.Rest();

    int t_pipe[2];
    Check(pipe2(t_pipe, O_CLOEXEC) == 0, "no pipe");
    // Smaller than any pipe's buffer, so the write never waits.
    Check(write(t_pipe[1], t_output.data(), t_output.size()) == ssize_t(t_output.size()), "output not written");
    close(t_pipe[1]);
    TQFileHandle *t_handle = s_system->openStdFile(t_pipe[0], kTQSystemOpenModeRead);
    Check(t_handle != nullptr, "no handle");
    TQNameRef t_name = TQNAME("fuzzed process");
    Check(TQProcessTableAdd(t_name, kTQOpenModeRead, encoding, nullptr, t_handle, 0), "process not added");

    TQExecContext t_ctxt;
    std::string t_taken;
    bool t_binary = encoding == kTQFileEncodingBinary;
    for (uint8_t i = 0; i < t_reads; i++)
    {
        TQValueRef t_value = nullptr;
        TQReadStatus t_status = kTQReadStatusComplete;
        bool t_found;
        if (t_plan[i].until)
        {
            TQStringRef t_delimiter = fuzz::NativeText(reinterpret_cast<const uint8_t *>(t_plan[i].delimiter.data()),
                                                       t_plan[i].delimiter.size());
            t_found = TQFilesFetchFromProcessUntil(t_ctxt, t_name, t_delimiter, 0.0, kTQTimeUnitSeconds, t_value,
                                                   t_status);
            TQValueRelease(t_delimiter);
        }
        else
            t_found = TQFilesFetchFromProcessFor(t_ctxt, t_name, t_plan[i].count, t_plan[i].kind, 0.0,
                                                 kTQTimeUnitSeconds, t_value, t_status);
        TQErrorReset();
        if (!t_found)
            break;
        Check(t_status == kTQReadStatusComplete || t_status == kTQReadStatusEnd || t_status == kTQReadStatusError ||
                  t_status == kTQReadStatusTimedOut,
              "unknown read status");
        if (t_binary && t_value != nullptr && TQValueGetTypeCode(t_value) == kTQValueTypeCodeData &&
            (t_plan[i].until || t_plan[i].kind == kTQFileChunkByte))
            t_taken.append(reinterpret_cast<const char *>(TQDataGetBytePtr(static_cast<TQDataRef>(t_value))),
                           TQDataGetLength(static_cast<TQDataRef>(t_value)));
        else if (t_value != nullptr)
            t_binary = false;
        TQValueRelease(t_value);
    }
    if (t_binary)
        Check(t_output.compare(0, t_taken.size(), t_taken) == 0, "binary reads are not the output in order");

    // What the reads left behind goes with the entry.
    uindex_t t_index;
    if (TQProcessTableFind(t_name, t_index))
    {
        s_system->closeProcess(t_index);
        TQProcessTableReap();
    }
    Check(!TQProcessTableFind(t_name, t_index), "the process stayed in the table");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("process_fuzz", size, 16384) || size < 1)
        return 0;
    static const bool s_started = Start();
    Check(s_started, "start-up failed");

    fuzz::Input t_input(data, size);
    uint8_t t_selector = t_input.Byte();
    if ((t_selector & 1) != 0)
        SplitCommandLines(t_input.Rest());
    else
        ReadOutput(t_input, 1 + (t_selector >> 1) % 9);
    return fuzz::Finish();
}
