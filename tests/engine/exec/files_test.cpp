// Files, processes and folders by name, over real files and children.

#include "engine/exec/files.h"

#include "engine/exec/global-settings.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-tables.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "platform/linux/posix-processes.h"
#include "platform/linux/posix-system.h"
#include "tests/engine/exec/exec_test_support.h"
#include "tests/support/canary_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

std::string Utf8(TQValueRef value)
{
    return exectest::ValueText(value);
}

using exectest::Str;
using testsupport::ReadFile;
using testsupport::WriteFile;

TQNameRef Name(const std::string &text)
{
    TQNameRef t_name = nullptr;
    TQStringRef t_string = Str(text);
    EXPECT_TRUE(TQNameCreateAndRelease(t_string, t_name));
    return t_name;
}

class Files : public exectest::FolderTest
{
protected:
    Files() : exectest::FolderTest("files") {}

    void SetUp() override
    {
        exectest::FolderTest::SetUp();
        m_saved_shell = g_shellcommand;
        g_shellcommand = TQValueRetain(TQSTR("/bin/sh"));
        TQPosixInstallSignalHandlers();
    }
    void TearDown() override
    {
        TQFileTablesFinalize();
        TQValueRelease(g_shellcommand);
        g_shellcommand = m_saved_shell;
        exectest::FolderTest::TearDown();
    }
    std::string Errors()
    {
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(TQExecErrors->copyText(t_text));
        std::string t_out = Utf8(t_text);
        TQValueRelease(t_text);
        return t_out;
    }
    void ResetContext()
    {
        ctxt.status = kTQExecStatusNormal;
        TQResultSetEmpty(ctxt);
    }

    void Open(const std::string &path, uint32_t mode, uint32_t encoding)
    {
        TQNameRef t_name = Name(path);
        TQFilesExecOpenFile(ctxt, t_name, mode, encoding);
        TQValueRelease(t_name);
    }

    // A read for a count; the value as text (or bytes) and the status.
    std::string ReadFor(const std::string &path, uint32_t count, uint32_t kind, TQReadStatus &r_status,
                        uint32_t form = kTQFilePositionCurrent, int64_t position = 0, double seconds = 10.0)
    {
        TQNameRef t_name = Name(path);
        TQValueRef t_value = nullptr;
        r_status = kTQReadStatusComplete;
        bool t_fetched = TQFilesFetchFromFileFor(ctxt, t_name, form, position, count, kind, seconds,
                                                 kTQTimeUnitSeconds, t_value, r_status);
        TQValueRelease(t_name);
        if (!t_fetched)
            return "<not fetched>";
        std::string t_text = Utf8(t_value);
        TQValueRelease(t_value);
        return t_text;
    }

    std::string ReadUntil(const std::string &path, const std::string &delimiter, TQReadStatus &r_status)
    {
        TQNameRef t_name = Name(path);
        TQStringRef t_delimiter = Str(delimiter);
        TQValueRef t_value = nullptr;
        bool t_fetched = TQFilesFetchFromFileUntil(ctxt, t_name, kTQFilePositionCurrent, 0, t_delimiter, 10.0,
                                                   kTQTimeUnitSeconds, t_value, r_status);
        TQValueRelease(t_delimiter);
        TQValueRelease(t_name);
        if (!t_fetched)
            return "<not fetched>";
        std::string t_text = Utf8(t_value);
        TQValueRelease(t_value);
        return t_text;
    }

    void Write(const std::string &path, const std::string &text, uint32_t kind)
    {
        TQNameRef t_name = Name(path);
        TQStringRef t_text = Str(text);
        TQFilesExecWriteToFile(ctxt, t_name, t_text, kind);
        TQValueRelease(t_text);
        TQValueRelease(t_name);
    }

    void Close(const std::string &path)
    {
        TQNameRef t_name = Name(path);
        TQFilesExecCloseFile(ctxt, t_name);
        TQValueRelease(t_name);
    }

private:
    TQStringRef m_saved_shell = nullptr;
};

// ---- reading ----

TEST_F(Files, ReadsByKindEncodingAndPosition)
{
    struct Case
    {
        const char *label;
        std::string bytes;
        uint32_t encoding;
        uint32_t form;
        int64_t position;
        uint32_t count;
        uint32_t kind;
        std::string value;
        TQReadStatus status;
    };
    const std::string kFF8(8, '\xFF');
    const Case kCases[] = {
        // The mark decides the encoding and is read as a character.
        {"utf8 mark", "\xEF\xBB\xBFxy", kTQFileEncodingDetect, 0, 0, 2, kTQFileChunkChar, "\xEF\xBB\xBFx", kTQReadStatusComplete},
        {"utf16le mark", std::string("\xFF\xFE" "A\0B\0", 6), kTQFileEncodingDetect, 0, 0, 3, kTQFileChunkChar, "\xEF\xBB\xBF" "AB", kTQReadStatusComplete},
        {"utf16be", std::string("\0A\0B", 4), kTQFileEncodingUTF16BE, 0, 0, 2, kTQFileChunkCodepoint, "AB", kTQReadStatusComplete},
        // A broken sequence is one replacement character; the byte that broke
        // it starts the next.
        {"broken utf8", "\xC3\xC3\xA9", kTQFileEncodingUTF8, 0, 0, 2, kTQFileChunkCodepoint, "\xEF\xBF\xBD\xC3\xA9", kTQReadStatusComplete},
        {"cr lf line", "a\r\nb", kTQFileEncodingNative, 0, 0, 1, kTQFileChunkLine, "a\n", kTQReadStatusComplete},
        {"two lines", "a\nb\nc", kTQFileEncodingDetect, 0, 0, 2, kTQFileChunkLine, "a\nb\n", kTQReadStatusComplete},
        {"items", "1,2,3", kTQFileEncodingNative, 0, 0, 2, kTQFileChunkItem, "1,2,", kTQReadStatusComplete},
        {"words", "  one two three", kTQFileEncodingNative, 0, 0, 2, kTQFileChunkWord, "one two ", kTQReadStatusComplete},
        {"line at end", "abc", kTQFileEncodingNative, 0, 0, 1, kTQFileChunkLine, "abc", kTQReadStatusEnd},
        {"bytes at", "abcdef", kTQFileEncodingBinary, kTQFilePositionAt, 1, 3, kTQFileChunkByte, "bcd", kTQReadStatusComplete},
        {"bytes from end", "abcdef", kTQFileEncodingBinary, kTQFilePositionFromEnd, -3, 5, kTQFileChunkByte, "def", kTQReadStatusEnd},
        // Short data: the missing items read as 0.
        {"int2 short", std::string("\x01\x00\x02\x00", 4), kTQFileEncodingBinary, 0, 0, 3, kTQFileChunkInt2, "1,2,0", kTQReadStatusEnd},
        {"int1", "\xFF\x7F", kTQFileEncodingBinary, 0, 0, 2, kTQFileChunkInt1, "-1,127", kTQReadStatusComplete},
        {"uint4 unsigned", "\xFF\xFF\xFF\xFF", kTQFileEncodingBinary, 0, 0, 1, kTQFileChunkUInt4, "4294967295", kTQReadStatusComplete},
        {"int4", "\xFF\xFF\xFF\xFF", kTQFileEncodingBinary, 0, 0, 1, kTQFileChunkInt4, "-1", kTQReadStatusComplete},
        // Eight-byte integers are read whole.
        {"int8", kFF8 + "z", kTQFileEncodingBinary, 0, 0, 1, kTQFileChunkInt8, "-1", kTQReadStatusComplete},
        {"uint8", kFF8, kTQFileEncodingBinary, 0, 0, 1, kTQFileChunkUInt8, "18446744073709551615", kTQReadStatusComplete},
        {"real8", std::string("\0\0\0\0\0\0\xF8\x3F", 8), kTQFileEncodingBinary, 0, 0, 1, kTQFileChunkReal8, "1.500000", kTQReadStatusComplete},
        {"words in utf16 are fine, bytes are not", "ab", kTQFileEncodingUTF16LE, 0, 0, 1, kTQFileChunkByte, "<none>", kTQReadStatusError},
    };
    int t_number = 0;
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.label);
        std::string t_path = Path("read" + std::to_string(t_number++));
        WriteFile(t_path, t_case.bytes);
        ResetContext();
        Open(t_path, kTQOpenModeRead, t_case.encoding);
        ASSERT_EQ(Result(), "");
        TQReadStatus t_status;
        EXPECT_EQ(ReadFor(t_path, t_case.count, t_case.kind, t_status, t_case.form, t_case.position), t_case.value);
        EXPECT_EQ(t_status, t_case.status);
        Close(t_path);
    }
}

TEST_F(Files, UntilReadsToTheEndOrTheDelimiter)
{
    std::string t_path = Path("until");
    WriteFile(t_path, "ab;cd\r\nef");
    Open(t_path, kTQOpenModeRead, kTQFileEncodingNative);
    TQReadStatus t_status = kTQReadStatusComplete;
    EXPECT_EQ(ReadUntil(t_path, ";", t_status), "ab;");
    EXPECT_EQ(t_status, kTQReadStatusComplete);
    // The end-of-file constant reads the rest and always says "eof".
    EXPECT_EQ(ReadUntil(t_path, std::string(1, '\x04'), t_status), "cd\r\nef");
    EXPECT_EQ(t_status, kTQReadStatusEnd);

    Open(t_path, kTQOpenModeRead, kTQFileEncodingNative);
    // An empty delimiter reads what there is.
    EXPECT_EQ(ReadUntil(t_path, "", t_status), "ab;cd\r\nef");
    EXPECT_EQ(t_status, kTQReadStatusEnd);
}

// A character is known to end only when the next one has been read; that
// next one waits in the entry for the following read, and a seek drops it.
TEST_F(Files, CharacterLookAheadIsKeptUntilASeek)
{
    std::string t_path = Path("ahead");
    WriteFile(t_path, "ab\xC3\xA9");
    Open(t_path, kTQOpenModeRead, kTQFileEncodingUTF8);
    TQReadStatus t_status;
    EXPECT_EQ(ReadFor(t_path, 1, kTQFileChunkChar, t_status), "a");
    EXPECT_EQ(ReadFor(t_path, 1, kTQFileChunkChar, t_status), "b");
    EXPECT_EQ(ReadFor(t_path, 1, kTQFileChunkChar, t_status), "\xC3\xA9");
    EXPECT_EQ(ReadFor(t_path, 1, kTQFileChunkChar, t_status), "");
    EXPECT_EQ(t_status, kTQReadStatusEnd);

    TQNameRef t_name = Name(t_path);
    TQFilesExecSeekTo(ctxt, 0, t_name);
    EXPECT_EQ(ReadFor(t_path, 1, kTQFileChunkChar, t_status), "a");
    TQFilesExecSeekTo(ctxt, 2, t_name);
    EXPECT_EQ(ReadFor(t_path, 1, kTQFileChunkChar, t_status), "\xC3\xA9");
    TQValueRelease(t_name);
}

// ---- opening ----

TEST_F(Files, OpenModesAndTheirFailures)
{
    std::string t_missing = Path("missing");
    Open(t_missing, kTQOpenModeRead, kTQFileEncodingNative);
    EXPECT_EQ(Result(), "can't open that file");
    for (uint32_t t_mode : {kTQOpenModeWrite, kTQOpenModeAppend, kTQOpenModeUpdate})
    {
        std::string t_path = Path("made" + std::to_string(t_mode));
        ResetContext();
        Open(t_path, t_mode, kTQFileEncodingNative);
        EXPECT_EQ(Result(), "");
        EXPECT_EQ(access(t_path.c_str(), F_OK), 0);
    }

    // "neither" fails, having closed the earlier entry of the name.
    std::string t_path = Path("made4");
    Open(t_path, kTQOpenModeNeither, kTQFileEncodingNative);
    EXPECT_EQ(Result(), "can't open that file");
    TQStringRef t_list = nullptr;
    TQFilesEvalOpenFiles(ctxt, t_list);
    EXPECT_EQ(Utf8(t_list), Path("made0") + "\n" + Path("made5"));
    TQValueRelease(t_list);

    ResetContext();
    Close(Path("not open"));
    EXPECT_EQ(Result(), "file is not open");

    // An existing file opened for append keeps its contents; a write lands
    // at the end. Reading from it is refused.
    std::string t_log = Path("log");
    WriteFile(t_log, "old\n");
    ResetContext();
    Open(t_log, kTQOpenModeAppend, kTQFileEncodingNative);
    Write(t_log, "new\r\n", kTQFileChunkChar);
    EXPECT_EQ(Result(), "");
    TQReadStatus t_status;
    EXPECT_EQ(ReadFor(t_log, 1, kTQFileChunkLine, t_status), "<not fetched>");
    EXPECT_EQ(Result(), "file is not open for read");
    Close(t_log);
    EXPECT_EQ(ReadFile(t_log), "old\nnew\n");

    // Seeks are execution errors.
    TQNameRef t_name = Name(t_log);
    ResetContext();
    TQFilesExecSeekTo(ctxt, 0, t_name);
    EXPECT_EQ(Errors(), "523,0,0");
    TQValueRelease(t_name);
}

TEST_F(Files, UpdateWritesInPlaceAndFromTheEnd)
{
    std::string t_path = Path("update");
    WriteFile(t_path, "abcdef");
    Open(t_path, kTQOpenModeUpdate, kTQFileEncodingBinary);
    TQNameRef t_name = Name(t_path);
    TQStringRef t_text = Str("XY");
    TQFilesExecWriteToFileAt(ctxt, t_name, t_text, kTQFileChunkChar, 0);
    TQFilesExecWriteToFileAt(ctxt, t_name, t_text, kTQFileChunkChar, -2);
    EXPECT_EQ(Result(), "");
    TQReadStatus t_status;
    EXPECT_EQ(ReadFor(t_path, 6, kTQFileChunkByte, t_status, kTQFilePositionAt, 0), "XYcdXY");
    TQValueRelease(t_text);
    TQValueRelease(t_name);
}

// ---- writing ----

TEST_F(Files, NumbersAreWrittenBigEndianAndReadInHostOrder)
{
    struct Case
    {
        const char *text;
        uint32_t kind;
        std::string bytes;
        const char *result;
        const char *errors;
    };
    const Case kCases[] = {
        {"1,2", kTQFileChunkInt2, std::string("\0\x01\0\x02", 4), "", ""},
        {"-1", kTQFileChunkInt8, std::string(8, '\xFF'), "", ""},
        // All 64 bits: the high word is not lost.
        {"5000000000", kTQFileChunkUInt8, std::string("\0\0\0\x01\x2A\x05\xF2\0", 8), "", ""},
        {"-5000000000", kTQFileChunkInt8, std::string("\xFF\xFF\xFF\xFE\xD5\xFA\x0E\0", 8), "", ""},
        {"300", kTQFileChunkUInt1, "\x2C", "", ""},
        {"1.5", kTQFileChunkReal4, std::string("\0\0\xC0\x3F", 4), "", ""},
        {"", kTQFileChunkUInt1, "", "", ""},
        {"1,x", kTQFileChunkInt4, std::string("\0\0\0\x01", 4), "error writing file", "222,0,0"},
    };
    int t_number = 0;
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.text);
        std::string t_path = Path("write" + std::to_string(t_number++));
        ResetContext();
        TQErrorListDelete(TQExecErrors);
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        Open(t_path, kTQOpenModeWrite, kTQFileEncodingBinary);
        Write(t_path, t_case.text, t_case.kind);
        EXPECT_EQ(Result(), t_case.result);
        EXPECT_EQ(Errors(), t_case.errors);
        Close(t_path);
        EXPECT_EQ(ReadFile(t_path), t_case.bytes);
    }

    // Pinned: a number written as int8 reads back byte-swapped on a
    // little-endian machine.
    std::string t_path = Path("pin");
    ResetContext();
    Open(t_path, kTQOpenModeUpdate, kTQFileEncodingBinary);
    Write(t_path, "1", kTQFileChunkInt8);
    TQReadStatus t_status;
    EXPECT_EQ(ReadFor(t_path, 1, kTQFileChunkInt8, t_status, kTQFilePositionAt, 0), "72057594037927936");
}

TEST_F(Files, TextWritesInTheEntrysEncoding)
{
    struct Case
    {
        uint32_t encoding;
        std::string bytes;
    };
    const Case kCases[] = {
        {kTQFileEncodingNative, "a\n\xE9"},
        {kTQFileEncodingUTF8, "a\n\xC3\xA9"},
        {kTQFileEncodingUTF16BE, std::string("\0a\0\n\0\xE9", 6)},
        {kTQFileEncodingUTF32LE, std::string("a\0\0\0\n\0\0\0\xE9\0\0\0", 12)},
        // Binary entries take the text as it is.
        {kTQFileEncodingBinary, "a\r\n\xE9"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.encoding);
        std::string t_path = Path("text" + std::to_string(t_case.encoding));
        ResetContext();
        Open(t_path, kTQOpenModeWrite, t_case.encoding);
        Write(t_path, "a\r\n\xC3\xA9", kTQFileChunkLine);
        Close(t_path);
        EXPECT_EQ(ReadFile(t_path), t_case.bytes);
    }
}

// ---- processes ----

class FileProcesses : public Files
{
protected:
    void OpenProcess(const std::string &command, uint32_t mode, uint32_t encoding)
    {
        TQNameRef t_name = Name(command);
        TQFilesExecOpenProcess(ctxt, t_name, mode, encoding);
        TQValueRelease(t_name);
    }
    void WriteProcess(const std::string &command, const std::string &text)
    {
        TQNameRef t_name = Name(command);
        TQStringRef t_text = Str(text);
        TQFilesExecWriteToProcess(ctxt, t_name, t_text, kTQFileChunkChar);
        TQValueRelease(t_text);
        TQValueRelease(t_name);
    }
    std::string ReadProcessLine(const std::string &command, double seconds, TQReadStatus &r_status)
    {
        TQNameRef t_name = Name(command);
        TQValueRef t_value = nullptr;
        r_status = kTQReadStatusComplete;
        bool t_fetched = TQFilesFetchFromProcessFor(ctxt, t_name, 1, kTQFileChunkLine, seconds, kTQTimeUnitSeconds,
                                                    t_value, r_status);
        TQValueRelease(t_name);
        std::string t_text = t_fetched ? Utf8(t_value) : "<not fetched>";
        TQValueRelease(t_value);
        return t_text;
    }
    std::string ReadProcessToEnd(const std::string &command, TQReadStatus &r_status)
    {
        TQNameRef t_name = Name(command);
        TQStringRef t_delimiter = Str(std::string(1, '\x04'));
        TQValueRef t_value = nullptr;
        bool t_fetched = TQFilesFetchFromProcessUntil(ctxt, t_name, t_delimiter, 25.0, kTQTimeUnitSeconds, t_value, r_status);
        TQValueRelease(t_delimiter);
        TQValueRelease(t_name);
        std::string t_text = t_fetched ? Utf8(t_value) : "<not fetched>";
        TQValueRelease(t_value);
        return t_text;
    }
};

TEST_F(FileProcesses, UpdateTalksThenTheEndCharacterClosesTheInput)
{
    OpenProcess("cat", kTQOpenModeUpdate, kTQFileEncodingNative);
    ASSERT_EQ(Result(), "");
    WriteProcess("cat", "hello\r\n");
    EXPECT_EQ(Result(), "");
    TQReadStatus t_status;
    EXPECT_EQ(ReadProcessLine("cat", 20.0, t_status), "hello\n");
    EXPECT_EQ(t_status, kTQReadStatusComplete);

    // Text up to the end character goes; then cat sees the end of its input
    // and its output can still be read to the end.
    WriteProcess("cat", std::string("bye") + '\x04' + "unsent");
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(ReadProcessToEnd("cat", t_status), "bye");
    EXPECT_EQ(t_status, kTQReadStatusEnd);
    WriteProcess("cat", "more");
    EXPECT_EQ(Result(), "process is not open for write");
}

TEST_F(FileProcesses, ReadTimesOutWhileTheChildIsSilent)
{
    OpenProcess("cat", kTQOpenModeUpdate, kTQFileEncodingNative);
    TQReadStatus t_status;
    EXPECT_EQ(ReadProcessLine("cat", 0.6, t_status), "");
    EXPECT_EQ(t_status, kTQReadStatusTimedOut);
    TQStringRef t_name = Str("cat");
    TQFilesExecKillProcess(ctxt, t_name, nullptr);
    TQValueRelease(t_name);
    EXPECT_EQ(Result(), "");
    TQNameRef t_cat = Name("cat");
    uindex_t t_index;
    EXPECT_FALSE(TQProcessTableFind(t_cat, t_index));
    TQValueRelease(t_cat);
}

TEST_F(FileProcesses, OpenFailuresAreWorded)
{
    OpenProcess("/no/such/program", kTQOpenModeRead, kTQFileEncodingNative);
    EXPECT_EQ(Result(), "can't open process");
    ResetContext();
    OpenProcess("cat", kTQOpenModeWrite, kTQFileEncodingNative);
    OpenProcess("cat", kTQOpenModeWrite, kTQFileEncodingNative);
    EXPECT_EQ(Result(), "process is already open");
    TQReadStatus t_status;
    EXPECT_EQ(ReadProcessLine("cat", 1.0, t_status), "<not fetched>");
    EXPECT_EQ(Result(), "process is not open for read");
}

// kill signals one process by id, never a group: "-<pgid>" and "0" would
// reach every process of the group.
TEST_F(FileProcesses, KillOfANumberReachesOnlyThatProcess)
{
    pid_t t_canary = testsupport::StartCanary();
    ASSERT_GT(t_canary, 0);

    for (std::string t_target : {"-" + std::to_string(t_canary), std::string("0"), std::to_string(t_canary) + "x"})
    {
        TQStringRef t_name = Str(t_target);
        TQStringRef t_signal = Str("9");
        TQFilesExecKillProcess(ctxt, t_name, t_signal);
        TQValueRelease(t_signal);
        TQValueRelease(t_name);
        EXPECT_EQ(kill(t_canary, 0), 0) << t_target;
    }
    TQStringRef t_name = Str(std::to_string(t_canary));
    TQStringRef t_signal = Str("kill");
    TQFilesExecKillProcess(ctxt, t_name, t_signal);
    TQValueRelease(t_signal);
    TQValueRelease(t_name);
    int t_wait_status = 0;
    ASSERT_EQ(waitpid(t_canary, &t_wait_status, 0), t_canary);
    EXPECT_TRUE(WIFSIGNALED(t_wait_status));
    EXPECT_EQ(WTERMSIG(t_wait_status), SIGKILL);
}

TEST_F(Files, SignalNames)
{
    EXPECT_EQ(TQFilesSignalNumber("usr1"), 10);
    EXPECT_EQ(TQFilesSignalNumber("KILL"), 9);
    EXPECT_EQ(TQFilesSignalNumber("waiting"), 100);
    EXPECT_EQ(TQFilesSignalNumber("nonsense"), 15);
}

TEST_F(Files, ShellResultAndOutput)
{
    struct Case
    {
        const char *command;
        const char *output;
        const char *result;
    };
    const Case kCases[] = {
        {"echo hi; exit 3", "hi\n", "3"},
        {"printf 'a\\nb'", "a\nb", ""},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.command);
        ResetContext();
        TQStringRef t_command = Str(t_case.command);
        TQStringRef t_output = nullptr;
        TQFilesEvalShell(ctxt, t_command, t_output);
        TQValueRelease(t_command);
        EXPECT_EQ(Utf8(t_output), t_case.output);
        EXPECT_EQ(Result(), t_case.result);
        TQValueRelease(t_output);
    }
    TQValueRelease(g_shellcommand);
    g_shellcommand = TQValueRetain(kTQEmptyString);
    TQStringRef t_command = Str("true");
    TQStringRef t_output = nullptr;
    TQFilesEvalShell(ctxt, t_command, t_output);
    TQValueRelease(t_command);
    EXPECT_EQ(t_output, nullptr);
    EXPECT_EQ(Errors(), "539,0,0,no shell");
}

// ---- folders ----

TEST_F(Files, ListingsAndTheirDetailedLines)
{
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    WriteFile(Path("a b.txt"), "12345");
    ASSERT_EQ(chmod(Path("a b.txt").c_str(), 0644), 0);
    WriteFile(Path("c"), "");

    auto t_listing = [&](const std::string &folder, bool files, bool detailed) {
        TQStringRef t_folder = Str(folder);
        TQStringRef t_text = nullptr;
        TQFilesEvalFileListing(ctxt, t_folder, files, detailed, false, t_text);
        TQValueRelease(t_folder);
        std::string t_out = Utf8(t_text);
        TQValueRelease(t_text);
        std::vector<std::string> t_lines;
        std::stringstream t_stream(t_out);
        std::string t_line;
        while (std::getline(t_stream, t_line))
            t_lines.push_back(t_line);
        std::sort(t_lines.begin(), t_lines.end());
        return t_lines;
    };
    EXPECT_EQ(t_listing(m_folder, true, false), (std::vector<std::string>{"a b.txt", "c"}));
    EXPECT_EQ(t_listing(m_folder, false, false), (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(t_listing(Path("sub"), false, false), (std::vector<std::string>{".."}));
    EXPECT_TRUE(t_listing(Path("nowhere"), true, false).empty());

    std::vector<std::string> t_detailed = t_listing(m_folder, true, true);
    ASSERT_EQ(t_detailed.size(), 2u);
    struct stat t_status;
    ASSERT_EQ(stat(Path("a b.txt").c_str(), &t_status), 0);
    std::string t_expected = "a+b.txt,5,,," + std::to_string(t_status.st_mtime) + "," + std::to_string(t_status.st_atime) +
                             ",," + std::to_string(t_status.st_uid) + "," + std::to_string(t_status.st_gid) + ",644,";
    EXPECT_EQ(t_detailed[0], t_expected);
}

TEST_F(Files, RenameDeleteAndCreate)
{
    WriteFile(Path("from"), "x");
    TQStringRef t_from = Str(Path("from"));
    TQStringRef t_to = Str(Path("to"));

    // Renaming changes the disk: secure mode refuses it.
    g_secure_mode_mask = kTQSecurityDisk;
    TQFilesExecRename(ctxt, t_from, t_to);
    EXPECT_EQ(Errors(), "679,0,0");
    EXPECT_EQ(access(Path("from").c_str(), F_OK), 0);
    g_secure_mode_mask = 0;

    ResetContext();
    TQFilesExecRename(ctxt, t_from, t_to);
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(ReadFile(Path("to")), "x");
    TQFilesExecRename(ctxt, t_from, t_to);
    EXPECT_EQ(Result(), "can't rename file");

    // Deleting an open file closes it first.
    ResetContext();
    Open(Path("to"), kTQOpenModeRead, kTQFileEncodingNative);
    TQFilesExecDeleteFile(ctxt, t_to);
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(g_open_file_count, 0u);
    TQFilesExecDeleteFile(ctxt, t_to);
    EXPECT_EQ(Result(), "can't delete that file");

    ResetContext();
    TQStringRef t_folder = Str(Path("made"));
    TQFilesExecCreateFolder(ctxt, t_folder);
    EXPECT_EQ(Result(), "");
    bool t_there = false;
    TQFilesEvalThereIsAFolder(ctxt, t_folder, false, t_there);
    EXPECT_TRUE(t_there);
    TQFilesEvalThereIsAFile(ctxt, t_folder, true, t_there);
    EXPECT_TRUE(t_there);
    TQFilesExecDeleteFile(ctxt, t_folder);
    EXPECT_EQ(Result(), "");
    TQValueRelease(t_folder);
    TQValueRelease(t_to);
    TQValueRelease(t_from);
}

}  // namespace

// ---- the system-interface forwards ----

#include "engine/exec/system-environment.h"

namespace
{

TEST_F(Files, RunShellCommandWordsTheExitStatus)
{
    TQStringRef t_command = Str("echo out; exit 3");
    TQStringRef t_output = nullptr;
    ASSERT_EQ(TQSystemRunShellCommand(t_command, t_output), 0u);
    EXPECT_EQ(Utf8(t_output), "out\n");
    EXPECT_EQ(Result(), "3");
    TQValueRelease(t_output);
    TQValueRelease(t_command);

    t_command = Str("true");
    ASSERT_EQ(TQSystemRunShellCommand(t_command, t_output), 0u);
    EXPECT_EQ(Result(), "");
    TQValueRelease(t_output);

    // No shell: nothing is touched.
    TQResultSetCString(ctxt, "kept");
    TQValueRelease(g_shellcommand);
    g_shellcommand = TQValueRetain(kTQEmptyString);
    t_output = nullptr;
    EXPECT_EQ(TQSystemRunShellCommand(t_command, t_output), 2u);
    EXPECT_EQ(t_output, nullptr);
    EXPECT_EQ(Result(), "kept");
    TQValueRelease(t_command);
}

TEST_F(Files, ServicesLinuxLacksAreNotSupported)
{
    TQValueRef t_value = nullptr;
    TQStringRef t_type = nullptr;
    TQStringRef t_error = nullptr;
    EXPECT_TRUE(TQSystemQueryRegistry(kTQEmptyString, t_value, t_type, t_error));
    EXPECT_EQ(t_value, nullptr);
    EXPECT_EQ(Utf8(t_error), "not supported");
    TQValueRelease(t_error);
    EXPECT_EQ(TQSystemGetProcessType(), 1u);
    EXPECT_EQ(Result(), "not supported");
}

}  // namespace
