// Scripts on loopback sockets: TCP and UDP echo peers, a client of accepted
// connections, TLS to an openssl server with a CA made here, and URLs served
// by script handlers that speak HTTP/1.0 to a small Python server. Peers
// print their port, serve what the script asks for and end by themselves;
// every process is ended after 30 seconds at the latest.

#include "tests/support/script-run-support.h"

#include <fcntl.h>
#include <fstream>
#include <memory>

namespace
{

using namespace script_run;

// A child with its standard output read here line by line; killed when the
// object ends or 30 seconds after it started.
class Process
{
public:
    explicit Process(const std::vector<std::string> &argv)
    {
        m_deadline = time(nullptr) + 30;
        int t_out[2];
        if (pipe(t_out) != 0)
            return;
        std::vector<char *> t_argv;
        std::vector<std::string> t_copy = argv;
        for (std::string &t_arg : t_copy)
            t_argv.push_back(t_arg.data());
        t_argv.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0)
        {
            int t_null = open("/dev/null", O_RDWR);
            dup2(t_null, 0);
            dup2(t_out[1], 1);
            dup2(t_null, 2);
            close(t_out[0]);
            close(t_out[1]);
            execve(t_argv[0], t_argv.data(), environ);
            _exit(127);
        }
        close(t_out[1]);
        m_out = t_out[0];
    }
    ~Process()
    {
        if (m_out >= 0)
            close(m_out);
        if (m_pid > 0 && !m_reaped)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // The next line without its line feed; empty at the end or the deadline.
    std::string ReadLine()
    {
        for (;;)
        {
            size_t t_end = m_buffer.find('\n');
            if (t_end != std::string::npos)
            {
                std::string t_line = m_buffer.substr(0, t_end);
                m_buffer.erase(0, t_end + 1);
                return t_line;
            }
            if (!Fill())
            {
                std::string t_rest;
                t_rest.swap(m_buffer);
                return t_rest;
            }
        }
    }

    // Everything up to the end of the output, then the exit status (-1 when
    // it had to be killed).
    int Finish(std::string &r_rest)
    {
        while (Fill())
        {
        }
        r_rest.swap(m_buffer);
        if (m_pid <= 0)
            return -1;
        int t_status = 0;
        if (time(nullptr) >= m_deadline)
            kill(m_pid, SIGKILL);
        waitpid(m_pid, &t_status, 0);
        m_reaped = true;
        return WIFEXITED(t_status) ? WEXITSTATUS(t_status) : -1;
    }

private:
    bool Fill()
    {
        if (m_out < 0)
            return false;
        time_t t_now = time(nullptr);
        if (t_now >= m_deadline)
            return false;
        pollfd t_fd = {m_out, POLLIN, 0};
        if (poll(&t_fd, 1, int(m_deadline - t_now) * 1000) <= 0)
            return false;
        char t_bytes[4096];
        ssize_t t_read = read(m_out, t_bytes, sizeof t_bytes);
        if (t_read <= 0)
            return false;
        m_buffer.append(t_bytes, size_t(t_read));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    bool m_reaped = false;
    time_t m_deadline;
    std::string m_buffer;
};

const char *const kPython = "/usr/bin/python3";

// Writes a peer's Python source into the folder and starts it with the
// arguments; a peer never outlives 30 seconds.
std::unique_ptr<Process> StartPython(const std::string &folder, const char *name, const std::string &source,
                                     const std::vector<std::string> &arguments = {})
{
    std::string t_path = folder + "/" + name;
    std::ofstream(t_path) << "import signal\nsignal.alarm(30)\n" << source;
    std::vector<std::string> t_argv = {kPython, t_path};
    t_argv.insert(t_argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<Process>(t_argv);
}

// Serves one connection: everything it receives goes back until it closes.
const char *const kTcpEcho = R"(import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(1)
print(s.getsockname()[1], flush=True)
c, _ = s.accept()
while True:
    d = c.recv(4096)
    if not d:
        break
    c.sendall(d)
)";

// Sends one datagram back to where it came from.
const char *const kUdpEcho = R"(import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1], flush=True)
d, a = s.recvfrom(4096)
s.sendto(b"echo:" + d, a)
)";

// Connects to the port in argv, sends a line, prints the answer.
const char *const kTcpClient = R"(import socket, sys
c = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
c.sendall(b"ping\n")
data = b""
while True:
    d = c.recv(4096)
    if not d:
        break
    data += d
print(data.decode(), end="", flush=True)
)";

const char *const kUdpClient = R"(import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.sendto(b"hello datagram", ("127.0.0.1", int(sys.argv[1])))
)";

// Serves the count of requests in argv over HTTP/1.0: PUT stores, GET gives
// back, POST answers with what it got, DELETE forgets.
const char *const kHttpServer = R"(import http.server, sys
store = {}
class Handler(http.server.BaseHTTPRequestHandler):
    def body(self):
        return self.rfile.read(int(self.headers.get("Content-Length") or 0))
    def reply(self, code, data=b""):
        self.send_response(code)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    def do_GET(self):
        self.reply(200, store[self.path]) if self.path in store else self.reply(404)
    def do_PUT(self):
        store[self.path] = self.body()
        self.reply(201)
    def do_POST(self):
        self.reply(200, b"posted:" + self.body())
    def do_DELETE(self):
        self.reply(200 if store.pop(self.path, None) is not None else 404)
    def log_message(self, *arguments):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
for _ in range(int(sys.argv[1])):
    server.handle_request()
)";

std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    for (size_t t_at = text.find(from); t_at != std::string::npos; t_at = text.find(from, t_at + to.size()))
        text.replace(t_at, from.size(), to);
    return text;
}

// The script sees the peer as "127.0.0.1:<port>", written PEER.
std::string WithPeer(const std::string &script, const std::string &port)
{
    return Replace(script, "PEER", "127.0.0.1:" + port);
}

TEST(NetworkScript, TcpSocketsEchoAndReportTheirState)
{
    ScratchFolder t_folder;
    std::unique_ptr<Process> t_peer = StartPython(t_folder.path, "echo.py", kTcpEcho);
    std::string t_port = t_peer->ReadLine();
    ASSERT_FALSE(t_port.empty());
    std::string t_script = WithPeer(
        StartUp("  open socket to \"PEER\"\n"
                "  put \"open:\" & the result\n"
                "  open socket to \"PEER\"\n"
                "  put \"again:\" & the result\n"
                "  put the openSockets\n"
                "  write \"hello\" & return & \"one two,three\" & return to socket \"PEER\"\n"
                "  read from socket \"PEER\" for 1 line\n"
                "  put \"line:\" & it\n"
                "  read from socket \"PEER\" for 1 word\n"
                "  put \"word:\" & it & \"|\"\n"
                "  read from socket \"PEER\" for 1 item\n"
                "  put \"item:\" & it & \"|\"\n"
                "  read from socket \"PEER\" for 3\n"
                "  put \"chars:\" & it & \"|\"\n"
                "  put peerAddress(\"PEER\")\n"
                "  put hostAddress(\"PEER\")\n"
                "  put hostAddress(\"nosuch:1\") & \"/\" & peerAddress(\"nosuch:1\")\n"
                "  close socket \"PEER\"\n"
                "  put \"close:\" & the result\n"
                "  close socket \"PEER\"\n"
                "  put \"close again:\" & the result\n"
                "  read from socket \"PEER\" until return\n"
                "  put \"read:\" & the result\n"
                "  write \"x\" to socket \"PEER\"\n"
                "  put \"write:\" & the result\n"
                "  secure socket \"PEER\"\n"
                "  put \"secure:\" & the result\n"
                "  put \"[\" & the openSockets & \"]\"\n"
                "  quit 0\n"),
        t_port);
    Outcome t_outcome = RunScriptIn(t_folder.path, t_script);
    EXPECT_EQ(t_outcome.out, WithPeer("open:\n"
                                      "again:socket is already open\n"
                                      "PEER\n"
                                      "line:hello\n"
                                      "word:one |\n"
                                      "item:two,|\n"
                                      "chars:thr|\n"
                                      "127.0.0.1\n"
                                      "127.0.0.1\n"
                                      "not an open socket/not an open socket\n"
                                      "close:\n"
                                      "close again:socket is not open\n"
                                      "read:socket is not open\n"
                                      "write:socket is not open\n"
                                      "secure:socket is not open\n"
                                      "[]\n",
                                      t_port))
        << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    std::string t_rest;
    EXPECT_EQ(t_peer->Finish(t_rest), 0);
}

TEST(NetworkScript, DatagramsArriveThroughTheMessageOnly)
{
    ScratchFolder t_folder;
    std::unique_ptr<Process> t_peer = StartPython(t_folder.path, "udp.py", kUdpEcho);
    std::string t_port = t_peer->ReadLine();
    ASSERT_FALSE(t_port.empty());
    std::string t_script = WithPeer(
        StartUp("  open datagram socket to \"PEER\" with message \"gotDatagram\"\n"
                "  try\n"
                "    read from socket \"PEER\" for 5\n"
                "  catch e\n"
                "    put \"read:\" & item 1 of line 1 of e\n"
                "  end try\n"
                // Sending waits for the socket's background lookup, of
                // which nothing tells the script.
                "  repeat 500 times\n"
                "    write \"ping\" to socket \"PEER\"\n"
                "    if the result is empty then exit repeat\n"
                "    wait 10 milliseconds with messages\n"
                "  end repeat\n",
                "on gotDatagram pFrom, pData, pSocket\n"
                "  put (pFrom is \"PEER\") && pData && pSocket\n"
                "  quit 0\n"
                "end gotDatagram\n"),
        t_port);
    Outcome t_outcome = RunScriptIn(t_folder.path, t_script);
    EXPECT_EQ(t_outcome.out, WithPeer("read:779\ntrue echo:ping PEER\n", t_port)) << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    std::string t_rest;
    EXPECT_EQ(t_peer->Finish(t_rest), 0);
}

// The program prints the port it listens on; the client connects to it.
TEST(NetworkScript, AcceptedConnectionsAndDatagramsReachTheirMessages)
{
    ScratchFolder t_folder;
    std::string t_path = t_folder.path + "/accept.kwxs";
    std::ofstream(t_path) << StartUp(
        "  accept connections on port 0 with message \"gotConnection\"\n"
        "  put it\n"
        "  accept datagram connections on port 0 with message \"gotDatagram\"\n"
        "  put it\n",
        "on gotConnection pSocket\n"
        "  read from socket pSocket until return\n"
        "  write \"pong \" & it to socket pSocket\n"
        "  close socket pSocket\n"
        "end gotConnection\n"
        "on gotDatagram pFrom, pData, pSocket\n"
        "  put pData\n"
        "  quit 0\n"
        "end gotDatagram\n");
    Process t_program({ProgramPath(), "-ui", t_path});
    std::string t_stream_port = t_program.ReadLine();
    std::string t_datagram_port = t_program.ReadLine();
    ASSERT_FALSE(t_stream_port.empty());
    ASSERT_FALSE(t_datagram_port.empty());

    std::unique_ptr<Process> t_client = StartPython(t_folder.path, "client.py", kTcpClient, {t_stream_port});
    std::string t_answer;
    EXPECT_EQ(t_client->Finish(t_answer), 0);
    EXPECT_EQ(t_answer, "pong ping\n");

    std::unique_ptr<Process> t_sender = StartPython(t_folder.path, "send.py", kUdpClient, {t_datagram_port});
    std::string t_nothing;
    EXPECT_EQ(t_sender->Finish(t_nothing), 0);
    std::string t_rest;
    EXPECT_EQ(t_program.Finish(t_rest), 0);
    EXPECT_EQ(t_rest, "hello datagram\n");
}

// "accept" refuses a port beyond 16 bits before listening; secure mode
// refuses every socket and lookup with 680, deleting a local URL with 679.
TEST(NetworkScript, RefusalsAreExecutionErrors)
{
    const struct
    {
        const char *what;
        const char *statement;
        const char *code;
    } t_cases[] = {
        {"port above 65535", "accept connections on port 70000 with message \"m\"", "4"},
        {"refused open", "open socket to \"127.0.0.1:9\"", "680"},
        {"refused accept", "accept connections on port 0 with message \"m\"", "680"},
        {"refused reverse lookup", "get hostAddressToName(\"127.0.0.1\")", "680"},
        {"refused lookup", "get hostNameToAddress(\"localhost\")", "680"},
        {"refused file deletion", "delete URL \"file:/nonexistent/x\"", "679"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        bool t_secure = std::string(t_case.code) != "4";
        Outcome t_outcome = RunScript(StartUp(std::string(t_secure ? "  set the secureMode to true\n" : "") +
                                              "  try\n    " + t_case.statement +
                                              "\n  catch e\n    put item 1 of line 1 of e\n  end try\n"
                                              "  put \"[\" & the openSockets & \"]\"\n  quit 0\n"));
        EXPECT_EQ(t_outcome.out, std::string(t_case.code) + "\n[]\n") << t_outcome.error;
    }
}

// A CA, and a server certificate it signs for localhost, made for the test.
bool MakeCertificates(const std::string &folder)
{
    std::ofstream(folder + "/ext.cnf") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
    std::string t_command =
        "cd '" + folder +
        "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=TestCA"
        " && openssl req -x509 -newkey rsa:2048 -nodes -keyout other.key -out other.pem -days 2 -subj /CN=OtherCA"
        " && openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=localhost"
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2"
        " -extfile ext.cnf";
    t_command = "(" + t_command + ") >/dev/null 2>&1";
    return system(t_command.c_str()) == 0;
}

TEST(NetworkScript, SecureSocketsReachAnOpensslServer)
{
    ScratchFolder t_folder;
    ASSERT_TRUE(MakeCertificates(t_folder.path));
    const struct
    {
        const char *what;
        const char *certificates;
        const char *open;
        const char *out;
    } t_cases[] = {
        {"verified against the CA", "ca.pem", "open secure socket to \"PEER\" with verification",
         "open:\nwrite:true,false\nread:olleh\n|\n"},
        {"not verified", "", "open secure socket to \"PEER\" without verification", "open:\nwrite:true,false\nread:olleh\n|\n"},
        {"verified against another CA", "other.pem", "open secure socket to \"PEER\" with verification",
         "open:\nwrite:false,true\nread:|socket is not open\n"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        Process t_server({"/usr/bin/timeout", "30", "/usr/bin/openssl", "s_server", "-accept", "127.0.0.1:0",
                          "-naccept", "1", "-rev", "-cert", t_folder.path + "/server.pem", "-key",
                          t_folder.path + "/server.key"});
        std::string t_line;
        do
            t_line = t_server.ReadLine();
        while (!t_line.empty() && t_line.rfind("ACCEPT", 0) != 0);
        ASSERT_FALSE(t_line.empty());
        std::string t_port = t_line.substr(t_line.rfind(':') + 1);
        std::string t_certificates = *t_case.certificates == 0 ? "" : t_folder.path + "/" + t_case.certificates;
        std::string t_script = Replace(
            StartUp("  set the sslCertificates to \"" + t_certificates + "\"\n  " + t_case.open +
                    "\n"
                    "  put \"open:\" & the result\n"
                    "  write \"hello\" & return to socket \"PEER\"\n"
                    "  put \"write:\" & (the result is empty) & \",\" & (\"local issuer\" is in the result)\n"
                    "  read from socket \"PEER\" until return\n"
                    "  put \"read:\" & it & \"|\" & the result\n"
                    "  close socket \"PEER\"\n"
                    "  quit 0\n"),
            "PEER", "localhost:" + t_port);
        Outcome t_outcome = RunScriptIn(t_folder.path, t_script);
        EXPECT_EQ(t_outcome.out, t_case.out) << t_outcome.error;
        EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    }
}

// Handlers of the stack fetch, store, post and delete over HTTP/1.0.
const char *const kUrlHandlers = R"(function httpRequest pMethod, pUrl, pData
  set the itemDelimiter to "/"
  put item 3 of pUrl into tHost
  put "/" & item 4 to -1 of pUrl into tPath
  open socket to tHost
  write pMethod && tPath && "HTTP/1.0" & crlf & "Content-Length: " & the length of pData & crlf & crlf & pData to socket tHost
  read from socket tHost until EOF
  close socket tHost
  put it into tResponse
  return char offset(crlf & crlf, tResponse) + 4 to -1 of tResponse
end httpRequest
on getURL pUrl
  put httpRequest("GET", pUrl, empty) into tBody
  return empty with urlResult tBody
end getURL
on putURL pData, pUrl
  get httpRequest("PUT", pUrl, pData)
end putURL
on postURL pData, pUrl
  return httpRequest("POST", pUrl, pData)
end postURL
on deleteURL pUrl
  get httpRequest("DELETE", pUrl, empty)
end deleteURL
)";

TEST(NetworkScript, UrlsThroughHandlersAndLocalFiles)
{
    ScratchFolder t_folder;
    std::unique_ptr<Process> t_server = StartPython(t_folder.path, "web_peer.py", kHttpServer, {"8"});
    std::string t_port = t_server->ReadLine();
    ASSERT_FALSE(t_port.empty());
    std::string t_script = Replace(
        WithPeer(StartUp("  put \"abc\" into URL \"http://PEER/a\"\n"
                         "  put URL \"http://PEER/a\"\n"
                         "  put \"-more\" after URL \"http://PEER/a\"\n"
                         "  put URL \"http://PEER/a\"\n"
                         "  post \"q\" to URL \"http://PEER/p\"\n"
                         "  put it\n"
                         "  delete URL \"http://PEER/a\"\n"
                         "  put \"[\" & URL \"http://PEER/a\" & \"]\"\n"
                         "  post \"x\" to URL \"no url\"\n"
                         "  put the result\n"
                         "  put \"first\" into URL \"file:FOLDER/t.txt\"\n"
                         "  put \"zero \" before URL \"file:FOLDER/t.txt\"\n"
                         "  put URL \"file:FOLDER/t.txt\"\n"
                         "  put numToByte(0) & numToByte(255) into URL \"binfile:FOLDER/b.bin\"\n"
                         "  put numToByte(7) after URL \"binfile:FOLDER/b.bin\"\n"
                         "  put the number of bytes of URL \"binfile:FOLDER/b.bin\"\n"
                         "  delete URL \"binfile:FOLDER/b.bin\"\n"
                         "  put \"deleted:\" & the result\n"
                         "  delete URL \"file:FOLDER/missing\"\n"
                         "  put the result\n"
                         "  delete URL \"file:\"\n"
                         "  put the result\n"
                         "  quit 0\n",
                         kUrlHandlers),
                 t_port),
        "FOLDER", t_folder.path);
    Outcome t_outcome = RunScriptIn(t_folder.path, t_script);
    EXPECT_EQ(t_outcome.out, "abc\n"
                             "abc-more\n"
                             "posted:q\n"
                             "[]\n"
                             "invalid URL: no url\n"
                             "zero first\n"
                             "3\n"
                             "deleted:\n"
                             "can't delete that file\n"
                             "invalid URL: file:\n")
        << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    EXPECT_FALSE(std::filesystem::exists(t_folder.path + "/b.bin"));
    std::string t_rest;
    EXPECT_EQ(t_server->Finish(t_rest), 0);
}

}  // namespace

namespace
{

// Text made only of scheme characters is a URL: the handlers get it.
TEST(NetworkScript, BareNamesAreUrls)
{
    Outcome t_outcome = RunScript(StartUp("  put URL \"abc.def\"\n"
                                          "  put \"v\" into URL \"abc\"\n"
                                          "  delete URL \"abc\"\n"
                                          "  get URL \"no url\"\n"
                                          "  put it & the result\n"
                                          "  quit 0\n",
                                          "on getURL pUrl\n  return empty with urlResult \"got \" & pUrl\nend getURL\n"
                                          "on putURL pData, pUrl\n  put \"put \" & pData && pUrl\nend putURL\n"
                                          "on deleteURL pUrl\n  put \"delete \" & pUrl\nend deleteURL\n"));
    EXPECT_EQ(t_outcome.out, "got abc.def\nput v abc\ndelete abc\ninvalid URL: no url\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
}

// The URL messages reach the script's handlers with their parameters and
// their answers; a URL's text serves as a chunk container.
TEST(NetworkScript, UrlMessagesAndUrlChunks)
{
    ScratchFolder t_folder;
    std::string t_script = Replace(
        StartUp("  load URL \"ab://one\" with message \"loaded\"\n"
                "  unload URL \"ab://one\"\n"
                "  put the cachedURLs\n"
                "  put URLStatus(\"ab://one\")\n"
                "  lock messages\n"
                "  delete URL \"ab://two\"\n"
                "  unlock messages\n"
                "  put \"a,b\" & return & \"c\" into URL \"file:FOLDER/t.txt\"\n"
                "  put item 2 of line 1 of URL \"file:FOLDER/t.txt\"\n"
                "  put \"X\" into char 1 of line 2 of URL \"file:FOLDER/t.txt\"\n"
                "  put URL \"file:FOLDER/t.txt\"\n"
                "  put the hostName is empty\n"
                "  get URL \"ab://three\"\n"
                "  put it && the urlResponse\n"
                "  quit 0\n",
                "on loadURL pUrl, pMessage\n  put \"load \" & pUrl && pMessage\nend loadURL\n"
                "on unloadURL pUrl\n  put \"unload \" & pUrl\nend unloadURL\n"
                "on getCachedURLs\n  return \"ab://one\"\nend getCachedURLs\n"
                "on getURLStatus pUrl\n  return \"cached \" & pUrl\nend getURLStatus\n"
                "on deleteURL pUrl\n  put \"delete \" & pUrl\nend deleteURL\n"
                "on getURL pUrl\n  return \"status\" with urlResult \"body of \" & pUrl\nend getURL\n"),
        "FOLDER", t_folder.path);
    Outcome t_outcome = RunScriptIn(t_folder.path, t_script);
    EXPECT_EQ(t_outcome.out, "load ab://one loaded\n"
                             "unload ab://one\n"
                             "ab://one\n"
                             "cached ab://one\n"
                             "delete ab://two\n"
                             "b\n"
                             "a,b\nX\n"
                             "false\n"
                             "body of ab://three body of ab://three\n")
        << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
}

}  // namespace
