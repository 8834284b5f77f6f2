/*
 * Runs security, system, interface, network and environment operations directly on an execution
 * context and checks what they leave behind. Outcomes arrive by three routes: the context's
 * status, the global TQresult and the global TQExecErrors. The fixture gives each test a fresh
 * result and error list and puts the earlier list back afterwards, while Result() and Code() turn
 * the two globals into plain values. The FTP proxy setting is global too, so its test empties it
 * before it ends.
 */
#include "engine/exec/global-property-accessors.h"
#include "engine/exec/global-settings.h"
#include "engine/exec/interface-environment.h"
#include "engine/exec/security.h"
#include "engine/runtime/globals.h"
#include "engine/script/variable.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/system.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Narrows each character to one byte, so the copy is faithful just for text whose characters fit
// in a byte.
std::string Native(TQStringRef text)
{
    std::string t_native;
    for (uindex_t i = 0; i < TQStringGetLength(text); i++)
        t_native += char(TQStringGetCharAtIndex(text, i));
    return t_native;
}

// The caller owns the returned string and must release it. The check is EXPECT_TRUE because
// ASSERT_TRUE cannot stand in a function that returns a value.
TQStringRef Text(const char *text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(text, t_string));
    return t_string;
}

// The result variable and the error list of one test.
class Services : public ::testing::Test
{
protected:
    // The crypto library is loaded through the system layer.
    static void SetUpTestSuite()
    {
        // The type info serves as the sign that the system layer is already up, so a process that
        // has initialized it elsewhere does not do so twice.
        if (kTQSLibraryTypeInfo == nullptr)
        {
            ASSERT_TRUE(TQSInitialize());
        }
    }
    void SetUp() override
    {
        // The list is saved before TQErrorListCreate overwrites the global pointer; TearDown needs
        // it to restore what was there.
        m_saved_errors = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQVariableCreateUnnamed(TQresult));
        TQresult->clear();
    }
    void TearDown() override
    {
        TQresult->destroy();
        TQresult = nullptr;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved_errors;
    }

    std::string Result()
    {
        TQStringRef t_text = nullptr;
        TQExecContext t_ctxt;
        if (TQresult->getValue() == nullptr || !t_ctxt.convertToString(TQresult->getValue(), t_text))
            return "";
        std::string t_native = Native(t_text);
        TQValueRelease(t_text);
        return t_native;
    }

    // Takes the number that opens the error text: std::stoi stops at the first character that is
    // no digit, so a text starting with "180," gives 180. An empty list gives 0. Reading also
    // clears the list, so a second call does not see the same error.
    int Code()
    {
        TQStringRef t_text;
        EXPECT_TRUE(TQExecErrors->copyText(t_text));
        std::string t_line = Native(t_text);
        TQValueRelease(t_text);
        TQExecErrors->clear();
        return t_line.empty() ? 0 : std::stoi(t_line);
    }

    TQErrorList *m_saved_errors = nullptr;
};

TEST_F(Services, CipherFailuresReportWithoutTouchingIt)
{
    TQStringRef t_data = Text("plain"), t_password = Text("secret");
    TQNameRef t_unknown = nullptr, t_aes = nullptr;
    // The lengths, 14 and 11, are counted by hand and must change along with the names.
    ASSERT_TRUE(TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("no-such-cipher"), 14, t_unknown));
    ASSERT_TRUE(TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("aes-128-cbc"), 11, t_aes));

    // A context without a handler has no "it": any attempt to set it fails
    // the context, so a clean status shows "it" was left alone.
    TQExecContext t_ctxt;
    TQSecurityExecEncryptWithPassword(t_ctxt, t_data, t_unknown, t_password, nullptr, nullptr, 0);
    EXPECT_FALSE(t_ctxt.isFailed());
    EXPECT_EQ(Result(), "invalid cipher name");
    EXPECT_EQ(Code(), 0);

    // A key length the cipher cannot take fails without a text: the code.
    TQExecContext t_bits;
    TQSecurityExecEncryptWithKey(t_bits, t_data, t_aes, t_password, nullptr, 4096);
    EXPECT_TRUE(t_bits.isFailed());
    EXPECT_EQ(Code(), kTQExecErrorCipher);

    TQExecContext t_rsa;
    TQSecurityExecRsaDecrypt(t_rsa, t_data, false, t_password, nullptr);
    EXPECT_FALSE(t_rsa.isFailed());
    // rfind with position 0 can match just at the start, so this is a prefix test; what follows
    // the prefix may vary.
    EXPECT_EQ(Result().rfind("error: invalid key", 0), 0u) << Result();

    TQValueRelease(t_unknown);
    TQValueRelease(t_aes);
    TQValueRelease(t_data);
    TQValueRelease(t_password);
}

TEST_F(Services, RandomBytesAndTheLegacyEncryption)
{
    TQExecContext t_ctxt;
    // The old text gives the later check of the result its meaning: the call itself has to replace
    // it.
    TQResultSetCString(t_ctxt, "stale");
    TQDataRef t_bytes = nullptr;
    TQSecurityEvalRandomBytes(t_ctxt, 33, t_bytes);
    ASSERT_NE(t_bytes, nullptr);
    EXPECT_EQ(TQDataGetLength(t_bytes), 33u);
    EXPECT_EQ(Result(), "");
    TQValueRelease(t_bytes);

    TQStringRef t_out = nullptr;
    TQSecurityEvalEncrypt(t_ctxt, kTQEmptyString, t_out);
    EXPECT_TRUE(t_ctxt.isFailed());
    EXPECT_EQ(Code(), 180);
}

TEST_F(Services, MessagesToOtherProgramsAreNotSupported)
{
    TQStringRef t_text = Text("x");
    // Lambdas without captures convert to plain function pointers, which lets operations with
    // different arguments share one signature.
    const struct
    {
        const char *what;
        void (*call)(TQExecContext &, TQStringRef);
    } t_cases[] = {
        {"reply", [](TQExecContext &ctxt, TQStringRef text) { TQSystemExecReply(ctxt, text, nullptr); }},
        {"reply error", [](TQExecContext &ctxt, TQStringRef text) { TQSystemExecReplyError(ctxt, text); }},
        {"request appleEvent", [](TQExecContext &ctxt, TQStringRef text) { TQSystemExecRequestAppleEvent(ctxt, 3, text); }},
        {"request from program",
         [](TQExecContext &ctxt, TQStringRef text) { TQSystemExecRequestFromProgram(ctxt, text, text); }},
    };
    for (const auto &t_case : t_cases)
    {
        TQExecContext t_ctxt;
        // Without this, the text left by the row before could pass for this row's answer.
        TQresult->clear();
        t_case.call(t_ctxt, t_text);
        EXPECT_FALSE(t_ctxt.isFailed()) << t_case.what;
        EXPECT_EQ(Result(), "not supported") << t_case.what;
    }
    TQValueRelease(t_text);
}

TEST_F(Services, SixteenBitSettingsKeepTheLowHalf)
{
    TQExecContext t_ctxt;
    // Values wrap modulo 65536: 70000 - 65536 = 4464, and -1 becomes 65535.
    const struct
    {
        int32_t set;
        int32_t read;
    } t_cases[] = {{70000, 4464}, {5, 5}, {-1, 65535}};
    for (const auto &t_case : t_cases)
    {
        int32_t t_value = 0;
        TQInterfaceSetUserLevel(t_ctxt, t_case.set);
        TQInterfaceGetUserLevel(t_ctxt, t_value);
        EXPECT_EQ(t_value, t_case.read) << t_case.set;
        TQInterfaceSetMultiSpace(t_ctxt, t_case.set);
        TQInterfaceGetMultiSpace(t_ctxt, t_value);
        EXPECT_EQ(t_value, t_case.read) << t_case.set;
    }
    // Setting false has no effect on what is read. The variable starts false so that the getter
    // has to write the true.
    bool t_modify = false;
    TQInterfaceSetUserModify(t_ctxt, false);
    TQInterfaceGetUserModify(t_ctxt, t_modify);
    EXPECT_TRUE(t_modify);
    int32_t t_encoding = -1;
    TQServerSetOutputTextEncoding(t_ctxt, 3);
    TQServerGetOutputTextEncoding(t_ctxt, t_encoding);
    EXPECT_EQ(t_encoding, 2);
}

TEST_F(Services, FtpProxyKeepsHostAndPortApart)
{
    TQExecContext t_ctxt;
    // The rows share one stored proxy, so their order counts: 2121 from the third row is the port
    // that the next two rows keep. Port 0 is accepted as a number like the others.
    const struct
    {
        const char *set;
        const char *read;
    } t_cases[] = {
        {"", ""},
        {"proxy.test", "proxy.test:80"},
        {"proxy.test:2121", "proxy.test:2121"},
        // A port that does not fit keeps the one before.
        {"other.test:70000", "other.test:2121"},
        {"other.test:abc", "other.test:2121"},
        {"third.test:0", "third.test:0"},
        {":21", ""},
    };
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_value = Text(t_case.set);
        TQNetworkSetFTPProxy(t_ctxt, t_value);
        TQValueRelease(t_value);
        TQStringRef t_read = nullptr;
        TQNetworkGetFTPProxy(t_ctxt, t_read);
        ASSERT_NE(t_read, nullptr);
        EXPECT_EQ(Native(t_read), t_case.read) << t_case.set;
        TQValueRelease(t_read);
    }
    EXPECT_FALSE(t_ctxt.isFailed());
    TQStringRef t_empty = Text("");
    TQNetworkSetFTPProxy(t_ctxt, t_empty);
    TQValueRelease(t_empty);
    // Nulling the global after the release keeps later users of it from a dangling pointer.
    if (g_ftpproxy != nullptr)
    {
        TQValueRelease(g_ftpproxy);
        g_ftpproxy = nullptr;
    }
}

TEST_F(Services, EnvironmentAnswers)
{
    TQExecContext t_ctxt;
    const struct
    {
        const char *text;
        bool number;
    } t_cases[] = {{"12", true}, {"12abc", false}, {" 1e3 ", true}, {"", false}, {"0x1F", true}};
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_text = Text(t_case.text);
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails
        // the check.
        bool t_number = !t_case.number;
        TQEvalIsNumber(t_ctxt, t_text, t_number);
        EXPECT_EQ(t_number, t_case.number) << t_case.text;
        TQValueRelease(t_text);
    }
    bool t_has = false;
    TQEvalHasMemory(t_ctxt, 1024, t_has);
    EXPECT_TRUE(t_has);
    int32_t t_space = 0;
    TQEvalHeapSpace(t_ctxt, t_space);
    EXPECT_EQ(t_space, 1000000);
    TQEvalStackSpace(t_ctxt, t_space);
    EXPECT_EQ(t_space, 1000000);
    EXPECT_FALSE(t_ctxt.isFailed());
}

}  // namespace
