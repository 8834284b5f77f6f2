// The Windows program on whole scripts: runvane.exe -ui, with the outcomes the
// Linux program has for the same scripts, and what is Windows's own (fibers,
// the start-up failure report, the command line).

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <winsock2.h>
#include <windows.h>
// wincrypt's X509_NAME would shadow OpenSSL's.
#undef X509_NAME

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/windows/entry.h"
#include "tests/support/acceptance-scripts.h"
#include "tests/support/windows-child.h"

namespace
{

struct Outcome
{
    long long status = -1;
    std::string out;
    std::string error;
};

std::wstring Wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// Runs the program on the script, written to a file of its own, with the
// words after the file name.
Outcome RunProgram(const std::string &script, const std::wstring &words = L"", bool headless = true)
{
    char t_folder[MAX_PATH];
    GetTempPathA(MAX_PATH, t_folder);
    static int s_serial = 0;
    std::string t_file = std::string(t_folder) + "runvane-program-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(++s_serial) + ".kwxs";
    FILE *t_stream = fopen(t_file.c_str(), "wb");
    if (t_stream == nullptr)
        return Outcome();
    fwrite(script.data(), 1, script.size(), t_stream);
    fclose(t_stream);

    windows_child::Child t_child(L"\"" + windows_child::ProgramFolder() + L"\\runvane.exe\"" + (headless ? L" -ui" : L"") + L" \"" + Wide(t_file) +
                                 L"\"" + (words.empty() ? L"" : L" " + words));
    Outcome t_outcome;
    t_outcome.status = t_child.finish();
    t_outcome.out = t_child.out();
    t_outcome.error = t_child.error();
    DeleteFileA(t_file.c_str());
    return t_outcome;
}

TEST(WindowsProgram, QuittingScriptsPrintAndExitAsOnLinux)
{
    for (const acceptance::QuittingScript &t_case : acceptance::QuittingScripts())
    {
        SCOPED_TRACE(t_case.what);
        Outcome t_outcome = RunProgram(t_case.script);
        EXPECT_EQ(t_outcome.out, t_case.out) << t_outcome.error;
        EXPECT_EQ(t_outcome.status, t_case.status) << t_outcome.error;
    }
}

TEST(WindowsProgram, ScriptsOverContainersPrintAsOnLinux)
{
    for (const char *t_table : {"Filter", "Sort", "SplitAndCombine", "SetOperations", "Arithmetic",
                                "MergeConvertAndEscapes"})
    {
        std::vector<acceptance::TextCase> t_cases = acceptance::TextCases(t_table);
        ASSERT_FALSE(t_cases.empty()) << t_table;
        for (const acceptance::TextCase &t_case : t_cases)
        {
            SCOPED_TRACE(std::string(t_table) + ": " + t_case.what);
            Outcome t_outcome = RunProgram(acceptance::TextScript(t_case));
            EXPECT_EQ(t_outcome.out, t_case.out) << t_outcome.error;
            EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
        }
    }
}

TEST(WindowsProgram, AFailedStartIsReportedOnStandardErrorWithoutAUserInterface)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put \"x\" into\n"));
    EXPECT_EQ(t_outcome.status, 0xFFFFFFFFll);
    EXPECT_EQ(t_outcome.out, "");
    EXPECT_NE(t_outcome.error.find("ERROR: Initialization Error: failed to read stackfile\n"), std::string::npos)
        << t_outcome.error;
}

// Without -ui the program opens the display, which these tests run
// without: with no desktop to show the box on, the report goes to standard
// error. The windows themselves are the desktop tests'.
TEST(WindowsProgram, WithoutADisplayTheWindowedStartFailsAndSaysWhy)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put 1\n  quit 0\n"), L"", false);
    EXPECT_EQ(t_outcome.status, 0xFFFFFFFFll);
    EXPECT_EQ(t_outcome.out, "");
    EXPECT_EQ(t_outcome.error, "ERROR: Initialization Error: can't open display\n");
}

TEST(WindowsProgram, DoAsAlternateLanguageRunsJScript)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp(
        "  do \"var a = [1, 2, 3]; result = a.length * 7;\" as \"jscript\"\n  put the result\n"
        "  do \"result = 1 < 2;\" as \"JScript\"\n  put the result\n"
        "  do \"var unused = 1;\" as \"jscript\"\n  put \"[\" & the result & \"]\"\n"
        "  do \"x\" as \"no such language\"\n  put the result\n"
        "  put \"JScript\" is among the lines of the alternateLanguages\n  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "21\nTrue\n[]\nalternate language not found\ntrue\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// The platform and the processor are Windows's: the x64 program's.
TEST(WindowsProgram, ThePlatformIsWin32)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put the platform && the processor\n  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "Win32 x86_64\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// The system date takes the user's Windows formats, not the English ones (whose
// short date has a two-digit year).
TEST(WindowsProgram, TheSystemDateTakesTheUsersWindowsFormats)
{
    SYSTEMTIME t_day = {};
    t_day.wYear = 2026;
    t_day.wMonth = 1;
    t_day.wDay = 19;
    t_day.wDayOfWeek = 1;
    char t_short[128];
    char t_month[128];
    ASSERT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t_day, nullptr, t_short, sizeof(t_short)), 0);
    ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1, t_month, sizeof(t_month)), 0);
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put \"2026,1,19,12,0,0,2\" into d\n"
                                                       "  convert d from dateItems to short system date\n  put d\n"
                                                       "  put \"2026,1,19,12,0,0,2\" into d\n"
                                                       "  convert d from dateItems to long system date\n  put d\n"
                                                       "  quit 0\n"));
    EXPECT_EQ(t_outcome.out.substr(0, t_outcome.out.find('\n') + 1), std::string(t_short) + "\n") << t_outcome.error;
    EXPECT_NE(t_outcome.out.find(t_month), std::string::npos) << t_outcome.out;
    EXPECT_EQ(t_outcome.status, 0);
}

TEST(WindowsProgram, ArgumentsArriveWithSlashes)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put commandArguments(1)\n  put commandArguments(2)\n  quit 0\n"),
                            L"C:\\data\\lesson.txt \"with space\\\"");
    EXPECT_EQ(t_outcome.out, "C:/data/lesson.txt\nwith space/\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// The new stack limit takes effect with the next loop fiber, after the
// iteration that set it; the recursion limit keeps 64 KiB of it spare.
TEST(WindowsProgram, AChangedStackLimitMovesTheLoopOntoAFiberOfThatSize)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp("  put the effective stacklimit & \",\" & the recursionlimit\n"
                                                "  set the stacklimit to 262144\n"
                                                "  send \"check\" to me in 20 milliseconds\n",
                                                "on check\n  put the stacklimit & \",\" & the effective stacklimit & "
                                                "\",\" & the recursionlimit\n  put fact(12)\n  quit 0\nend check\n"
                                                "function fact n\n  if n < 2 then return 1\n"
                                                "  return n * fact(n - 1)\nend fact\n"));
    EXPECT_EQ(t_outcome.out, "8388608,400000\n262144,262144,196608\n479001600\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// The elevated copy is told by the command line alone, before anything starts:
// one naming a thread that is not there ends at once, with 0 and nothing said.
TEST(WindowsProgram, OnlyTheExactElevatedCommandLineStartsTheElevatedCopy)
{
    struct Case
    {
        const wchar_t *words;
        long long status;
        const char *error;
    };
    const Case kCases[] = {
        {L"-elevated-slave0000abcd", 0, ""},
        {L"-elevated-slave0000abc", 0xFFFFFFFFll, "ERROR: Initialization Error: can't open display\n"},
    };
    for (const Case &t_case : kCases)
    {
        windows_child::Child t_child(L"\"" + windows_child::ProgramFolder() + L"\\runvane.exe\" " + t_case.words);
        EXPECT_EQ(t_child.finish(), t_case.status);
        EXPECT_EQ(t_child.out(), "");
        EXPECT_EQ(t_child.error(), t_case.error);
    }
}

TEST(WindowsEntry, OnlyTheExactElevatedCommandLineIsTheElevatedCopy)
{
    struct Case
    {
        const char *line;
        bool elevated;
    };
    const Case kCases[] = {
        {"-elevated-slave0000abcd", true},
        {"-elevated-slave0000abc", false},
        {"-elevated-slave0000abcde", false},
        {"-elevated-master0000abc", false},
        {"", false},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32IsElevatedCommandLine(t_case.line), t_case.elevated) << t_case.line;
}

// A fake system that reserves at most a given size.
struct Reserve
{
    uint32_t most;
    std::vector<uint32_t> tried;
};

void *TryFiber(uint32_t size, void *context)
{
    Reserve &t_reserve = *static_cast<Reserve *>(context);
    t_reserve.tried.push_back(size);
    return size <= t_reserve.most ? &t_reserve : nullptr;
}

TEST(WindowsEntry, ALoopFiberTooLargeToReserveShrinksInMebibyteSteps)
{
    Reserve t_reserve{5 * 1048576 + 100, {}};
    void *t_fiber = nullptr;
    uint32_t t_size = 0;
    ASSERT_TRUE(TQWin32MakeLoopFiber(7 * 1048576 + 100, TryFiber, &t_reserve, t_fiber, t_size));
    EXPECT_EQ(t_size, 5u * 1048576 + 100);
    EXPECT_EQ(t_reserve.tried, (std::vector<uint32_t>{7 * 1048576 + 100, 6 * 1048576 + 100, 5 * 1048576 + 100}));

    // Below one step nothing more is tried.
    Reserve t_none{0, {}};
    EXPECT_FALSE(TQWin32MakeLoopFiber(1048576 + 5, TryFiber, &t_none, t_fiber, t_size));
    EXPECT_EQ(t_size, 5u);
    EXPECT_EQ(t_none.tried, (std::vector<uint32_t>{1048576 + 5, 5}));
}

// ---- What the C run-time and WinSock do otherwise than Linux ----

// The start-up handler's body prints the output and the program ends with 0.
void ExpectOutput(const std::string &body, const std::string &out)
{
    Outcome t_outcome = RunProgram(acceptance::StartUp(body));
    EXPECT_EQ(t_outcome.out, out) << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// Whichever zone the system has: conversions that go through it come back.
TEST(WindowsProgram, DatesBefore1970Convert)
{
    ExpectOutput(
        "  put \"Fri, 1 Jan 1960 00:00:00 +0000\" into d\n  convert d to seconds\n  put d\n"
        "  convert d from seconds to dateItems\n  convert d from dateItems to seconds\n  put d\n"
        "  put \"1901,3,15,10,30,0,1\" into f\n  convert f from dateItems to seconds\n"
        "  convert f from seconds to dateItems\n  put f\n"
        "  put -1 into g\n  convert g from seconds to internet date\n"
        "  convert g from internet date to seconds\n  put g\n  quit 0\n",
        "-315619200\n-315619200\n1901,3,15,10,30,0,6\n-1\n");
}

// Successive readings a few microseconds apart differ by less than a
// millisecond, which a clock of milliseconds never does.
TEST(WindowsProgram, TheLongSecondsAreFinerThanMilliseconds)
{
    ExpectOutput(
        "  put the long seconds into t0\n  put 0 into n\n  repeat 20 times\n    put the long seconds into t\n"
        "    if t > t0 and t - t0 < 0.0009 then add 1 to n\n    put t into t0\n  end repeat\n"
        "  put n > 0\n  put trunc(the long seconds) - the seconds <= 0\n  quit 0\n",
        "true\ntrue\n");
}

// The security library is found beside the program, whatever the current
// folder is.
TEST(WindowsProgram, EncryptionRunsThroughTheSecurityLibraryBesideTheProgram)
{
    char t_temp[MAX_PATH];
    GetTempPathA(MAX_PATH, t_temp);
    char t_previous[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, t_previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(t_temp));
    // The expected text is what openssl enc -aes-128-cbc gives.
    ExpectOutput(
        "  put \"runvane on Windows\" into x\n"
        "  put binaryEncode(\"H*\", \"000102030405060708090a0b0c0d0e0f\") into k\n"
        "  put binaryEncode(\"H*\", \"0f0e0d0c0b0a09080706050403020100\") into v\n"
        "  encrypt x using \"aes-128-cbc\" with key k and iv v\n  put \"[\" & the result & \"]\"\n"
        "  get binaryDecode(\"H*\", it, h)\n  put h\n"
        "  decrypt binaryEncode(\"H*\", h) using \"aes-128-cbc\" with key k and iv v\n  put it\n  quit 0\n",
        "[]\n5bbbf037dd386f8fbce6e9eab707f11140b46bc277f95ec39ec812221389f38d\nrunvane on Windows\n");
    SetCurrentDirectoryA(t_previous);
}

// A stream socket on a free loopback port, listening or only bound, and the
// port's name as scripts write it; INVALID_SOCKET when there is none.
SOCKET LoopbackSocket(bool listening, std::string &r_name)
{
    SOCKET t_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int t_length = sizeof t_address;
    if (t_socket == INVALID_SOCKET ||
        bind(t_socket, reinterpret_cast<sockaddr *>(&t_address), sizeof t_address) != 0 ||
        (listening && listen(t_socket, 1) != 0) ||
        getsockname(t_socket, reinterpret_cast<sockaddr *>(&t_address), &t_length) != 0)
    {
        if (t_socket != INVALID_SOCKET)
            closesocket(t_socket);
        return INVALID_SOCKET;
    }
    r_name = "127.0.0.1:" + std::to_string(ntohs(t_address.sin_port));
    return t_socket;
}

// The next connection to the listener; INVALID_SOCKET when none comes within
// 30 seconds.
SOCKET AcceptConnection(SOCKET listener)
{
    fd_set t_ready;
    FD_ZERO(&t_ready);
    FD_SET(listener, &t_ready);
    timeval t_limit = {30, 0};
    if (select(0, &t_ready, nullptr, nullptr, &t_limit) != 1)
        return INVALID_SOCKET;
    return accept(listener, nullptr, nullptr);
}

// A port that is bound but not listening refuses the connection; a peer that
// takes it resets it at once. The numbers are the C run-time's.
TEST(WindowsProgram, ReadingAFailedConnectionAnswersTheSocketError)
{
    struct Case
    {
        const char *what;
        bool reset;
        int error;
    };
    const Case kCases[] = {{"refused", false, ECONNREFUSED}, {"reset", true, ECONNRESET}};
    WSADATA t_data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &t_data), 0);
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        std::string t_name;
        SOCKET t_socket = LoopbackSocket(t_case.reset, t_name);
        ASSERT_NE(t_socket, INVALID_SOCKET);
        std::thread t_peer;
        if (t_case.reset)
            t_peer = std::thread([t_socket] {
                SOCKET t_connection = AcceptConnection(t_socket);
                if (t_connection == INVALID_SOCKET)
                    return;
                linger t_linger = {1, 0};
                setsockopt(t_connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&t_linger),
                           sizeof t_linger);
                closesocket(t_connection);
            });
        ExpectOutput("  open socket to \"" + t_name + "\"\n  read from socket \"" + t_name + "\" for 5\n"
                     "  put \"[\" & it & \"][\" & the result & \"]\"\n  quit 0\n",
                     "[][Error " + std::to_string(t_case.error) + " reading socket]\n");
        if (t_peer.joinable())
            t_peer.join();
        closesocket(t_socket);
    }
    WSACleanup();
}

// A TLS peer on the loopback interface with a certificate of its own, for
// one connection: the line it reads goes back reversed.
class TlsPeer
{
public:
    TlsPeer()
    {
        WSADATA t_data;
        if (WSAStartup(MAKEWORD(2, 2), &t_data) != 0)
            return;
        m_context = SSL_CTX_new(TLS_server_method());
        EVP_PKEY *t_key = EVP_EC_gen("P-256");
        X509 *t_certificate = X509_new();
        bool t_made = m_context != nullptr && t_key != nullptr && t_certificate != nullptr &&
                      ASN1_INTEGER_set(X509_get_serialNumber(t_certificate), 1) == 1 &&
                      X509_gmtime_adj(X509_getm_notBefore(t_certificate), -3600) != nullptr &&
                      X509_gmtime_adj(X509_getm_notAfter(t_certificate), 86400) != nullptr &&
                      X509_set_pubkey(t_certificate, t_key) == 1 &&
                      X509_NAME_add_entry_by_txt(X509_get_subject_name(t_certificate), "CN", MBSTRING_ASC,
                                                 reinterpret_cast<const unsigned char *>("localhost"), -1, -1,
                                                 0) == 1 &&
                      X509_set_issuer_name(t_certificate, X509_get_subject_name(t_certificate)) == 1 &&
                      X509_sign(t_certificate, t_key, EVP_sha256()) > 0 &&
                      SSL_CTX_use_certificate(m_context, t_certificate) == 1 &&
                      SSL_CTX_use_PrivateKey(m_context, t_key) == 1;
        X509_free(t_certificate);
        EVP_PKEY_free(t_key);
        if (!t_made)
            return;
        m_listener = LoopbackSocket(true, m_name);
        if (m_listener == INVALID_SOCKET)
        {
            m_name.clear();
            return;
        }
        m_thread = std::thread([this] { Serve(); });
    }

    ~TlsPeer()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener != INVALID_SOCKET)
            closesocket(m_listener);
        SSL_CTX_free(m_context);
        WSACleanup();
    }

    TlsPeer(const TlsPeer &) = delete;
    TlsPeer &operator=(const TlsPeer &) = delete;

    // Empty when the peer could not be set up.
    const std::string &name() const { return m_name; }

private:
    void Serve()
    {
        SOCKET t_connection = AcceptConnection(m_listener);
        if (t_connection == INVALID_SOCKET)
            return;
        DWORD t_timeout = 30000;
        setsockopt(t_connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char *>(&t_timeout),
                   sizeof t_timeout);
        SSL *t_session = SSL_new(m_context);
        SSL_set_fd(t_session, int(t_connection));
        if (SSL_accept(t_session) == 1)
        {
            std::string t_line;
            char t_byte = 0;
            while (SSL_read(t_session, &t_byte, 1) == 1 && t_byte != '\n')
                t_line += t_byte;
            std::string t_reply(t_line.rbegin(), t_line.rend());
            t_reply += '\n';
            SSL_write(t_session, t_reply.data(), int(t_reply.size()));
            SSL_shutdown(t_session);
        }
        SSL_free(t_session);
        closesocket(t_connection);
    }

    SSL_CTX *m_context = nullptr;
    SOCKET m_listener = INVALID_SOCKET;
    std::string m_name;
    std::thread m_thread;
};

TEST(WindowsProgram, SecureSocketsTalkThroughTheSecurityLibrary)
{
    TlsPeer t_peer;
    ASSERT_FALSE(t_peer.name().empty());
    const std::string t_socket = "\"" + t_peer.name() + "\"";
    ExpectOutput(
        "  open secure socket to " + t_socket + " without verification\n  put \"[\" & the result & \"]\"\n"
        "  write \"hello\" & linefeed to socket " + t_socket + "\n"
        "  read from socket " + t_socket + " until linefeed\n"
        "  put (it is \"olleh\" & linefeed) && \"[\" & the result & \"]\"\n"
        "  close socket " + t_socket + "\n  quit 0\n",
        "[]\ntrue []\n");
}

}  // namespace
