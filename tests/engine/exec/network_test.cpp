// The network operations seen from a running handler: secure mode refusing
// before any lookup, listeners and their flags, the settings scripts read
// and write, and proxy scripts in an environment the UI driver supplies.

#include "engine/exec/network.h"

#include "engine/exec/global-property-accessors.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/platform-seam.h"
#include "engine/runtime/script-environment.h"
#include "engine/runtime/secure-mode.h"
#include "engine/runtime/sockets.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "platform/linux/posix-system.h"
#include "tests/engine/exec/exec_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Runs the network operations inside a live handler, so that results can be read from "it", from
// the result and from the error list. The Network fixture begins that handler and ends it after
// closing sockets and dropping the proxy script. Text turns an engine value into a plain string,
// marking binary data and odd types so that a wrong type shows up in a comparison. Counting
// resolver functions and a logging script environment stand in for the outside world, while
// listeners and local URL files are real.
std::string Text(TQValueRef value)
{
    if (value == nullptr)
        return "<none>";
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeName)
        value = TQNameGetString(static_cast<TQNameRef>(value));
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeData)
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        return "data:" + std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data));
    }
    if (TQValueGetTypeCode(value) != kTQValueTypeCodeString)
        return "<not text>";
    char *t_text = nullptr;
    if (!TQStringConvertToCString(static_cast<TQStringRef>(value), t_text))
        return "<no text>";
    std::string t_out(t_text);
    TQMemoryDeallocate(t_text);
    return t_out;
}

// Every resolver entry counts its calls and finds nothing.
int s_lookups = 0;

bool CountResolveHostName(const char *, const char *, int, bool, TQResolveHostCallback, void *)
{
    s_lookups++;
    return false;
}
bool CountAddressToString(const struct sockaddr *, socklen_t, bool, TQStringRef &)
{
    s_lookups++;
    return false;
}
bool CountParseHostPort(TQStringRef, TQStringRef &, int32_t &)
{
    s_lookups++;
    return false;
}
bool CountParseSocketAddress(TQStringRef, struct sockaddr_in &)
{
    s_lookups++;
    return false;
}
bool CountResolveSocketAddress(TQStringRef, struct sockaddr_in &, TQResolveHostCallback, void *)
{
    s_lookups++;
    return false;
}
bool CountResolveHostPort(TQStringRef, int32_t, struct sockaddr_in &)
{
    s_lookups++;
    return false;
}

// The entries are positional and must follow the field order of TQPlatformSeam. The first one is
// left null, as the counted operations concern only the resolver.
const TQPlatformSeam kCountingSeam = {nullptr,
                                      CountResolveHostName,
                                      CountAddressToString,
                                      CountParseHostPort,
                                      CountParseSocketAddress,
                                      CountResolveSocketAddress,
                                      CountResolveHostPort};

// A proxy script host that records what it is asked and answers from a
// table of canned texts.
struct FakeEnvironment final : TQScriptEnvironment
{
    // The log belongs to the driver, so entries written up to the release stay readable after the
    // environment has deleted itself.
    std::vector<std::string> *log;
    // Copied from the driver on creation; changing the driver's flag later affects only
    // environments made after that.
    bool run_fails;
    void release() override
    {
        // Logged first, because no member may be touched once the object has deleted itself.
        log->push_back("release");
        delete this;
    }
    bool define(const char *function, TQScriptEnvironmentCallback callback) override
    {
        log->push_back(std::string("define ") + function);
        // The callback is called at once, with no arguments, so the engine's answer lands in the
        // log. That answer is heap memory which this side has to free.
        if (strcmp(function, "__myIpAddress") == 0)
        {
            char *t_answer = callback(nullptr, 0);
            log->push_back(std::string("myIp=") + (t_answer != nullptr ? t_answer : "<null>"));
            free(t_answer);
        }
        return true;
    }
    char *run(const char *script) override
    {
        log->push_back(std::string("run ") + script);
        // Null reports a script that failed; an empty text counts as success.
        return run_fails ? nullptr : strdup("");
    }
    char *call(const char *function, const char *const *arguments, uint32_t count) override
    {
        std::string t_line = std::string("call ") + function;
        for (uint32_t i = 0; i < count; i++)
            t_line += std::string(" ") + arguments[i];
        log->push_back(t_line);
        return strdup("PROXY p:8080");
    }
};

// Keeps the log across all the environments it creates, so that one list shows their order.
struct ProxyDriver : TQUIDriver
{
    std::vector<std::string> log;
    bool run_fails = false;
    TQScriptEnvironment *createScriptEnvironment(TQStringRef language) override
    {
        log.push_back("create " + Text(language));
        FakeEnvironment *t_environment = new FakeEnvironment;
        t_environment->log = &log;
        t_environment->run_fails = run_fails;
        return t_environment;
    }
};

// Supplies a context bound to a running handler, which the operations need in order to set "it".
// TearDown closes sockets and releases the proxy script while that handler still runs, and only
// then ends and deletes it.
class Network : public exectest::SystemTest
{
protected:
    void SetUp() override
    {
        exectest::SystemTest::SetUp();
        // A copy of the current seam is kept, because a test may install the counting one;
        // TearDown puts this copy back.
        m_seam = TQEngineGetPlatformSeam();
        m_handler = new TQScriptHandler(&m_list, kTQHandlerKindCommand, TQNAME("test"));
        ASSERT_TRUE(m_handler->finishHeader());
        ASSERT_TRUE(m_handler->beginRun(nullptr, 0, m_saved_run));
        ctxt.initForHandler(nullptr, &m_list, m_handler, nullptr);
    }
    void TearDown() override
    {
        TQSocketTableCloseAll();
        TQNetworkReleaseProxyScript();
        m_handler->endRun(m_saved_run);
        delete m_handler;
        TQEngineSetPlatformSeam(&m_seam);
        exectest::SystemTest::TearDown();
    }

    std::string It()
    {
        TQVariable *t_it = nullptr;
        if (!ctxt.findVariable(TQNAME("it"), t_it))
            return "<none>";
        return Text(t_it->getValue());
    }
    // An undefined result reads as empty text, so success and "no message" look alike to the
    // tests.
    std::string Result() { return TQresult->isUndefined() ? "" : Text(TQresult->getValue()); }
    // The first error code recorded since the last call, or 0; clears them.
    uint16_t TakeError()
    {
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(TQExecErrors->copyText(t_text));
        std::string t_errors = Text(t_text);
        TQValueRelease(t_text);
        // The list is replaced and the context status reset, so the next operation does not start
        // out failed because of an error already examined.
        TQErrorListDelete(TQExecErrors);
        EXPECT_TRUE(TQErrorListCreate(TQExecErrors));
        ctxt.status = kTQExecStatusNormal;
        return t_errors.empty() ? 0 : uint16_t(atoi(t_errors.c_str()));
    }
    TQSocket *Socket(TQNameRef name)
    {
        uindex_t t_index;
        // Null means that no open socket has this name.
        return TQSocketTableFind(name, t_index) ? TQSocketTableGet(t_index) : nullptr;
    }

private:
    TQPlatformSeam m_seam = {};
    TQHandlerList m_list;
    TQScriptHandler *m_handler = nullptr;
    TQHandlerRunState m_saved_run;
};

// Refused network access is decided before anything reaches the resolver,
// the reverse lookup included.
TEST_F(Network, RefusedNetworkLooksNothingUp)
{
    TQEngineSetPlatformSeam(&kCountingSeam);
    s_lookups = 0;
    g_secure_mode_mask = kTQSecurityNetwork;

    TQStringRef t_value = nullptr;
    // A refused lookup reports 680 but still hands back an empty string, which the test must
    // release.
    TQEvalHostAddressToName(ctxt, TQSTR("127.0.0.1"), t_value);
    EXPECT_EQ(TakeError(), 680);
    EXPECT_EQ(Text(t_value), "");
    TQValueRelease(t_value);

    t_value = nullptr;
    TQEvalHostNameToAddress(ctxt, TQSTR("localhost"), kTQEmptyName, t_value);
    EXPECT_EQ(TakeError(), 680);
    EXPECT_EQ(Text(t_value), "");
    TQValueRelease(t_value);

    TQExecOpenSocket(ctxt, TQNAME("localhost:9"), nullptr, nullptr, nullptr);
    EXPECT_EQ(TakeError(), 680);
    TQExecAcceptConnections(ctxt, 0, TQNAME("m"));
    EXPECT_EQ(TakeError(), 680);
    // The refused listener leaves empty binary data in "it", not empty text, hence the marker.
    EXPECT_EQ(It(), "data:");
    EXPECT_EQ(s_lookups, 0);

    // Allowed, the same calls do reach the resolver.
    g_secure_mode_mask = 0;
    t_value = nullptr;
    TQEvalHostAddressToName(ctxt, TQSTR("127.0.0.1"), t_value);
    TQValueRelease(t_value);
    EXPECT_EQ(Result(), "invalid host address");
    EXPECT_GT(s_lookups, 0);
}

// The listener's name is its port, in "it"; a secure one keeps its flags
// (its handshakes never finish: the engine has no certificate).
TEST_F(Network, ListenersCarryTheirFlags)
{
    const struct
    {
        const char *what;
        bool datagram;
        bool secure;
        bool verify;
    } t_cases[] = {
        {"stream", false, false, false},
        {"datagram", true, false, false},
        {"secure, verified", false, true, true},
        {"secure, not verified", false, true, false},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // Port 0 lets the system choose a free port, so the test cannot clash with a service in
        // use. The chosen number is known only from "it" and doubles as the socket's name.
        if (t_case.datagram)
            TQExecAcceptDatagramConnections(ctxt, 0, TQNAME("m"));
        else if (t_case.secure)
            TQExecAcceptSecureConnections(ctxt, 0, TQNAME("m"), t_case.verify);
        else
            TQExecAcceptConnections(ctxt, 0, TQNAME("m"));
        ASSERT_EQ(ctxt.status, kTQExecStatusNormal);
        std::string t_port = It();
        ASSERT_GT(atoi(t_port.c_str()), 0) << t_port;
        TQSocket *t_socket = Socket(TQNAME(t_port.c_str()));
        ASSERT_NE(t_socket, nullptr);
        EXPECT_TRUE(t_socket->accepting);
        EXPECT_EQ(t_socket->datagram, t_case.datagram);
        EXPECT_EQ(t_socket->secure, t_case.secure);
        EXPECT_EQ(t_socket->verify, t_case.verify);
        EXPECT_EQ(t_socket->ssl.flags, 0);

        TQStringRef t_names = nullptr;
        TQEvalOpenSockets(ctxt, t_names);
        // The list equals this one port because each round closes its listener before the next one
        // opens.
        EXPECT_EQ(Text(t_names), t_port);
        TQValueRelease(t_names);
        TQExecCloseSocket(ctxt, TQNAME(t_port.c_str()));
        EXPECT_EQ(Result(), "");
        // Closing a second time is not an execution error; the message appears in the result.
        TQExecCloseSocket(ctxt, TQNAME(t_port.c_str()));
        EXPECT_EQ(Result(), "socket is not open");
    }
}

TEST_F(Network, SettingsReadBackAsScriptsSetThem)
{
    TQStringRef t_text = nullptr;
    // The rows depend on their order, because an unusable port changes the host but keeps the
    // earlier port: 70000 does not fit a port and abc is no number, so both read back with the
    // 2121 set before them. Empty text clears the setting.
    const struct
    {
        const char *set;
        const char *get;
    } t_proxies[] = {
        {"proxy.example", "proxy.example:80"},
        {"proxy.example:2121", "proxy.example:2121"},
        {"other:70000", "other:2121"},
        {"other:abc", "other:2121"},
        {"", ""},
    };
    for (const auto &t_case : t_proxies)
    {
        SCOPED_TRACE(t_case.set);
        TQNetworkSetFTPProxy(ctxt, TQSTR(t_case.set));
        TQNetworkGetFTPProxy(ctxt, t_text);
        EXPECT_EQ(Text(t_text), t_case.get);
        TQValueRelease(t_text);
    }

    double t_interval = 0;
    // An interval below 1 comes back as 1, while 2500 is kept.
    TQNetworkSetSocketTimeoutInterval(ctxt, 0.5);
    TQNetworkGetSocketTimeoutInterval(ctxt, t_interval);
    EXPECT_EQ(t_interval, 1.0);
    TQNetworkSetSocketTimeoutInterval(ctxt, 2500);
    TQNetworkGetSocketTimeoutInterval(ctxt, t_interval);
    EXPECT_DOUBLE_EQ(t_interval, 2500.0);

    // The text must contain a dotted numeric address, and it is then kept whole, surrounding words
    // included. A part of 256 is out of range and a host name is not looked up; both give 742 and
    // leave the former value, which is why the order of the rows matters.
    const struct
    {
        const char *set;
        uint16_t error;
        const char *get;
    } t_interfaces[] = {
        {"10.1.2.3", 0, "10.1.2.3"},
        {"10.1.256.3", 742, "10.1.2.3"},
        {"eth0 192.168.0.1 up", 0, "eth0 192.168.0.1 up"},
        {"localhost", 742, "eth0 192.168.0.1 up"},
        {"", 0, ""},
    };
    for (const auto &t_case : t_interfaces)
    {
        SCOPED_TRACE(t_case.set);
        TQNetworkSetDefaultNetworkInterface(ctxt, TQSTR(t_case.set));
        EXPECT_EQ(TakeError(), t_case.error);
        TQNetworkGetDefaultNetworkInterface(ctxt, t_text);
        EXPECT_EQ(Text(t_text), t_case.get);
        TQValueRelease(t_text);
    }
    // Empty text is stored as a null global, and the getter turns that back into an empty string.
    EXPECT_EQ(g_defaultnetworkinterface, nullptr);

    TQNetworkSetSSLCertificates(ctxt, TQSTR("/etc/ssl/certs"));
    TQNetworkGetSSLCertificates(ctxt, t_text);
    EXPECT_EQ(Text(t_text), "/etc/ssl/certs");
    TQValueRelease(t_text);
    TQNetworkSetSSLCertificates(ctxt, kTQEmptyString);
    EXPECT_EQ(g_sslcertificates, nullptr);

    bool t_flag = true;
    TQNetworkSetAllowDatagramBroadcasts(ctxt, true);
    TQNetworkGetAllowDatagramBroadcasts(ctxt, t_flag);
    EXPECT_TRUE(t_flag);
    TQNetworkSetAllowDatagramBroadcasts(ctxt, false);
    TQNetworkGetAllowDatagramBroadcasts(ctxt, t_flag);
    EXPECT_FALSE(t_flag);

    TQNetworkGetNetworkInterfaces(ctxt, t_text);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal);
    // Newlines are added at both ends so that the loopback address must match a whole line, even
    // the first or last, and not part of a longer address.
    EXPECT_NE(("\n" + Text(t_text) + "\n").find("\n127.0.0.1\n"), std::string::npos) << Text(t_text);
    TQValueRelease(t_text);
}

TEST_F(Network, ProxyScriptsRunInTheDriversEnvironment)
{
    ProxyDriver t_driver;
    TQUIDriver *t_saved = g_ui_driver;
    g_ui_driver = &t_driver;
    TQStringRef t_value = nullptr;

    // Nothing to ask before a script was given.
    TQEvalHttpProxyForUrl(ctxt, TQSTR("http://a/"), TQSTR("a"), t_value);
    EXPECT_EQ(Text(t_value), "");
    TQValueRelease(t_value);

    TQEvalHttpProxyForUrl(ctxt, TQSTR("http://a/"), TQSTR("a"), TQSTR("S"), t_value);
    EXPECT_EQ(Text(t_value), "PROXY p:8080");
    TQValueRelease(t_value);
    // The environment stays for later questions.
    TQEvalHttpProxyForUrl(ctxt, TQSTR("http://b/"), TQSTR("b"), t_value);
    EXPECT_EQ(Text(t_value), "PROXY p:8080");
    TQValueRelease(t_value);
    // An empty script only drops it.
    TQEvalHttpProxyForUrl(ctxt, TQSTR("http://c/"), TQSTR("c"), kTQEmptyString, t_value);
    EXPECT_EQ(Text(t_value), "");
    TQValueRelease(t_value);
    // A script that fails leaves none.
    t_driver.run_fails = true;
    TQEvalHttpProxyForUrl(ctxt, TQSTR("http://d/"), TQSTR("d"), TQSTR("T"), t_value);
    EXPECT_EQ(Text(t_value), "");
    TQValueRelease(t_value);
    TQEvalHttpProxyForUrl(ctxt, TQSTR("http://e/"), TQSTR("e"), t_value);
    EXPECT_EQ(Text(t_value), "");
    TQValueRelease(t_value);

    // The log proves the order: both helper functions are defined before the script runs, and the
    // question follows it. The empty script adds only a release, and the failed one is released
    // right after its run. The first and last questions leave no trace, as no environment existed
    // for them.
    const std::vector<std::string> t_expected = {
        "create javascript", "define __dnsResolve", "define __myIpAddress", "myIp=", "run S",
        "call __FindProxyForURL http://a/ a", "call __FindProxyForURL http://b/ b", "release",
        "create javascript", "define __dnsResolve", "define __myIpAddress", "myIp=", "run T", "release",
    };
    EXPECT_EQ(t_driver.log, t_expected);
    // The last environment was released after its failed run, so nothing still points into the
    // local driver when it goes away.
    g_ui_driver = t_saved;
}

}  // namespace

namespace
{

// Opened in binary mode and appended by length, so zero bytes and line ends arrive unchanged. A
// missing file gives a marker, which cannot be confused with an empty one.
std::string ReadBytes(const std::string &path)
{
    FILE *t_file = fopen(path.c_str(), "rb");
    if (t_file == nullptr)
        return "<missing>";
    std::string t_bytes;
    char t_buffer[256];
    size_t t_read;
    while ((t_read = fread(t_buffer, 1, sizeof t_buffer, t_file)) > 0)
        t_bytes.append(t_buffer, t_read);
    fclose(t_file);
    return t_bytes;
}

// Local URLs: text joins as text, anything binary joins byte for byte, and a
// named chunk of the URL's text is spliced.
TEST_F(Network, PutIntoUrlJoinsAndSplices)
{
    testsupport::TempFolder t_temp("network");
    ASSERT_FALSE(t_temp.path.empty());
    std::string t_folder = t_temp.path;
    std::string t_text_url = "file:" + t_folder + "/t.txt";
    std::string t_data_url = "binfile:" + t_folder + "/b.bin";

    // Preposition 7 replaces the content, 4 puts the text before it and 1 after it, so the three
    // calls build <middle>.
    TQExecPutIntoUrl(ctxt, TQSTR("middle"), 7, TQSTR(t_text_url.c_str()), nullptr, 0, 0);
    TQExecPutIntoUrl(ctxt, TQSTR("<"), 4, TQSTR(t_text_url.c_str()), nullptr, 0, 0);
    TQExecPutIntoUrl(ctxt, TQSTR(">"), 1, TQSTR(t_text_url.c_str()), nullptr, 0, 0);
    EXPECT_EQ(ReadBytes(t_folder + "/t.txt"), "<middle>");

    TQDataRef t_bytes = nullptr;
    // A zero byte would cut the data short if it were handled as a C string, and the return and
    // newline pair would change under line-end conversion.
    const uint8_t t_raw[] = {0, 0xFF, '\r', '\n'};
    ASSERT_TRUE(TQDataCreateWithBytes(t_raw, 4, t_bytes));
    TQExecPutIntoUrl(ctxt, t_bytes, 7, TQSTR(t_data_url.c_str()), nullptr, 0, 0);
    TQExecPutIntoUrl(ctxt, TQSTR("ab"), 1, TQSTR(t_data_url.c_str()), nullptr, 0, 0);
    TQExecPutIntoUrl(ctxt, t_bytes, 4, TQSTR(t_data_url.c_str()), nullptr, 0, 0);
    TQValueRelease(t_bytes);
    // Replace, append ab, then prepend the four bytes again: 4 + 4 + 2 = 10. The length is given
    // explicitly because the literal starts with a zero byte.
    EXPECT_EQ(ReadBytes(t_folder + "/b.bin"), std::string("\0\xFF\r\n\0\xFF\r\nab", 10));

    // Offsets count from 0 and the end is exclusive, so 1 to 3 in hello is el: replacing it gives
    // hXYlo, putting before it hXYello and after it helXYlo. With start 3 beyond end 1 nothing is
    // removed, and the text goes in at 1.
    const struct
    {
        uint32_t preposition;
        uindex_t start, end;
        const char *file;
    } t_splices[] = {
        {7, 1, 3, "hXYlo"},
        {7, 3, 1, "hXYello"},
        {4, 1, 3, "hXYello"},
        {1, 1, 3, "helXYlo"},
    };
    for (const auto &t_case : t_splices)
    {
        SCOPED_TRACE(t_case.file);
        // The text to splice is passed in and not read from the file, so every case starts from
        // hello and overwrites what the case before it wrote.
        TQExecPutIntoUrl(ctxt, TQSTR("XY"), t_case.preposition, TQSTR(t_text_url.c_str()), TQSTR("hello"),
                         t_case.start, t_case.end);
        EXPECT_EQ(ReadBytes(t_folder + "/t.txt"), t_case.file);
    }
    EXPECT_EQ(ctxt.status, kTQExecStatusNormal);
}

}  // namespace
