// The capsule reader: lengths, buffer boundaries, headers and broken input.
#include "engine/extensions/externals.h"
#include "engine/objects/storage/capsule.h"

#include "engine/objects/object/object.h"
#include "engine/runtime/globals.h"
#include "engine/script/variable.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "tests/foundation/allocation-probe.h"
#include "tools/capsule/capsule-writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using capsule::Bytes;
using namespace std::string_literals;

Bytes Text(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

std::string Utf8(TQStringRef string)
{
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (string == nullptr || !TQStringConvertToBytes(string, kTQStringEncodingUTF8, false, t_bytes, t_count))
        return "<none>";
    std::string t_text(reinterpret_cast<const char *>(t_bytes), t_count);
    TQMemoryDeallocate(t_bytes);
    return t_text;
}

Bytes Filled(size_t size, uint32_t seed)
{
    Bytes t_bytes(size);
    for (size_t i = 0; i < size; i++)
    {
        seed = seed * 1103515245 + 12345;
        t_bytes[i] = uint8_t(seed >> 16);
    }
    return t_bytes;
}

// What a handler saw of one record.
struct Seen
{
    uint32_t type;
    uint32_t length;
    Bytes read;
};

// Records every record, reading the first `read_limit` payload bytes (all
// of them by default) and checking checksum records against the digest.
struct Recorder
{
    std::vector<Seen> seen;
    uint32_t read_limit = UINT32_MAX;
    bool checksums_match = true;

    static bool Handle(void *context, const uint8_t digest[16], uint32_t type, uint32_t length, TQFileHandle *payload)
    {
        Recorder *t_self = static_cast<Recorder *>(context);
        Seen t_seen{type, length, Bytes(std::min(length, t_self->read_limit))};
        uindex_t t_read = 0;
        if (!t_seen.read.empty() && !payload->read(t_seen.read.data(), uindex_t(t_seen.read.size()), t_read))
            return false;
        t_seen.read.resize(t_read);
        if (type == capsule::kTypeChecksum && (t_read != 16 || memcmp(t_seen.read.data(), digest, 16) != 0))
            t_self->checksums_match = false;
        t_self->seen.push_back(std::move(t_seen));
        return true;
    }
};

bool RunCapsule(const Bytes &deflated, TQCapsuleRecordHandler handler, void *context)
{
    TQCapsuleReader *t_reader = nullptr;
    if (!TQCapsuleReaderCreate(handler, context, t_reader))
        return false;
    bool t_ok = TQCapsuleReaderAddData(t_reader, deflated.data(), uint32_t(deflated.size()), true) &&
                TQCapsuleReaderProcess(t_reader);
    TQCapsuleReaderDestroy(t_reader);
    return t_ok;
}

Bytes Deflated(const Bytes &inflated, int level = 6)
{
    Bytes t_deflated;
    EXPECT_TRUE(capsule::Deflate(inflated, level, t_deflated));
    return t_deflated;
}

TEST(CapsuleReader, EveryLengthResidueAndPartialReads)
{
    // Payloads of 0 to 9 bytes, each left partly unread, and the records
    // after them still found.
    for (uint32_t t_limit : {UINT32_MAX, 2u, 0u})
    {
        Bytes t_inflated;
        for (uint32_t t_length = 0; t_length < 10; t_length++)
            capsule::AppendRecord(t_inflated, 7, Filled(t_length, t_length));
        capsule::AppendChecksumAndEnd(t_inflated);
        Recorder t_recorder;
        t_recorder.read_limit = t_limit;
        ASSERT_TRUE(RunCapsule(Deflated(t_inflated), Recorder::Handle, &t_recorder)) << t_limit;
        ASSERT_EQ(t_recorder.seen.size(), 12u);
        for (uint32_t t_length = 0; t_length < 10; t_length++)
        {
            const Seen &t_seen = t_recorder.seen[t_length];
            EXPECT_EQ(t_seen.type, 7u);
            EXPECT_EQ(t_seen.length, t_length);
            Bytes t_expected = Filled(t_length, t_length);
            t_expected.resize(std::min(t_length, t_limit));
            EXPECT_EQ(t_seen.read, t_expected);
        }
        EXPECT_EQ(t_recorder.seen[10].type, 2u);
        EXPECT_EQ(t_recorder.seen[11].type, 0u);
        if (t_limit == UINT32_MAX)
        {
            EXPECT_TRUE(t_recorder.checksums_match);
        }
    }
}

TEST(CapsuleReader, BoundariesOfTheBuffers)
{
    // Compressed input that ends exactly on a buffer boundary (stored
    // blocks make the size follow the payload), and inflated data that does.
    bool t_found = false;
    for (uint32_t t_size = 8100; t_size < 8200 && !t_found; t_size++)
    {
        Bytes t_inflated;
        capsule::AppendRecord(t_inflated, 7, Filled(t_size, 7));
        capsule::AppendChecksumAndEnd(t_inflated);
        Bytes t_raw;
        ASSERT_TRUE(capsule::Deflate(t_inflated, 0, t_raw));
        if (t_raw.size() % kTQCapsuleBufferSize != 0)
            continue;
        t_found = true;
        Recorder t_recorder;
        EXPECT_TRUE(RunCapsule(t_raw, Recorder::Handle, &t_recorder));
        ASSERT_EQ(t_recorder.seen.size(), 3u);
        EXPECT_EQ(t_recorder.seen[0].read, Filled(t_size, 7));
        EXPECT_TRUE(t_recorder.checksums_match);
    }
    EXPECT_TRUE(t_found);

    // 4 + 8164 + 4 + 16 + 4 inflated bytes: two whole buffers.
    Bytes t_inflated;
    capsule::AppendRecord(t_inflated, 7, Filled(8164, 3));
    capsule::AppendChecksumAndEnd(t_inflated);
    ASSERT_EQ(t_inflated.size(), 2 * kTQCapsuleBufferSize);
    Recorder t_recorder;
    EXPECT_TRUE(RunCapsule(Deflated(t_inflated), Recorder::Handle, &t_recorder));
    EXPECT_EQ(t_recorder.seen.size(), 3u);
    EXPECT_TRUE(t_recorder.checksums_match);
}

TEST(CapsuleReader, LongHeaders)
{
    Bytes t_inflated;
    capsule::AppendRecord(t_inflated, 3, Filled(5, 1), true);
    capsule::AppendRecord(t_inflated, 0x12345, Filled(2, 2));
    // Byte 0 of a long header of type 3 is 0x83; bytes 4-6 are 0.
    EXPECT_EQ(t_inflated[0], 0x83);
    EXPECT_EQ(Bytes(t_inflated.begin() + 4, t_inflated.begin() + 8), (Bytes{0, 0, 0, 0}));
    Recorder t_recorder;
    ASSERT_TRUE(RunCapsule(Deflated(t_inflated), Recorder::Handle, &t_recorder));
    ASSERT_EQ(t_recorder.seen.size(), 2u);
    EXPECT_EQ(t_recorder.seen[0].type, 3u);
    EXPECT_EQ(t_recorder.seen[0].read, Filled(5, 1));
    EXPECT_EQ(t_recorder.seen[1].type, 0x12345u);
    EXPECT_EQ(t_recorder.seen[1].read, Filled(2, 2));
}

TEST(CapsuleReader, CutAndBrokenInput)
{
    Bytes t_inflated;
    capsule::AppendRecord(t_inflated, 7, Filled(40, 5));
    capsule::AppendChecksumAndEnd(t_inflated);
    Bytes t_deflated = Deflated(t_inflated);

    // A header cut after 1-3 bytes; a payload cut short; garbage; and input
    // that is not fed whole (1-3 bytes beyond a multiple of 4).
    Bytes t_short_header = t_inflated;
    t_short_header.resize(4 + 40 + 2);
    Bytes t_short_payload = t_inflated;
    t_short_payload.resize(4 + 20);
    Bytes t_odd = t_deflated;
    t_odd.push_back(0);
    const struct
    {
        const char *what;
        Bytes deflated;
    } t_cases[] = {
        {"cut header", Deflated(t_short_header)},
        {"cut payload", Deflated(t_short_payload)},
        {"garbage", Filled(64, 9)},
        {"odd tail", t_odd},
    };
    for (const auto &t_case : t_cases)
    {
        Recorder t_recorder;
        EXPECT_FALSE(RunCapsule(t_case.deflated, Recorder::Handle, &t_recorder)) << t_case.what;
    }

    // A capsule ending on a record boundary without its end record is whole.
    Bytes t_no_end;
    capsule::AppendRecord(t_no_end, 7, Filled(3, 5));
    Recorder t_recorder;
    EXPECT_TRUE(RunCapsule(Deflated(t_no_end), Recorder::Handle, &t_recorder));
}

TEST(CapsuleReader, PayloadHandleStaysInsideItsRecord)
{
    Bytes t_inflated;
    capsule::AppendRecord(t_inflated, 7, Text("abcdefg"));
    capsule::AppendRecord(t_inflated, 7, Text("xyz"));
    struct State
    {
        int calls = 0;
        bool ok = true;
    } t_state;
    auto t_handler = [](void *context, const uint8_t *, uint32_t, uint32_t, TQFileHandle *payload) -> bool {
        State *t_self = static_cast<State *>(context);
        if (t_self->calls++ != 0)
            return true;
        char t_buffer[16] = {};
        uindex_t t_read = 0;
        bool t_ok = payload->read(t_buffer, 2, t_read) && t_read == 2 && memcmp(t_buffer, "ab", 2) == 0;
        t_ok = t_ok && payload->putBack('b') && !payload->putBack('a') && payload->tell() == 1;
        t_ok = t_ok && payload->read(t_buffer, 1, t_read) && t_buffer[0] == 'b';
        // Backward and beyond the payload are refused; forward passes over.
        t_ok = t_ok && !payload->seek(0, 1) && !payload->seek(8, 1) && payload->seek(4, 1);
        t_ok = t_ok && payload->read(t_buffer, 16, t_read) && t_read == 3 && memcmp(t_buffer, "efg", 3) == 0;
        t_ok = t_ok && payload->isAtEnd() && payload->getSize() == 7;
        t_self->ok = t_ok;
        return true;
    };
    EXPECT_TRUE(RunCapsule(Deflated(t_inflated), t_handler, &t_state));
    EXPECT_EQ(t_state.calls, 2);
    EXPECT_TRUE(t_state.ok);
}

// The object readers step back over a tag byte they peeked at; in a payload
// that is the put back, one byte and once.
TEST(CapsuleReader, PayloadHandleStepsBackOneByteOnce)
{
    Bytes t_inflated;
    capsule::AppendRecord(t_inflated, 7, Text("abcd"));
    bool t_ok = false;
    auto t_handler = [](void *context, const uint8_t *, uint32_t, uint32_t, TQFileHandle *payload) -> bool {
        char t_buffer[8] = {};
        uindex_t t_read = 0;
        bool t_good = payload->read(t_buffer, 2, t_read) && t_read == 2 && !payload->seek(-2, 0);
        t_good = t_good && payload->seek(-1, 0) && payload->tell() == 1 && !payload->seek(-1, 0);
        t_good = t_good && payload->read(t_buffer, 8, t_read) && t_read == 3 && memcmp(t_buffer, "bcd", 3) == 0;
        *static_cast<bool *>(context) = t_good;
        return true;
    };
    EXPECT_TRUE(RunCapsule(Deflated(t_inflated), t_handler, &t_ok));
    EXPECT_TRUE(t_ok);
}

// ---- the record handler of start-up ----

class CapsuleStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved_result = TQresult;
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), m_result));
        TQresult = m_result;
        s_log.clear();
        s_stack = new TQObject;
        m_saved_path = g_engine_path;
        g_engine_path = TQSTR("/opt/rechnen/runvane");
        TQExternalsInstallCapsuleLoader();
    }
    void TearDown() override
    {
        TQCapsuleSetExternalLoader(nullptr);
        TQresult = m_saved_result;
        m_result->destroy();
        g_engine_path = m_saved_path;
        for (TQObjectHandle **t_handle : {&g_default_stack, &g_chosen_default_stack})
            if (*t_handle != nullptr)
            {
                (*t_handle)->release();
                *t_handle = nullptr;
            }
        delete s_stack;
    }

    std::string Result() const { return m_result->isUndefined() ? "" : Utf8(static_cast<TQStringRef>(m_result->getValue())); }

    bool Process(const Bytes &inflated, const TQCapsuleStartupOperations *operations)
    {
        TQCapsuleContext t_context;
        t_context.operations = operations;
        bool t_ok = RunCapsule(Deflated(inflated), TQCapsuleHandleRecord, &t_context);
        m_main = t_context.main_stack;
        return t_ok;
    }

    static bool ReadMain(TQFileHandle *payload, uint32_t length, bool script_only, TQObject *&r_stack)
    {
        std::string t_text(length, '\0');
        if (TQFileHandleReadExact(t_text.data(), length, payload) != 0)
            return false;
        s_log.push_back(std::string(script_only ? "main script: " : "main: ") + t_text);
        r_stack = s_stack;
        return true;
    }
    static bool ReadStack(TQFileHandle *payload, uint32_t length, bool script_only)
    {
        std::string t_text(length, '\0');
        if (TQFileHandleReadExact(t_text.data(), length, payload) != 0)
            return false;
        s_log.push_back(std::string(script_only ? "script stack: " : "stack: ") + t_text);
        return true;
    }
    static void RunScript(TQObject *, TQStringRef script) { s_log.push_back("startup: " + Utf8(script)); }
    static bool AddMapping(TQStringRef text)
    {
        s_log.push_back("mapping: " + Utf8(text));
        return true;
    }
    static bool LoadExternal(TQStringRef path)
    {
        s_log.push_back("external: " + Utf8(path));
        return true;
    }

    static inline std::vector<std::string> s_log;
    static inline TQObject *s_stack = nullptr;
    const TQCapsuleStartupOperations m_operations = {ReadMain, ReadStack, RunScript, AddMapping, nullptr, LoadExternal};
    TQVariable *m_result = nullptr;
    TQVariable *m_saved_result = nullptr;
    TQStringRef m_saved_path = nullptr;
    TQObject *m_main = nullptr;
};

TEST_F(CapsuleStartup, RecordsActInOrder)
{
    Bytes t_inflated;
    capsule::AppendRecord(t_inflated, 1, Text("passed over"));
    capsule::AppendRecord(t_inflated, 13, Text("also"));
    capsule::AppendRecord(t_inflated, 4, Text("script \"Main\""));
    capsule::AppendRecord(t_inflated, 8, Text("script \"Lib\""));
    capsule::AppendRecord(t_inflated, 5, Text("libtool.so\0junk"s));
    capsule::AppendRecord(t_inflated, 10, Text("put 1\0"s));
    capsule::AppendRecord(t_inflated, 12, Text("tool/resources:./res\0"s));
    capsule::AppendChecksumAndEnd(t_inflated);
    ASSERT_TRUE(Process(t_inflated, &m_operations)) << Result();
    EXPECT_EQ(s_log, (std::vector<std::string>{"main script: script \"Main\"", "script stack: script \"Lib\"",
                                                "external: /opt/rechnen/libtool.so", "startup: put 1",
                                                "mapping: tool/resources:./res"}));
    EXPECT_EQ(m_main, s_stack);
    ASSERT_NE(g_default_stack, nullptr);
    EXPECT_EQ(g_default_stack->get(), s_stack);
    EXPECT_EQ(g_chosen_default_stack->get(), s_stack);
}

TEST_F(CapsuleStartup, FailuresNameTheirCause)
{
    Bytes t_main;
    capsule::AppendRecord(t_main, 3, Text("stack"));
    Bytes t_tampered = t_main;
    capsule::AppendChecksumAndEnd(t_tampered);
    t_tampered[5] ^= 1;
    Bytes t_after_end = t_main;
    capsule::AppendChecksumAndEnd(t_after_end);
    capsule::AppendRecord(t_after_end, 7, Text("late"));
    Bytes t_unknown = t_main;
    capsule::AppendRecord(t_unknown, 15, Bytes());
    Bytes t_short_sum;
    capsule::AppendRecord(t_short_sum, 2, Bytes(15));
    Bytes t_first_sum;
    capsule::AppendRecord(t_first_sum, 2, Bytes(16));
    Bytes t_external;
    capsule::AppendRecord(t_external, 5, Text("libx.so"));
    Bytes t_startup_first;
    capsule::AppendRecord(t_startup_first, 10, Text("put 1"));
    Bytes t_module;
    capsule::AppendRecord(t_module, 6, Text("KX\2"));

    const struct
    {
        const char *what;
        Bytes inflated;
        bool with_operations;
        bool ok;
        const char *result;
    } t_cases[] = {
        {"checksum mismatch", t_tampered, true, false, "standalone checksum mismatch"},
        {"data after the end", t_after_end, true, false, "unexpected data encountered"},
        {"type 15", t_unknown, true, false, "unrecognized section encountered"},
        {"short checksum", t_short_sum, true, false, "failed to read standalone checksum"},
        {"first checksum is zeros", t_first_sum, true, true, ""},
        {"no stack reader", t_main, false, false, "failed to read standalone stack"},
        {"external stand-in", t_external, false, false, "failed to load external: libx.so"},
        {"startup without main stack", t_startup_first, true, false, "failed to read startup script"},
        {"module without a loader", t_module, true, false, "out of memory"},
    };
    for (const auto &t_case : t_cases)
    {
        m_result->clear();
        EXPECT_EQ(Process(t_case.inflated, t_case.with_operations ? &m_operations : nullptr), t_case.ok)
            << t_case.what;
        EXPECT_EQ(Result(), t_case.result) << t_case.what;
    }
}

// Without a loader of start-up's own, an external goes to the installed one.
TEST_F(CapsuleStartup, ExternalsGoToTheInstalledLoader)
{
    Bytes t_inflated;
    capsule::AppendRecord(t_inflated, 5, Text("libx.so"));
    TQCapsuleSetExternalLoader(LoadExternal);
    EXPECT_TRUE(Process(t_inflated, nullptr)) << Result();
    EXPECT_EQ(s_log, std::vector<std::string>{"external: /opt/rechnen/libx.so"});
}

TEST_F(CapsuleStartup, FalsePayloadLengthsDoNotAllocate)
{
    // A long header claiming 4 GB of external name over a few bytes.
    Bytes t_inflated = {0x85, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 'a', 'b', 'c', 0};
    tq_test::AllocationProbe t_probe;
    EXPECT_FALSE(Process(t_inflated, &m_operations));
    EXPECT_EQ(Result(), "failed to read external ref");
    if (t_probe.sees())
    {
        EXPECT_LT(t_probe.largest(), size_t(1) << 20);
    }
}

TEST_F(CapsuleStartup, TheToolBuildsWhatTheReaderReads)
{
    char t_folder[] = "/tmp/capsule-tool-XXXXXX";
    ASSERT_NE(mkdtemp(t_folder), nullptr);
    std::string t_base = t_folder;
    auto t_write = [&](const char *leaf, const std::string &text) {
        FILE *t_file = fopen((t_base + "/" + leaf).c_str(), "wb");
        ASSERT_NE(t_file, nullptr);
        fwrite(text.data(), 1, text.size(), t_file);
        fclose(t_file);
    };
    t_write("main.kwxs", "script \"Main\"\non startUp\nend startUp\n");
    t_write("lib.kwxs", "script \"Lib\"");
    t_write("start.txt", "put 2");
    std::string t_command = std::string(RUNVANE_CAPSULE_TOOL) + " -o " + t_base + "/app.dat --main-script " + t_base +
                            "/main.kwxs --script-stack " + t_base + "/lib.kwxs --startup " + t_base +
                            "/start.txt --mapping a:b";
    ASSERT_EQ(system(t_command.c_str()), 0);

    TQCapsuleContext t_context;
    t_context.operations = &m_operations;
    TQCapsuleReader *t_reader = nullptr;
    ASSERT_TRUE(TQCapsuleReaderCreate(TQCapsuleHandleRecord, &t_context, t_reader));
    bool t_ok = TQCapsuleReaderAddFile(t_reader, (t_base + "/app.dat").c_str(), 0, true) &&
                TQCapsuleReaderProcess(t_reader);
    TQCapsuleReaderDestroy(t_reader);
    EXPECT_TRUE(t_ok) << Result();
    EXPECT_TRUE(t_context.end_seen);
    EXPECT_EQ(s_log, (std::vector<std::string>{"main script: script \"Main\"\non startUp\nend startUp\n",
                                                "script stack: script \"Lib\"", "startup: put 2", "mapping: a:b"}));

    // From an offset into a file that carries more in front of it, as the
    // program's own section does; a missing file is refused.
    std::string t_prefixed = t_base + "/prefixed.dat";
    ASSERT_EQ(system(("printf 'WORD' > " + t_prefixed + " && cat " + t_base + "/app.dat >> " + t_prefixed).c_str()),
              0);
    s_log.clear();
    TQCapsuleContext t_second;
    t_second.operations = &m_operations;
    ASSERT_TRUE(TQCapsuleReaderCreate(TQCapsuleHandleRecord, &t_second, t_reader));
    EXPECT_FALSE(TQCapsuleReaderAddFile(t_reader, (t_base + "/missing.dat").c_str(), 0, false));
    t_ok = TQCapsuleReaderAddFile(t_reader, t_prefixed.c_str(), 4, true) && TQCapsuleReaderProcess(t_reader);
    TQCapsuleReaderDestroy(t_reader);
    EXPECT_TRUE(t_ok) << Result();
    EXPECT_EQ(s_log.size(), 4u);
    ASSERT_EQ(system(("rm -rf '" + t_base + "'").c_str()), 0);
}

}  // namespace
