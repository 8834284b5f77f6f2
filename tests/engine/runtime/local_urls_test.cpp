/*
 * Tests URL recognition, path splitting, dot-segment removal, URL encoding, and reading and
 * writing through URLs. The LocalUrls fixture points the engine's globals at its own variables and
 * system interface, and its Get and Put helpers drive TQUrlGet and TQUrlPut. The file and binfile
 * schemes go straight to disk, while schemes the engine doesn't know become messages. RecordSend
 * stands in for the script handlers: it logs each message in s_sent and answers with s_answer.
 * Problems with a URL or file show up in TQresult, whereas a handler error makes the call itself
 * return false.
 */
#include "engine/runtime/local-urls.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "tests/support/platform-fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Turns a value into text for comparison and leaves the caller's reference alone. Null and
// non-text values get their own markers, and data gets a prefix, so a test can tell a binary
// result from a string with the same bytes.
std::string Text(TQValueRef value)
{
    if (value == nullptr)
        return "<none>";
    char *t_cstring = nullptr;
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeData)
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        return "data:" + std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data));
    }
    if (TQValueGetTypeCode(value) != kTQValueTypeCodeString ||
        !TQStringConvertToUTF8String(static_cast<TQStringRef>(value), t_cstring))
        return "<not text>";
    std::string t_text(t_cstring);
    TQMemoryDeallocate(t_cstring);
    return t_text;
}

// The caller owns the returned string and must release it.
TQStringRef Str(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()),
                                        kTQStringEncodingUTF8, false, t_string));
    return t_string;
}

using testsupport::ReadFile;

TEST(UrlScheme, DecidesWhatLooksLikeAUrl)
{
    const struct
    {
        // A URL starts with a letter and goes on with letters, digits, +, - or . until a colon
        // that has something after it, or until the text ends. So a counts by itself, ab: fails
        // because nothing follows the colon, and abc/def fails at the slash. The drive path c:/dir
        // is refused although its characters would fit.
        const char *text;
        bool is_url;
    } kCases[] = {
        {"ab:c", true},     {"x-y.z:1", true}, {"abc.def", true}, {"http://x", true}, {"a", true},
        {"nourl", true},    {"a+b-c.9", true}, {"abc/def", false}, {"ab.c d", false},
        {"1ab:c", false},   {"ab:", false},    {"c:/dir", false}, {"", false},        {"ab c:d", false},
        {"a\xC3\xA9:x", false},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_text = Str(t_case.text);
        EXPECT_EQ(TQUrlHasScheme(t_text), t_case.is_url) << t_case.text;
        TQValueRelease(t_text);
    }
}

TEST(PathSplit, FolderAndLeaf)
{
    const struct
    {
        // The cut is at the last slash, and a run of slashes there counts as one, so a//b gives a
        // and b. A root slash stays with the folder: /prog gives / and prog. The Windows form also
        // keeps a drive or a //server/share prefix whole, so C:file splits into C: and file, and
        // //srv/share has an empty leaf.
        const char *path;
        const char *folder;
        const char *leaf;
        bool windows;
    } kCases[] = {
        {"/usr/bin/prog", "/usr/bin", "prog", false},
        {"/prog", "/", "prog", false},
        {"prog", "", "prog", false},
        {"a//b", "a", "b", false},
        {"/usr/bin/", "/usr/bin", "", false},
        {"//x", "/", "x", false},
        {"", "", "", false},
        {"C:/file", "C:/", "file", true},
        {"C:file", "C:", "file", true},
        {"C:/a//b", "C:/a", "b", true},
        {"C://b", "C:/", "b", true},
        {"//srv/share/dir/f", "//srv/share/dir", "f", true},
        {"//srv/share//f", "//srv/share", "f", true},
        {"//srv/share", "//srv/share", "", true},
        {"/a/b", "/a", "b", true},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_path = Str(t_case.path);
        TQStringRef t_folder = nullptr;
        TQStringRef t_leaf = nullptr;
        bool t_split = t_case.windows ? TQPathSplitWindows(t_path, &t_folder, &t_leaf)
                                      : TQPathSplit(t_path, &t_folder, &t_leaf);
        ASSERT_TRUE(t_split) << t_case.path;
        EXPECT_EQ(Text(t_folder), t_case.folder) << t_case.path;
        EXPECT_EQ(Text(t_leaf), t_case.leaf) << t_case.path;
        TQValueRelease(t_folder);
        TQValueRelease(t_leaf);
        TQValueRelease(t_path);
    }

    // Either part may be left out.
    TQStringRef t_leaf = nullptr;
    ASSERT_TRUE(TQPathSplit(TQSTR("/a/b"), nullptr, &t_leaf));
    EXPECT_EQ(Text(t_leaf), "b");
    TQValueRelease(t_leaf);
}

TEST(PathDotSegments, Removed)
{
    const struct
    {
        // Each .. removes the segment before it. At the root it just disappears, but in a relative
        // path with nothing left to remove it stays: in x/../../y the first .. takes away x and
        // the second remains, giving ../y. A . or .. at the very end has no slash after it and is
        // kept. Two leading slashes survive, and three become two.
        const char *path;
        const char *resolved;
    } kCases[] = {
        {"/a/./b//c/../d", "/a/b/d"},
        {"/../x", "/x"},
        {"//srv/a/../b", "//srv/b"},
        {"/a/../b", "/b"},
        {"a/../b", "b"},
        {"../../x", "../../x"},
        {"/a/b/../../c", "/c"},
        {"a/b/../../c", "c"},
        {"/a/.", "/a/."},
        {"/a/..", "/a/.."},
        {"///a", "//a"},
        {"/a/././b", "/a/b"},
        {"x/../../y", "../y"},
        {"", ""},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_path = Str(t_case.path);
        TQStringRef t_resolved = nullptr;
        ASSERT_TRUE(TQPathResolveDotSegments(t_path, t_resolved));
        EXPECT_EQ(Text(t_resolved), t_case.resolved) << t_case.path;
        TQValueRelease(t_resolved);
        TQValueRelease(t_path);
    }
}

// Long runs of "x/../" stay cheap and collapse completely.
TEST(PathDotSegments, LongChainsCollapse)
{
    // The 2000 folders and the 2000 steps back up cancel exactly, which leaves the root and the
    // last leaf.
    std::string t_path = "/";
    for (int i = 0; i < 2000; i++)
        t_path += "d/";
    for (int i = 0; i < 2000; i++)
        t_path += "../";
    t_path += "end";
    TQStringRef t_string = Str(t_path);
    TQStringRef t_resolved = nullptr;
    ASSERT_TRUE(TQPathResolveDotSegments(t_string, t_resolved));
    EXPECT_EQ(Text(t_resolved), "/end");
    TQValueRelease(t_resolved);
    TQValueRelease(t_string);
}

// One recorded send. The lock flag is copied at the moment of the send because it has its old
// value again by the time the test can look.
struct SentMessage
{
    TQNameRef message;
    std::vector<std::string> parameters;
    bool lockmessages;
};

std::vector<SentMessage> s_sent;
// The answer RecordSend gives. SetUp resets it to handled, so a test that changes it does not
// affect the next one.
TQMessageStatus s_answer = kTQMessageStatusHandled;

// Replaces the send function in the object seam. The parameters arrive as a linked list and are
// stored as text in list order. For a handled fetch it also fills the URL result variable, because
// that variable, not the send, is where TQUrlGet finds the fetched value.
TQMessageStatus RecordSend(TQObjectHandle *, TQNameRef message, TQParameter *parameters)
{
    SentMessage t_sent{message, {}, g_lockmessages};
    for (TQParameter *t_parameter = parameters; t_parameter != nullptr; t_parameter = t_parameter->next)
        t_sent.parameters.push_back(Text(t_parameter->value));
    s_sent.push_back(t_sent);
    if (message == kTQGetURLName && s_answer == kTQMessageStatusHandled)
    {
        EXPECT_TRUE(g_urlresult_variable->setCString("fetched"));
    }
    return s_answer;
}

class LocalUrls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The names must exist before any URL call, since the messages sent and the checks on them
        // use predefined names.
        ASSERT_TRUE(TQPredefinedNamesCreate());
        m_saved_system = g_system_interface;
        m_saved_result = TQresult;
        m_saved_urlresult = g_urlresult_variable;
        m_saved_mask = g_secure_mode_mask;
        m_saved_seam = TQEngineGetObjectSeam();
        g_system_interface = &m_system;
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), m_result));
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQurlresult"), m_urlresult));
        TQresult = m_result;
        g_urlresult_variable = m_urlresult;
        g_secure_mode_mask = 0;
        // Starting from the saved seam changes send alone and keeps the other entries as they
        // were.
        TQEngineObjectSeam t_seam = m_saved_seam;
        t_seam.send = RecordSend;
        TQEngineSetObjectSeam(&t_seam);
        s_sent.clear();
        s_answer = kTQMessageStatusHandled;
        ASSERT_TRUE(testsupport::MakeTempFolder("local-urls", m_folder));
    }

    void TearDown() override
    {
        TQEngineSetObjectSeam(&m_saved_seam);
        g_system_interface = m_saved_system;
        TQresult = m_saved_result;
        g_urlresult_variable = m_saved_urlresult;
        g_secure_mode_mask = m_saved_mask;
        g_lockmessages = false;
        // The variables are destroyed only after the globals point back to the saved ones, so no
        // global is left with a dead pointer.
        m_result->destroy();
        m_urlresult->destroy();
        TQPredefinedNamesRelease();
        ASSERT_TRUE(testsupport::RemoveFolder(m_folder));
    }

    // Returns the fetched value as text and releases the value itself. A false return is noted in
    // m_context.status, which stays at error until a test resets it.
    std::string Get(const std::string &url)
    {
        TQStringRef t_url = Str(url);
        TQValueRef t_value = nullptr;
        if (!TQUrlGet(m_context.object, t_url, t_value))
            m_context.status = kTQExecStatusError;
        std::string t_text = Text(t_value);
        TQValueRelease(t_value);
        TQValueRelease(t_url);
        return t_text;
    }

    // Passes data on without releasing it, so the caller keeps its reference. A false return is
    // noted in the same way as in Get.
    void Put(const std::string &url, TQValueRef data)
    {
        TQStringRef t_url = Str(url);
        if (!TQUrlPut(m_context.object, m_context.number_format, t_url, data))
            m_context.status = kTQExecStatusError;
        TQValueRelease(t_url);
    }

    std::string Result() const { return Text(m_result->getValue()); }

    testsupport::PlatformSystemInterface m_system;
    TQExecContext m_context;
    TQVariable *m_result = nullptr;
    TQVariable *m_urlresult = nullptr;
    std::string m_folder;

private:
    TQSystemInterface *m_saved_system = nullptr;
    TQVariable *m_saved_result = nullptr;
    TQVariable *m_saved_urlresult = nullptr;
    uint32_t m_saved_mask = 0;
    TQEngineObjectSeam m_saved_seam{};
};

TEST_F(LocalUrls, FileSchemesReadAndWrite)
{
    std::string t_path = m_folder + "/t.txt";
    TQStringRef t_text = Str("one\r\ntwo");
    // The prefix compares caselessly.
    Put("FILE:" + t_path, t_text);
    // A file URL writes text: the CR LF pair given above reaches the disk as a single LF.
    EXPECT_EQ(ReadFile(t_path), "one\ntwo");
    EXPECT_EQ(Get("file:" + t_path), "one\ntwo");
    EXPECT_EQ(Get("binfile:" + t_path), "data:one\ntwo");

    // A binfile URL stores the bytes as they are, so the same string now keeps its CR on disk.
    Put("binfile:" + t_path, t_text);
    EXPECT_EQ(ReadFile(t_path), "one\r\ntwo");
    EXPECT_TRUE(s_sent.empty());
    TQValueRelease(t_text);

    // A file that can't be opened does not fail the call: the value is empty and the result says
    // why.
    EXPECT_EQ(Get("file:" + m_folder + "/missing"), "");
    EXPECT_EQ(Result(), "can't open file");
}

TEST_F(LocalUrls, TextWriteHonoursTheDiskRestriction)
{
    std::string t_path = m_folder + "/guarded";
    // Under this mask the write is refused before a file is created, and it reports the same text
    // as an ordinary open failure.
    g_secure_mode_mask = 1;
    Put("file:" + t_path, TQSTR("data"));
    EXPECT_EQ(Result(), "can't open file");
    EXPECT_FALSE(std::ifstream(t_path).good());
}

TEST_F(LocalUrls, ResourceForksAreNotSupported)
{
    EXPECT_EQ(Get("resfile:" + m_folder + "/x"), "");
    EXPECT_EQ(Result(), "not supported");
    // Cleared so that the next check sees the message from Put and not the one Get left behind.
    m_result->clear();
    Put("resfile:" + m_folder + "/x", TQSTR("d"));
    EXPECT_EQ(Result(), "not supported");
}

TEST_F(LocalUrls, TextThatIsNoUrl)
{
    // Each fails for its own reason: nothing after the colon in the first two, a leading digit, a
    // drive path, and a space before any colon.
    const char *kTexts[] = {"file:", "binfile:", "1ab:c", "c:/dir", "no url"};
    for (const char *t_text : kTexts)
    {
        m_result->clear();
        EXPECT_EQ(Get(t_text), "");
        EXPECT_EQ(Result(), std::string("invalid URL: ") + t_text);
    }
    m_result->clear();
    Put("ab:", TQSTR("d"));
    EXPECT_EQ(Result(), "invalid URL: ab:");
    EXPECT_TRUE(s_sent.empty());
}

TEST_F(LocalUrls, OtherSchemesGoToScriptHandlersWithMessagesUnlocked)
{
    // Locked beforehand to show that the lock is lifted for the send and put back after it: the
    // record must hold false while the global is true again.
    g_lockmessages = true;
    EXPECT_EQ(Get("abc.def:x"), "fetched");
    ASSERT_EQ(s_sent.size(), 1u);
    EXPECT_EQ(s_sent[0].message, kTQGetURLName);
    EXPECT_EQ(s_sent[0].parameters, std::vector<std::string>{"abc.def:x"});
    EXPECT_FALSE(s_sent[0].lockmessages);
    EXPECT_TRUE(g_lockmessages);
    EXPECT_EQ(m_context.status, kTQExecStatusNormal);

    Put("http://h/p", TQSTR("body"));
    ASSERT_EQ(s_sent.size(), 2u);
    EXPECT_EQ(s_sent[1].message, kTQPutURLName);
    // For a write the data comes first and the URL second.
    EXPECT_EQ(s_sent[1].parameters, (std::vector<std::string>{"body", "http://h/p"}));
    EXPECT_FALSE(s_sent[1].lockmessages);
    EXPECT_TRUE(g_lockmessages);

    // Scheme characters up to the end make a URL too.
    EXPECT_EQ(Get("abc.def"), "fetched");
    Put("abc", TQSTR("d"));
    ASSERT_EQ(s_sent.size(), 4u);
    EXPECT_EQ(s_sent[2].message, kTQGetURLName);
    EXPECT_EQ(s_sent[2].parameters, std::vector<std::string>{"abc.def"});
    EXPECT_EQ(s_sent[3].message, kTQPutURLName);
    EXPECT_EQ(s_sent[3].parameters, (std::vector<std::string>{"d", "abc"}));
}

TEST_F(LocalUrls, HandlerOutcomes)
{
    // Not handled: the built-in fetch does nothing, the URL result stands.
    s_answer = kTQMessageStatusNotHandled;
    ASSERT_TRUE(m_urlresult->setCString("earlier"));
    EXPECT_EQ(Get("http://h/"), "earlier");
    EXPECT_EQ(m_context.status, kTQExecStatusNormal);

    // With no earlier value to hand back, an unhandled fetch gives empty text.
    m_urlresult->clear();
    EXPECT_EQ(Get("http://h/"), "");

    s_answer = kTQMessageStatusError;
    EXPECT_EQ(Get("http://h/"), "");
    EXPECT_EQ(m_context.status, kTQExecStatusError);

    // Get left the status at error, so without this reset the next check would pass whatever Put
    // did.
    m_context.status = kTQExecStatusNormal;
    Put("http://h/", TQSTR("d"));
    EXPECT_EQ(m_context.status, kTQExecStatusError);
}

TEST(UrlEncoding, ForwardsToThePercentCodec)
{
    // The UTF-8 flag reaches the codec both ways.
    const struct
    {
        // A space becomes + and a line feed becomes the pair %0D%0A. Without the flag the accented
        // letter is the single byte %E9, with it the two UTF-8 bytes %C3%A9. Decoding must undo
        // both steps, so each case is a round trip.
        const char *text;  // UTF-8
        bool utf8;
        const char *encoded;
    } kCases[] = {
        {"a b\n", false, "a+b%0D%0A"},
        {"caf\xC3\xA9", false, "caf%E9"},
        {"caf\xC3\xA9", true, "caf%C3%A9"},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_text = Str(t_case.text);
        TQStringRef t_encoded = nullptr;
        ASSERT_TRUE(TQStringURLEncode(t_text, t_case.utf8, t_encoded));
        EXPECT_EQ(Text(t_encoded), t_case.encoded) << t_case.text;
        TQStringRef t_decoded = nullptr;
        ASSERT_TRUE(TQStringURLDecode(t_encoded, t_case.utf8, t_decoded));
        EXPECT_EQ(Text(t_decoded), t_case.text) << t_case.encoded;
        TQValueRelease(t_decoded);
        TQValueRelease(t_encoded);
        TQValueRelease(t_text);
    }
}

}  // namespace
