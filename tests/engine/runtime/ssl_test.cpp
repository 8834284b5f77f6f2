/*
 * Checks the engine's secure layer from the bottom up: loading the library, ciphers, RSA,
 * host-name matching, authority files, TLS over a bare descriptor and finally TLS beneath engine
 * sockets. Small helpers convert between byte strings and engine strings and release what the
 * calls hand out. Keys and certificates are made on demand with the openssl tool in one temporary
 * folder shared by the tests. The certificate setting, the library path and the pending error text
 * are process-wide, so the fixtures reset them after each test. In connection tests the client's
 * descriptor must be closed before the server object is destroyed, because its destructor waits
 * for the serving thread.
 */
#include "engine/runtime/ssl.h"

#include "engine/runtime/globals.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/system.h"
#include "tests/support/platform-fixture.h"
#include "tests/engine/runtime/socket_fixture.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace
{

// ---- Values ----

TQStringRef Native(const std::string &bytes)
{
    // The caller owns the string and has to release it. The length is passed along, so zero bytes
    // inside the data survive.
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(bytes.data()), uindex_t(bytes.size()),
                                              t_string));
    return t_string;
}

std::string Bytes(TQStringRef string)
{
    if (string == nullptr)
        return "<none>";
    uindex_t t_length = TQStringGetLength(string);
    // The buffer is sized first and then filled by length, so bytes behind a zero are kept.
    std::string t_bytes(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_bytes.data()));
    return t_bytes;
}

// Accepts null, so optional arguments and unset outputs can be released in one loop.
void Release(TQStringRef string)
{
    if (string != nullptr)
        TQValueRelease(string);
}

// Outcome of one cipher call, copied out of the engine's strings. Here a null result or error
// becomes "", unlike in Bytes.
struct CipherRun
{
    bool success;
    std::string result;
    std::string error;
    bool no_memory;
};

// Null arguments stand for "none"; the strings are raw bytes.
CipherRun Cipher(bool decrypt, const char *cipher, const std::string &data, const std::string &key, bool password,
                 const std::string *salt = nullptr, const std::string *iv = nullptr, uint32_t bits = 0)
{
    TQStringRef t_cipher = Native(cipher), t_data = Native(data), t_key = Native(key);
    // An empty salt is still passed on as a salt. Only a null pointer leaves it out, and the two
    // give different results.
    TQStringRef t_salt = salt != nullptr ? Native(*salt) : nullptr;
    TQStringRef t_iv = iv != nullptr ? Native(*iv) : nullptr;
    TQStringRef t_result = nullptr, t_error = nullptr;
    CipherRun t_run;
    t_run.success = TQCipherExecute(decrypt, t_cipher, t_data, t_key, password, t_salt, t_iv, bits, t_result,
                                    t_error, t_run.no_memory);
    t_run.result = t_result != nullptr ? Bytes(t_result) : "";
    t_run.error = t_error != nullptr ? Bytes(t_error) : "";
    // Inputs and outputs are released together, after the texts have been copied, so a test using
    // this helper has nothing to free.
    for (TQStringRef t_value : {t_cipher, t_data, t_key, t_salt, t_iv, t_result, t_error})
        Release(t_value);
    return t_run;
}

// ---- Files made at test time ----

std::string ReadFile(const std::string &path)
{
    // A file that cannot be opened reads as an empty string, so its absence shows up in the
    // comparison that follows.
    std::ifstream t_in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    // Replaces an existing file. The stream is closed when the function returns, so the bytes are
    // in place before a command reads them.
    std::ofstream t_out(path, std::ios::binary);
    t_out << bytes;
}

// A throwaway folder, a certificate authority and server certificates made
// with the openssl tool; nothing of it outlives the test program.
class Workspace
{
public:
    // Built on first use and destroyed at program exit, which is when the folder is deleted. Files
    // made by one test are therefore still there for the next.
    static Workspace &Get()
    {
        static Workspace s_workspace;
        return s_workspace;
    }

    const std::string &folder() const { return m_folder; }

    bool Run(const std::string &command)
    {
        // The command runs inside the folder, so relative file names are enough. Its output is
        // discarded, which leaves the exit status as the only sign of failure.
        std::string t_line = "cd '" + m_folder + "' && " + command + " >/dev/null 2>&1";
        return std::system(t_line.c_str()) == 0;
    }

    // The CA's certificate, made once.
    std::string CA()
    {
        // Remembered only on success, so a failed attempt is made again at the next call. The path
        // is returned in either case.
        if (!m_ca_made)
        {
            // The same configuration file serves the server requests later. Its name section is
            // empty because the subject comes from the command line, and the CA flag is what lets
            // this certificate sign others.
            WriteFile(m_folder + "/ca.cnf",
                      "[req]\ndistinguished_name = dn\n[dn]\n"
                      "[v3_ca]\nbasicConstraints = critical,CA:TRUE\nkeyUsage = critical,keyCertSign,cRLSign\n"
                      "subjectKeyIdentifier = hash\n");
            m_ca_made = Run("openssl req -new -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                            "-keyout ca.key -out ca.pem -days 2 -subj '/CN=Runvane Test CA' -config ca.cnf "
                            "-extensions v3_ca");
        }
        return m_folder + "/ca.pem";
    }

    // A server certificate signed by the CA: `name`.pem and `name`.key.
    std::string Server(const std::string &name, const std::string &subject, const std::string &alt_names)
    {
        // Signing needs the authority's key and the configuration file on disk, so they are made
        // first if need be.
        CA();
        std::string t_ext = name + ".ext";
        // Without alternative names the extension file is empty, and the certificate then names
        // its host in the subject only.
        WriteFile(m_folder + "/" + t_ext, alt_names.empty() ? "" : "subjectAltName = " + alt_names + "\n");
        // Signing runs only if the request was made. The serial is raised first, so certificates
        // are numbered from 2 upwards, and making the same name again replaces its files under a
        // new number.
        bool t_made = Run("openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + name +
                          ".key -out " + name + ".csr -subj '" + subject + "' -config ca.cnf") &&
                      Run("openssl x509 -req -in " + name + ".csr -CA ca.pem -CAkey ca.key -set_serial " +
                          std::to_string(++m_serial) + " -days 2 -out " + name + ".pem -extfile " + t_ext);
        EXPECT_TRUE(t_made) << name;
        return m_folder + "/" + name;
    }

private:
    Workspace()
    {
        // Has to be a writable array, because mkdtemp puts the name it chose in place of the X
        // characters.
        char t_template[] = "/tmp/runvane-ssl-XXXXXX";
        const char *t_made = mkdtemp(t_template);
        m_folder = t_made != nullptr ? t_made : "/tmp";
    }
    ~Workspace() { std::system(("rm -rf '" + m_folder + "'").c_str()); }

    std::string m_folder;
    bool m_ca_made = false;
    int m_serial = 1;
};

// ---- Fixture ----

void SetCertificates(const char *text)
{
    // The setting owns its text as an array made with new[], so the old one is freed first and the
    // new one copied. A null argument leaves the setting unset.
    delete[] g_sslcertificates;
    g_sslcertificates = nullptr;
    if (text != nullptr)
    {
        g_sslcertificates = new char[strlen(text) + 1];
        strcpy(g_sslcertificates, text);
    }
}

std::string TakeErrorText()
{
    char *t_text = TQSSLErrorText();
    std::string t_result = t_text != nullptr ? t_text : "<none>";
    delete[] t_text;
    return t_result;
}

testsupport::PlatformSystemInterface s_interface;
// Tells whether the system interface in use was put there by PrepareProcess. FinishProcess takes
// out only that one and leaves an interface set up by others alone.
bool s_own_interface = false;

// What every test of the secure layer needs besides the foundation.
void PrepareProcess()
{
    // A peer that goes away must not end the test program.
    signal(SIGPIPE, SIG_IGN);
    // The library is loaded through the system layer.
    if (kTQSLibraryTypeInfo == nullptr)
    {
        // Done only if the system layer's type information is not there yet, so that a layer which
        // is already running is not set up twice.
        ASSERT_TRUE(TQSInitialize());
    }
    // Folder listings go through the system interface.
    if (g_system_interface == nullptr)
    {
        g_system_interface = &s_interface;
        s_own_interface = true;
    }
}

void FinishProcess()
{
    if (s_own_interface)
        g_system_interface = nullptr;
    s_own_interface = false;
}

void ForgetLibrary()
{
    // The setting and any text still pending are dropped before the library is let go. The path is
    // put back last, because some tests point it at a library that does not exist.
    SetCertificates(nullptr);
    char *t_left = TQSSLErrorText();
    delete[] t_left;
    TQSSLFinalize();
    g_ssl_library_path = "./kwxsecurity";
}

// Process-wide parts are prepared once for the suite, while the library is loaded before and
// forgotten after each test. A test may therefore finalize the library or change its path without
// affecting the next.
class SSLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { PrepareProcess(); }
    static void TearDownTestSuite() { FinishProcess(); }
    void SetUp() override { ASSERT_TRUE(TQSSLInitialize()); }
    void TearDown() override { ForgetLibrary(); }
};

// ---- Library ----

TEST_F(SSLTest, MissingLibraryGivesEachOperationsText)
{
    // SetUp has already loaded the library, and a loaded one would hide the changed path. It has
    // to go first.
    TQSSLFinalize();
    g_ssl_library_path = "./no-such-kwxsecurity";
    EXPECT_FALSE(TQSSLInitialize());

    TQStringRef t_text = nullptr;
    // The call returns false and still supplies a text. The same cause is worded differently by
    // each entry point, which is what the test pins down.
    EXPECT_FALSE(TQSSLLastErrorText(t_text));
    EXPECT_EQ(Bytes(t_text), "ssl library not found");
    Release(t_text);
    EXPECT_EQ(TakeErrorText(), "cannot load SSL library");

    CipherRun t_run = Cipher(false, "aes-128-cbc", "data", "secret", true);
    EXPECT_FALSE(t_run.success);
    EXPECT_EQ(t_run.error, "ssl library not found");

    // This entry point works on raw buffers, so its error is a character array to delete and not
    // an engine string to release.
    uint8_t *t_bytes = nullptr;
    uint32_t t_length = 0;
    char *t_error = nullptr;
    bool t_no_memory = false;
    EXPECT_FALSE(TQRSAProcess(true, kTQRSAKeyPublic, reinterpret_cast<const uint8_t *>("x"), 1, "", 0, nullptr,
                              t_bytes, t_length, t_error, t_no_memory));
    ASSERT_NE(t_error, nullptr);
    EXPECT_STREQ(t_error, "error: ssl library initialization failed");
    delete[] t_error;

    TQStringRef t_list = nullptr, t_list_error = nullptr;
    EXPECT_FALSE(TQCipherNames(t_list, t_list_error));
    EXPECT_EQ(Bytes(t_list), "");
    EXPECT_EQ(Bytes(t_list_error), "ssl library not found");
    Release(t_list);
    Release(t_list_error);
}

TEST_F(SSLTest, LastErrorTextIsEmptyWithNothingQueued)
{
    TQStringRef t_text = nullptr;
    // An entry left in OpenSSL's queue by earlier work would be reported here in place of the
    // empty text.
    ERR_clear_error();
    EXPECT_FALSE(TQSSLLastErrorText(t_text));
    EXPECT_EQ(Bytes(t_text), "");
    Release(t_text);
    EXPECT_EQ(TakeErrorText(), "<none>");
}

// Engine open forgets the loaded state; the next use loads again without
// leaking the earlier load (the sanitizer build checks for leaks).
TEST_F(SSLTest, ResetThenUseLoadsAgain)
{
    // The reset comes on top of the load made in SetUp, which is the situation the second load has
    // to cope with.
    TQSSLReset();
    ASSERT_TRUE(TQSSLInitialize());
    TQStringRef t_list = nullptr, t_error = nullptr;
    EXPECT_TRUE(TQCipherNames(t_list, t_error));
    Release(t_list);
    Release(t_error);
}

// ---- Ciphers ----

struct RoundTripCase
{
    const char *cipher;
    // True means the key is a password from which the real key is derived; false means its bytes
    // are the key itself.
    bool password;
    std::string key;
    // Zero keeps the cipher's own key length.
    uint32_t bits;
};

TEST_F(SSLTest, EncryptThenDecryptGivesTheDataBack)
{
    // Raw keys have exactly the length the cipher wants: 16 bytes for 128 bits, 32 bytes for 256.
    // A password may have any length, even none.
    const RoundTripCase kCases[] = {
        {"aes-128-cbc", true, "open sesame", 0},
        {"aes-256-cbc", true, "", 0},
        {"des-ede3-cbc", true, "pw", 0},
        {"aes-128-cbc", false, std::string(16, 'k'), 0},
        {"aes-256-cbc", false, std::string(32, '\xA5'), 256},
        {"bf-cbc", true, "legacy cipher", 0},  // needs the legacy provider
        {"bf-cbc", false, std::string(32, 'b'), 256},
    };
    // The third entry gives its length of 15 explicitly, because a constructor without it would
    // stop at the zero byte after "binary".
    const std::string kData[] = {"", "x", std::string("binary\0\xff\x80 bytes", 15), std::string(1000, 'q')};
    for (const RoundTripCase &t_case : kCases)
    {
        for (const std::string &t_data : kData)
        {
            SCOPED_TRACE(std::string(t_case.cipher) + " password " + std::to_string(t_case.password) + " length " +
                         std::to_string(t_data.size()));
            // No salt is given, so a password run picks a random one. The decryption below has to
            // find it in the header of the data.
            CipherRun t_encrypted = Cipher(false, t_case.cipher, t_data, t_case.key, t_case.password, nullptr,
                                           nullptr, t_case.bits);
            ASSERT_TRUE(t_encrypted.success) << t_encrypted.error;
            // Password output begins with these eight bytes, followed by eight bytes of salt, so
            // the encrypted data starts at offset 16. Raw-key output has no such header.
            if (t_case.password)
            {
                EXPECT_EQ(t_encrypted.result.substr(0, 8), "Salted__");
            }
            // Holds for empty input as well, since padding turns it into one full block.
            EXPECT_NE(t_encrypted.result, t_data);
            CipherRun t_decrypted = Cipher(true, t_case.cipher, t_encrypted.result, t_case.key, t_case.password,
                                           nullptr, nullptr, t_case.bits);
            ASSERT_TRUE(t_decrypted.success) << t_decrypted.error;
            EXPECT_EQ(t_decrypted.result, t_data);
        }
    }
}

TEST_F(SSLTest, PasswordSaltIsFreshUnlessGiven)
{
    CipherRun t_first = Cipher(false, "aes-128-cbc", "data", "pw", true);
    CipherRun t_second = Cipher(false, "aes-128-cbc", "data", "pw", true);
    ASSERT_TRUE(t_first.success && t_second.success);
    // The salt lies at offset 8, behind the marker. The same data and password must not give the
    // same salt twice.
    EXPECT_NE(t_first.result.substr(8, 8), t_second.result.substr(8, 8));

    // A given salt is used as its first eight bytes.
    std::string t_salt = "0123456789";
    CipherRun t_salted = Cipher(false, "aes-128-cbc", "data", "pw", true, &t_salt);
    CipherRun t_again = Cipher(false, "aes-128-cbc", "data", "pw", true, &t_salt);
    ASSERT_TRUE(t_salted.success);
    EXPECT_EQ(t_salted.result.substr(8, 8), "01234567");
    // With the salt settled nothing random is left, so the whole outputs must agree.
    EXPECT_EQ(t_salted.result, t_again.result);
}

TEST_F(SSLTest, HeaderlessDataDecryptsWithTheGivenSalt)
{
    const std::string kSalts[] = {"saltsalt", ""};  // empty: eight zero bytes
    for (const std::string &t_salt : kSalts)
    {
        SCOPED_TRACE("salt '" + t_salt + "'");
        CipherRun t_encrypted = Cipher(false, "aes-128-cbc", "headerless", "pw", true, &t_salt);
        ASSERT_TRUE(t_encrypted.success);
        // An empty salt is a valid choice and appears in the header as eight zero bytes, not as a
        // random salt.
        EXPECT_EQ(t_encrypted.result.substr(8, 8), t_salt.empty() ? std::string(8, '\0') : t_salt);
        // Cutting off the 16 bytes of marker and salt leaves a decryption that can succeed only
        // with the salt passed in.
        std::string t_body = t_encrypted.result.substr(16);
        CipherRun t_decrypted = Cipher(true, "aes-128-cbc", t_body, "pw", true, &t_salt);
        ASSERT_TRUE(t_decrypted.success) << t_decrypted.error;
        EXPECT_EQ(t_decrypted.result, "headerless");
    }
}

TEST_F(SSLTest, GivenVectorReplacesTheDerivedOne)
{
    std::string t_key(16, 'k');
    // Two bytes are accepted although the cipher's block, and so its vector, is 16 bytes long.
    std::string t_iv = "iv";
    CipherRun t_plain = Cipher(false, "aes-128-cbc", "same data", t_key, false);
    CipherRun t_with_iv = Cipher(false, "aes-128-cbc", "same data", t_key, false, nullptr, &t_iv);
    ASSERT_TRUE(t_plain.success && t_with_iv.success);
    // Equal output would mean that the given vector was ignored.
    EXPECT_NE(t_plain.result, t_with_iv.result);
    // The vector is not stored in the output, so the decryption has to be given the same one.
    CipherRun t_back = Cipher(true, "aes-128-cbc", t_with_iv.result, t_key, false, nullptr, &t_iv);
    EXPECT_EQ(t_back.result, "same data");
}

// The key length is set before the key goes in: two keys that differ only
// past the cipher's default length must encrypt differently.
TEST_F(SSLTest, KeyBitsScheduleTheWholeKey)
{
    // Both keys are 32 bytes and agree in the first 16, which is Blowfish's default key length.
    // The second halves differ and count only if the 256 bits are applied in time.
    std::string t_key_a = std::string(16, 'a') + std::string(16, 'x');
    std::string t_key_b = std::string(16, 'a') + std::string(16, 'y');
    CipherRun t_a = Cipher(false, "bf-cbc", "sixteen bytes!!!", t_key_a, false, nullptr, nullptr, 256);
    CipherRun t_b = Cipher(false, "bf-cbc", "sixteen bytes!!!", t_key_b, false, nullptr, nullptr, 256);
    ASSERT_TRUE(t_a.success && t_b.success);
    EXPECT_NE(t_a.result, t_b.result);
}

TEST_F(SSLTest, CipherFailuresAndTheirTexts)
{
    CipherRun t_unknown = Cipher(false, "no-such-cipher", "data", "pw", true);
    EXPECT_FALSE(t_unknown.success);
    EXPECT_EQ(t_unknown.error, "invalid cipher name");

    // A raw key must fill the cipher's key length: "short" has 5 bytes where 16 are needed. A
    // password of that length would do.
    CipherRun t_short_key = Cipher(false, "aes-128-cbc", "data", "short", false);
    EXPECT_FALSE(t_short_key.success);
    EXPECT_EQ(t_short_key.error, "invalid keystring for specified keysize");

    // A length this large is refused without any text. The out-of-memory mark must stay false too,
    // so that the caller does not take the refusal for a lack of memory.
    CipherRun t_bits = Cipher(false, "bf-cbc", "data", "pw", true, nullptr, nullptr, 2049);
    EXPECT_FALSE(t_bits.success);
    EXPECT_EQ(t_bits.error, "");
    EXPECT_FALSE(t_bits.no_memory);

    // Fewer than eight bits make a key of no bytes, which a variable-length
    // cipher would take and schedule from whatever its state held.
    for (const char *t_cipher : {"rc4", "bf-cbc"})
    {
        CipherRun t_no_key = Cipher(false, t_cipher, "data", "pw", true, nullptr, nullptr, 7);
        EXPECT_FALSE(t_no_key.success) << t_cipher;
        EXPECT_EQ(t_no_key.error, "") << t_cipher;
        EXPECT_FALSE(t_no_key.no_memory) << t_cipher;
    }

    // A wrong password fails in the padding check, worded by the library.
    // The salt is fixed: with a random one the wrong key would now and then
    // yield valid padding by chance.
    std::string t_salt = "NaCl4242";
    CipherRun t_encrypted = Cipher(false, "aes-128-cbc", "data", "right", true, &t_salt);
    // No salt is passed, because the encrypted data carries it in its header.
    CipherRun t_wrong = Cipher(true, "aes-128-cbc", t_encrypted.result, "wrong", true);
    EXPECT_FALSE(t_wrong.success);
    // Only the beginning is compared, since the rest is OpenSSL's own wording.
    EXPECT_EQ(t_wrong.error.rfind(" (SSL error: ", 0), 0u) << t_wrong.error;

    // Too short to hold the whole header: not taken for one, and it decrypts
    // to nothing sensible rather than reading past the data.
    CipherRun t_stub = Cipher(true, "aes-128-cbc", "Salted__ab", "pw", true);
    // Ten bytes are less than the 16 of a full header and also no whole number of 16-byte blocks,
    // so the decryption itself fails.
    EXPECT_FALSE(t_stub.success);
}

TEST_F(SSLTest, DecryptsWhatTheOpensslToolEncrypted)
{
    Workspace &t_space = Workspace::Get();
    std::string t_plain = "Plain text from the command-line tool.\nSecond line.\n";
    WriteFile(t_space.folder() + "/plain.txt", t_plain);
    // The digest is named because the tool's default for turning a password into a key differs
    // between its versions, while the engine's derivation matches MD5.
    ASSERT_TRUE(t_space.Run("openssl enc -aes-256-cbc -md md5 -pass pass:tool-secret -in plain.txt -out tool.enc"));

    // Success shows that the engine reads the tool's header and derives the same key and vector
    // from password and salt.
    CipherRun t_run = Cipher(true, "aes-256-cbc", ReadFile(t_space.folder() + "/tool.enc"), "tool-secret", true);
    ASSERT_TRUE(t_run.success) << t_run.error;
    EXPECT_EQ(t_run.result, t_plain);

    // And the other way round.
    CipherRun t_ours = Cipher(false, "aes-256-cbc", t_plain, "engine-secret", true);
    ASSERT_TRUE(t_ours.success);
    WriteFile(t_space.folder() + "/ours.enc", t_ours.result);
    // The engine's output goes through the tool with the same options, so both sides must agree on
    // writing the format and not just on reading it.
    ASSERT_TRUE(
        t_space.Run("openssl enc -d -aes-256-cbc -md md5 -pass pass:engine-secret -in ours.enc -out ours.txt"));
    EXPECT_EQ(ReadFile(t_space.folder() + "/ours.txt"), t_plain);
}

TEST_F(SSLTest, CipherNamesListLowerCaseNamesWithKeyBits)
{
    TQStringRef t_list = nullptr, t_error = nullptr;
    ASSERT_TRUE(TQCipherNames(t_list, t_error));
    // A newline on either side lets each entry, the first and last included, be searched for as a
    // whole line.
    std::string t_text = "\n" + Bytes(t_list) + "\n";
    Release(t_list);
    Release(t_error);
    EXPECT_NE(t_text.find("\naes-128-cbc,128\n"), std::string::npos);
    EXPECT_NE(t_text.find("\naes-256-cbc,256\n"), std::string::npos);
    // Steps from newline to newline and looks at the character behind each. The newline added at
    // the end has none behind it, so the size check stops the loop there.
    for (size_t t_at = 0; (t_at = t_text.find('\n', t_at)) != std::string::npos && t_at + 1 < t_text.size(); t_at++)
    {
        char t_first = t_text[t_at + 1];
        EXPECT_TRUE(t_first >= 'a' && t_first <= 'z') << t_text.substr(t_at + 1, 20);
    }
}

// ---- RSA ----

struct RSAKeys
{
    std::string private_key;
    std::string public_key;      // SubjectPublicKeyInfo
    std::string rsa_public_key;  // PKCS #1 "RSA PUBLIC KEY"
    // The same key as private_key, protected with the passphrase "phrase".
    std::string encrypted_private_key;
};

const RSAKeys &Keys()
{
    // Generated once for the program and then shared. The mark is set whatever the outcome, so a
    // failure is reported where it happens and not repeated by every caller.
    static RSAKeys s_keys;
    static bool s_made = false;
    if (!s_made)
    {
        Workspace &t_space = Workspace::Get();
        // The order matters: the three later commands read rsa.key, and the chain stops at the
        // first that fails. The key has 1,024 bits, which is where the 128 bytes in the tests
        // below come from.
        EXPECT_TRUE(t_space.Run("openssl genrsa -out rsa.key 1024") &&
                    t_space.Run("openssl rsa -in rsa.key -pubout -out rsa.pub") &&
                    t_space.Run("openssl rsa -in rsa.key -RSAPublicKey_out -out rsa1.pub") &&
                    t_space.Run("openssl rsa -in rsa.key -aes128 -passout pass:phrase -out rsa-enc.key"));
        s_keys = {ReadFile(t_space.folder() + "/rsa.key"), ReadFile(t_space.folder() + "/rsa.pub"),
                  ReadFile(t_space.folder() + "/rsa1.pub"), ReadFile(t_space.folder() + "/rsa-enc.key")};
        s_made = true;
    }
    return s_keys;
}

struct RSARun
{
    bool success;
    std::string result;
    std::string error;
};

// `public_key` says which kind of key the text holds and `encrypt` the direction. Encrypting with
// one kind is undone by decrypting with the other, so the four combinations cover sealing and
// signing.
RSARun RSA(bool encrypt, bool public_key, const std::string &data, const std::string &key,
           const char *passphrase = nullptr)
{
    TQStringRef t_data = Native(data), t_key = Native(key);
    TQStringRef t_passphrase = passphrase != nullptr ? Native(passphrase) : nullptr;
    TQStringRef t_result = nullptr, t_error = nullptr;
    bool t_no_memory = false;
    RSARun t_run;
    t_run.success = TQRSAExecute(encrypt, public_key, t_data, t_key, t_passphrase, t_result, t_error, t_no_memory);
    t_run.result = t_result != nullptr ? Bytes(t_result) : "";
    t_run.error = t_error != nullptr ? Bytes(t_error) : "";
    for (TQStringRef t_value : {t_data, t_key, t_passphrase, t_result, t_error})
        Release(t_value);
    return t_run;
}

TEST_F(SSLTest, RSARoundTripsBothWays)
{
    const RSAKeys &t_keys = Keys();
    // Both public key formats belong to the same private key and must be interchangeable.
    for (const std::string *t_public : {&t_keys.public_key, &t_keys.rsa_public_key})
    {
        RSARun t_sealed = RSA(true, true, "for the key holder", *t_public);
        ASSERT_TRUE(t_sealed.success) << t_sealed.error;
        // The output has the length of the modulus, 1,024 / 8 = 128 bytes, however short the
        // message.
        EXPECT_EQ(t_sealed.result.size(), 128u);
        RSARun t_opened = RSA(false, false, t_sealed.result, t_keys.private_key);
        ASSERT_TRUE(t_opened.success) << t_opened.error;
        EXPECT_EQ(t_opened.result, "for the key holder");

        // The reverse use: what the private key encrypts, anyone with the public key can open,
        // which shows where it came from.
        RSARun t_signed = RSA(true, false, "from the key holder", t_keys.private_key);
        ASSERT_TRUE(t_signed.success) << t_signed.error;
        RSARun t_checked = RSA(false, true, t_signed.result, *t_public);
        ASSERT_TRUE(t_checked.success) << t_checked.error;
        EXPECT_EQ(t_checked.result, "from the key holder");
    }

    RSARun t_sealed = RSA(true, true, "secret", t_keys.public_key);
    RSARun t_with_phrase = RSA(false, false, t_sealed.result, t_keys.encrypted_private_key, "phrase");
    ASSERT_TRUE(t_with_phrase.success) << t_with_phrase.error;
    EXPECT_EQ(t_with_phrase.result, "secret");
    // The passphrase is needed to read the key at all, so a wrong one is reported as an invalid
    // key and not as a failed decryption.
    RSARun t_wrong_phrase = RSA(false, false, t_sealed.result, t_keys.encrypted_private_key, "wrong");
    EXPECT_FALSE(t_wrong_phrase.success);
    EXPECT_EQ(t_wrong_phrase.error.rfind("error: invalid key", 0), 0u) << t_wrong_phrase.error;
}

TEST_F(SSLTest, RSASizeLimitsAndBadKeys)
{
    const RSAKeys &t_keys = Keys();
    // The padding takes at least 11 bytes, so 128 - 11 = 117 is the longest message. One more,
    // 118, is refused with a text of its own.
    EXPECT_TRUE(RSA(true, true, std::string(128 - 11, 'm'), t_keys.public_key).success);
    RSARun t_too_large = RSA(true, true, std::string(128 - 10, 'm'), t_keys.public_key);
    EXPECT_FALSE(t_too_large.success);
    EXPECT_EQ(t_too_large.error, "error: message too large");

    // Encrypted data must be exactly as long as the modulus. One byte less, one more and none at
    // all are all turned away.
    for (size_t t_size : {size_t(127), size_t(129), size_t(0)})
    {
        RSARun t_bad_size = RSA(false, false, std::string(t_size, 'c'), t_keys.private_key);
        EXPECT_FALSE(t_bad_size.success);
        EXPECT_EQ(t_bad_size.error, "error: invalid message size");
    }

    // Above every 1,024-bit modulus: fails whatever key was generated, where
    // other bytes would now and then decrypt to valid padding.
    RSARun t_garbage = RSA(false, false, std::string(128, '\xff'), t_keys.private_key);
    EXPECT_FALSE(t_garbage.success);
    // A prefix comparison, as the detail behind it comes from OpenSSL.
    EXPECT_EQ(t_garbage.error.rfind("error: SSL operation failed", 0), 0u) << t_garbage.error;

    RSARun t_no_key = RSA(true, true, "data", "not a key");
    EXPECT_FALSE(t_no_key.success);
    EXPECT_EQ(t_no_key.error.rfind("error: invalid key", 0), 0u) << t_no_key.error;
}

// ---- Host names ----

TEST(SSLHostMatches, StandardRules)
{
    // Runs without the SSLTest fixture, so the matching has to work with no library loaded
    // beforehand.
    struct Case
    {
        const char *pattern;
        const char *host;
        bool matches;
    };
    // A star stands for exactly one whole label at the far left: "www" fits, while "a.b" is two
    // labels, "example.com" has none to spare and ".example.com" has an empty one. At least two
    // labels must follow the star, which rules out "*.com" and a star alone. Two empty names do
    // not match either, although they are equal.
    const Case kCases[] = {
        {"www.example.com", "www.example.com", true},
        {"WWW.Example.COM", "www.example.com", true},
        {"www.example.com", "example.com", false},
        {"*.example.com", "www.example.com", true},
        {"*.example.com", "WWW.EXAMPLE.COM", true},
        {"*.example.com", "a.b.example.com", false},
        {"*.example.com", "example.com", false},
        {"*.example.com", ".example.com", false},
        {"*.com", "example.com", false},            // too broad
        {"w*.example.com", "www.example.com", false},  // partial labels are refused
        {"*w.example.com", "www.example.com", false},
        {"www.*.com", "www.example.com", false},
        {"*.*.com", "a.b.com", false},
        {"*", "localhost", false},
        {"", "", false},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQSSLHostMatches(t_case.pattern, t_case.host), t_case.matches)
            << t_case.pattern << " / " << t_case.host;
}

// ---- Certificate authorities ----

class SSLCATest : public SSLTest
{
protected:
    void SetUp() override
    {
        SSLTest::SetUp();
        // A new context for each test, so that authorities loaded by one cannot help the next.
        m_context = SSL_CTX_new(TLS_method());
        ASSERT_NE(m_context, nullptr);
    }
    void TearDown() override
    {
        // Freed before the base class lets the library go.
        SSL_CTX_free(m_context);
        SSLTest::TearDown();
    }

    // Loads from the current certificate setting. The error is always overwritten, with "" when
    // there is none, so a text from an earlier call cannot linger in the caller's string.
    bool Load(std::string &r_error)
    {
        char *t_error = nullptr;
        bool t_loaded = TQSSLLoadCAs(m_context, &t_error);
        r_error = t_error != nullptr ? t_error : "";
        delete[] t_error;
        return t_loaded;
    }

    SSL_CTX *m_context = nullptr;
};

TEST_F(SSLCATest, FolderLinesLoadOnlyPemFiles)
{
    Workspace &t_space = Workspace::Get();
    std::string t_ca = ReadFile(t_space.CA());
    std::string t_folder = t_space.folder() + "/cas";
    // The folder lives as long as the program, so finding it already there is no failure.
    ASSERT_EQ(mkdir(t_folder.c_str(), 0700) == 0 || errno == EEXIST, true);
    WriteFile(t_folder + "/authority.PEM", t_ca);
    // Holds no certificate, so if it were tried the load would fail, just as it does further down
    // for broken.pem.
    WriteFile(t_folder + "/notes.txt", "not a certificate");

    std::string t_error;
    // The setting is a list with one path on each line, and a line may name a file or a folder.
    // The newline at the end must not count as one more path.
    SetCertificates((t_space.CA() + "\n" + t_folder + "\n").c_str());
    EXPECT_TRUE(Load(t_error)) << t_error;

    WriteFile(t_folder + "/broken.pem", "not a certificate either");
    SetCertificates(t_folder.c_str());
    EXPECT_FALSE(Load(t_error));
    // The text names the folder as it stands in the setting, not the file inside that could not be
    // loaded.
    EXPECT_EQ(t_error, "Error loading CA file and/or directory " + t_folder);
    // Removed because the folder is kept: a repeat of the test in the same program would otherwise
    // fail at its first load.
    unlink((t_folder + "/broken.pem").c_str());
}

TEST_F(SSLCATest, MissingPathStopsWithItsName)
{
    std::string t_missing = Workspace::Get().folder() + "/missing.pem";
    // The first line is good, so the failure must come from the second, and its path is the one
    // the text has to name.
    SetCertificates((Workspace::Get().CA() + "\n" + t_missing).c_str());
    std::string t_error;
    EXPECT_FALSE(Load(t_error));
    EXPECT_EQ(t_error, "Error loading CA file and/or directory " + t_missing);
}

// ---- Secure connections on loopback ----

// One TLS connection served by OpenSSL itself: it echoes what it reads.
class EchoServer
{
public:
    // With a greeting the server speaks first, as soon as the handshake is done.
    EchoServer(const std::string &certificate, const char *greeting = nullptr) : m_greeting(greeting)
    {
        // The greeting is kept as a bare pointer and used later by the thread, so the text must
        // outlive the server. String literals do.
        m_context = SSL_CTX_new(TLS_server_method());
        EXPECT_EQ(SSL_CTX_use_certificate_chain_file(m_context, (certificate + ".pem").c_str()), 1);
        EXPECT_EQ(SSL_CTX_use_PrivateKey_file(m_context, (certificate + ".key").c_str(), SSL_FILETYPE_PEM), 1);
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in t_address = {};
        t_address.sin_family = AF_INET;
        // No port is set, so the system picks a free one on loopback. It is read back below for
        // the clients.
        t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(m_listener, reinterpret_cast<sockaddr *>(&t_address), sizeof(t_address)), 0);
        // Listening starts before the constructor returns, so a client can connect even if the
        // thread has not reached its accept yet.
        EXPECT_EQ(listen(m_listener, 1), 0);
        socklen_t t_length = sizeof(t_address);
        getsockname(m_listener, reinterpret_cast<sockaddr *>(&t_address), &t_length);
        m_port = ntohs(t_address.sin_port);
        // Started last, when everything the thread uses is in place.
        m_thread = std::thread([this] { Serve(); });
    }

    ~EchoServer()
    {
        // The join comes first because the thread still uses the listener and the context. It
        // returns once the client has closed its end or, if none ever came, when the thread's wait
        // runs out.
        m_thread.join();
        close(m_listener);
        SSL_CTX_free(m_context);
    }

    uint16_t port() const { return m_port; }

private:
    void Serve()
    {
        // Waits ten seconds at most, so a test that never connects still gets its thread back at
        // the join.
        pollfd t_wait = {m_listener, POLLIN, 0};
        if (poll(&t_wait, 1, 10000) != 1)
            return;
        int t_connection = accept(m_listener, nullptr, nullptr);
        if (t_connection < 0)
            return;
        SSL *t_session = SSL_new(m_context);
        SSL_set_fd(t_session, t_connection);
        // The greeting goes out only after a completed handshake. If either step fails, the
        // session is dropped without echoing anything.
        if (SSL_accept(t_session) == 1 &&
            (m_greeting == nullptr || SSL_write(t_session, m_greeting, int(strlen(m_greeting))) > 0))
        {
            char t_buffer[4096];
            int t_count;
            // Runs until the client ends the session, closes the descriptor or fails. A write that
            // falls short ends the echo as well.
            while ((t_count = SSL_read(t_session, t_buffer, sizeof(t_buffer))) > 0)
                if (SSL_write(t_session, t_buffer, t_count) != t_count)
                    break;
            SSL_shutdown(t_session);
        }
        SSL_free(t_session);
        // OpenSSL keeps its error queue per thread, so this empties only the server's own.
        ERR_clear_error();
        close(t_connection);
    }

    const char *m_greeting;
    SSL_CTX *m_context = nullptr;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
};

int ConnectLoopback(uint16_t port)
{
    int t_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in t_address = {};
    t_address.sin_family = AF_INET;
    t_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    t_address.sin_port = htons(port);
    EXPECT_EQ(connect(t_socket, reinterpret_cast<sockaddr *>(&t_address), sizeof(t_address)), 0);
    // Made non-blocking only after the connect, so the caller gets a finished connection on which
    // later steps return instead of waiting.
    fcntl(t_socket, F_SETFL, fcntl(t_socket, F_GETFL) | O_NONBLOCK);
    return t_socket;
}

// Waits for what the library asked for (errno 2 read, 3 write, or EAGAIN).
void WaitFor(int descriptor, int want)
{
    // Everything except a wish to write is treated as waiting for input. The wait is bounded and
    // its result unused, since the callers in loops simply try again.
    pollfd t_wait = {descriptor, short(want == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
    poll(&t_wait, 1, 5000);
}

struct Handshake
{
    bool success;
    // The errno of the failed call, 0 on success, or -1 when the rounds ran out with neither.
    int error;
};

class SSLConnectionTest : public SSLTest
{
protected:
    void TearDown() override
    {
        // The order matters: the session ends and the descriptor closes before the server is
        // destroyed, since its thread may be waiting for input from this very connection and the
        // destructor joins it. The library goes last.
        TQSSLSocketShutdown(m_state);
        if (m_socket >= 0)
            close(m_socket);
        m_server.reset();
        SSLTest::TearDown();
    }

    Handshake Connect(const std::string &certificate, bool verify, const char *host_source)
    {
        m_server = std::make_unique<EchoServer>(certificate);
        m_socket = ConnectLoopback(m_server->port());
        // Marks the client handshake as due. Later calls find their place through the flags and
        // the session kept in the state.
        m_state.flags = kTQSSLClientHandshakePending;
        for (int t_round = 0; t_round < 1000; t_round++)
        {
            // Cleared first, so the value read afterwards was set by this call. On a step that is
            // not finished it says which direction to wait for.
            errno = 0;
            if (!TQSSLConnectHandshake(m_state, m_socket, verify, host_source))
                return {false, errno};
            // A true return does not mean done: it also covers a handshake that needs more
            // traffic. The flag is what tells the two apart.
            if ((m_state.flags & kTQSSLHandshakeComplete) != 0)
                return {true, 0};
            EXPECT_NE(m_state.flags & kTQSSLClientHandshakePending, 0);
            WaitFor(m_socket, errno);
        }
        return {false, -1};
    }

    std::string Echo(const std::string &text)
    {
        for (int t_round = 0; t_round < 1000; t_round++)
        {
            // After a retry the whole text is offered again from its start, which is how OpenSSL
            // expects an unfinished write to be repeated.
            int32_t t_written = TQSSLSocketWrite(m_state, text.data(), uint32_t(text.size()));
            if (t_written == int32_t(text.size()))
                break;
            EXPECT_EQ(errno, EAGAIN);
            EXPECT_NE(m_state.flags & kTQSSLWriteRetry, 0);
            WaitFor(m_socket, SSL_ERROR_WANT_READ);
        }
        std::string t_echo;
        char t_buffer[256];
        // The echo may come in several pieces, so reading goes on until as many bytes are back as
        // were sent. An end of stream or a real error returns what there is, and the caller's
        // comparison fails.
        for (int t_round = 0; t_round < 1000 && t_echo.size() < text.size(); t_round++)
        {
            errno = 0;
            int32_t t_count = TQSSLSocketRead(m_state, m_socket, true, "", t_buffer, sizeof(t_buffer));
            if (t_count > 0)
                t_echo.append(t_buffer, size_t(t_count));
            else if (t_count < 0 && errno == EAGAIN)
                WaitFor(m_socket, SSL_ERROR_WANT_READ);
            else
                break;
        }
        return t_echo;
    }

    std::unique_ptr<EchoServer> m_server;
    // Used again by each Connect of a test, so it must be shut down in between. That leaves no
    // flags and no session behind.
    TQSSLSocketState m_state;
    int m_socket = -1;
};

TEST_F(SSLConnectionTest, VerifiedEchoByNameAndByAddress)
{
    Workspace &t_space = Workspace::Get();
    std::string t_certificate = t_space.Server("server", "/CN=localhost", "DNS:localhost,IP:127.0.0.1");
    SetCertificates(t_space.CA().c_str());
    // The port after a colon and the identifier after a bar are not part of the host to check. The
    // second entry is an address, so it has to match the certificate's IP entry and not its DNS
    // entry.
    const char *kHosts[] = {"localhost:443", "127.0.0.1|secure-id"};
    for (const char *t_host : kHosts)
    {
        SCOPED_TRACE(t_host);
        Handshake t_handshake = Connect(t_certificate, true, t_host);
        ASSERT_TRUE(t_handshake.success) << t_handshake.error << " " << TakeErrorText();
        EXPECT_EQ(Echo("hello over TLS\n"), "hello over TLS\n");
        TQSSLSocketShutdown(m_state);
        EXPECT_EQ(m_state.flags, 0);
        EXPECT_EQ(m_state.session, nullptr);
        // Done by hand because the loop connects again. The descriptor is closed before the server
        // is reset, so that the join returns, and -1 keeps TearDown from closing the number a
        // second time.
        close(m_socket);
        m_socket = -1;
        m_server.reset();
    }
}

// After the handshake the server's session tickets arrive with no data: the
// read that consumes them waits for more, and that must not hold back writes.
TEST_F(SSLConnectionTest, IdleReadDoesNotHoldBackWrites)
{
    Workspace &t_space = Workspace::Get();
    std::string t_certificate = t_space.Server("server", "/CN=localhost", "DNS:localhost,IP:127.0.0.1");
    SetCertificates(t_space.CA().c_str());
    ASSERT_TRUE(Connect(t_certificate, true, "localhost").success);
    // Waits for the server's first bytes after the handshake, so that the read below has something
    // to consume.
    WaitFor(m_socket, SSL_ERROR_WANT_READ);
    char t_buffer[64];
    errno = 0;
    // Takes in the tickets but has no data to give, so it reports "try again" rather than 0, which
    // would look like the end of the stream.
    EXPECT_EQ(TQSSLSocketRead(m_state, m_socket, true, "localhost", t_buffer, sizeof(t_buffer)), -1);
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_EQ(m_state.flags & kTQSSLReadRetry, 0);
    EXPECT_EQ(Echo("after the tickets"), "after the tickets");
}

TEST_F(SSLConnectionTest, UnverifiedConnectionAcceptsAnyPeer)
{
    Workspace &t_space = Workspace::Get();
    std::string t_certificate = t_space.Server("server", "/CN=localhost", "DNS:localhost,IP:127.0.0.1");
    SetCertificates(t_space.CA().c_str());
    // The host does not match the certificate at all. With verification off the handshake must
    // complete all the same.
    Handshake t_handshake = Connect(t_certificate, false, "elsewhere.test:1");
    ASSERT_TRUE(t_handshake.success);
    EXPECT_EQ(Echo("x"), "x");
}

// The host check follows the standard rules, not a looser one of its own.
TEST_F(SSLConnectionTest, HostCheckOfEachCertificateForm)
{
    Workspace &t_space = Workspace::Get();
    struct Case
    {
        const char *name;
        const char *subject;
        const char *alt_names;
        const char *host;
        bool accepted;
    };
    // The subject's name counts only if the certificate lists no DNS names: "cn-only" is accepted,
    // while "dns-beats-cn" is refused for the same host because its list holds just "other.test".
    // "no-name" has neither, so nothing can match.
    const Case kCases[] = {
        {"cn-only", "/CN=localhost", "", "localhost:1", true},
        {"cn-only", "/CN=localhost", "", "LOCALHOST:1", true},
        {"dns-beats-cn", "/CN=localhost", "DNS:other.test", "localhost:1", false},
        {"wildcard", "/CN=wild", "DNS:*.example.test", "www.example.test:1", true},
        {"wildcard", "/CN=wild", "DNS:*.example.test", "a.www.example.test:1", false},
        {"partial", "/CN=partial", "DNS:w*.example.test", "www.example.test:1", false},
        {"no-name", "/O=Runvane", "", "localhost:1", false},
        {"server", "/CN=localhost", "DNS:localhost,IP:127.0.0.1", "wrong.test:1", false},
    };
    SetCertificates(t_space.CA().c_str());
    // Some names occur twice with the same contents, so each certificate is made once and looked
    // up afterwards.
    std::map<std::string, std::string> t_made;
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(std::string(t_case.name) + " " + t_case.host);
        if (t_made.count(t_case.name) == 0)
            t_made[t_case.name] = t_space.Server(t_case.name, t_case.subject, t_case.alt_names);
        Handshake t_handshake = Connect(t_made[t_case.name], true, t_case.host);
        EXPECT_EQ(t_handshake.success, t_case.accepted);
        if (!t_case.accepted)
        {
            // The certificate chain is good in every case, so a refusal here comes from the host
            // check alone and carries that check's own error and text.
            EXPECT_EQ(t_handshake.error, EPIPE);
            EXPECT_EQ(TakeErrorText(), "application verification failure");
        }
        TQSSLSocketShutdown(m_state);
        close(m_socket);
        m_socket = -1;
        m_server.reset();
    }
}

TEST_F(SSLConnectionTest, UntrustedPeerFailsWithTheCertificateText)
{
    Workspace &t_space = Workspace::Get();
    std::string t_certificate = t_space.Server("server", "/CN=localhost", "DNS:localhost,IP:127.0.0.1");
    // An empty folder loads without error but provides no authority. The failure therefore comes
    // from checking the peer and not from the set-up.
    std::string t_empty = t_space.folder() + "/no-cas";
    mkdir(t_empty.c_str(), 0700);
    SetCertificates(t_empty.c_str());
    Handshake t_handshake = Connect(t_certificate, true, "localhost:1");
    EXPECT_FALSE(t_handshake.success);
    // Differs from the EPIPE of a host mismatch: here OpenSSL itself broke off the handshake.
    EXPECT_EQ(t_handshake.error, SSL_ERROR_SSL);
    // Depth 0 is the server's own certificate. Its issuer is named but not among the loaded
    // authorities, which is what error 20 says.
    EXPECT_EQ(TakeErrorText(), "-Error with certificate at depth: 0\n"
                               "  issuer   = /CN=Runvane Test CA\n"
                               "  subject  = /CN=localhost\n"
                               "  err 20:unable to get local issuer certificate\n");
}

// A set-up that fails is an error carrying its text, never a clean close.
TEST_F(SSLConnectionTest, FailedSetUpIsAnErrorWithItsText)
{
    Workspace &t_space = Workspace::Get();
    std::string t_certificate = t_space.Server("server", "/CN=localhost", "DNS:localhost,IP:127.0.0.1");
    std::string t_missing = t_space.folder() + "/missing-ca.pem";
    SetCertificates(t_missing.c_str());
    Handshake t_handshake = Connect(t_certificate, true, "localhost:1");
    EXPECT_FALSE(t_handshake.success);
    // The authorities could not be loaded, so the failure is one of set-up, before any question of
    // whom to trust.
    EXPECT_EQ(t_handshake.error, EPROTO);
    EXPECT_EQ(TakeErrorText(), "Error loading CA file and/or directory " + t_missing);

    // The read path reports the same failure rather than an end of stream.
    TQSSLSocketState t_state;
    t_state.flags = kTQSSLClientHandshakePending;
    char t_buffer[16];
    errno = 0;
    // The return must be -1 and not 0, since 0 would pass for the peer having closed.
    EXPECT_EQ(TQSSLSocketRead(t_state, m_socket, true, "localhost", t_buffer, sizeof(t_buffer)), -1);
    EXPECT_EQ(errno, EPROTO);
    // Shut down while the library is still loaded, as it is finalized next.
    TQSSLSocketShutdown(t_state);

    // Unloading first makes the changed path count, so the handshake meets a library that cannot
    // be loaded.
    TQSSLFinalize();
    g_ssl_library_path = "./no-such-kwxsecurity";
    TQSSLSocketState t_unloaded;
    errno = 0;
    EXPECT_FALSE(TQSSLConnectHandshake(t_unloaded, m_socket, true, "localhost"));
    EXPECT_EQ(errno, EPROTO);
    EXPECT_EQ(TakeErrorText(), "cannot load SSL library");
}

// Without a certificate of its own the engine's server side cannot finish a
// handshake: it fails as an error, not as a retry.
TEST_F(SSLConnectionTest, ServerSideWithoutCertificateFails)
{
    // A connected pair of local descriptors is enough for a handshake and needs no port. Index 0
    // is the engine's end, index 1 the client's.
    int t_pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, t_pair), 0);
    // The thread refers to t_pair by reference and must be joined before the function returns. For
    // that reason the checks from here on are EXPECT: an early return would destroy a running
    // thread, which ends the program.
    std::thread t_client([&] {
        SSL_CTX *t_context = SSL_CTX_new(TLS_client_method());
        SSL *t_session = SSL_new(t_context);
        SSL_set_fd(t_session, t_pair[1]);
        SSL_connect(t_session);
        SSL_free(t_session);
        SSL_CTX_free(t_context);
        ERR_clear_error();
        close(t_pair[1]);
    });
    fcntl(t_pair[0], F_SETFL, fcntl(t_pair[0], F_GETFL) | O_NONBLOCK);
    TQSSLSocketState t_state;
    t_state.flags = kTQSSLServerHandshakePending;
    bool t_result = true;
    // Ends in one of three ways: the handshake fails, which is expected, it is no longer pending,
    // or the rounds run out. The two checks below reject the others.
    for (int t_round = 0; t_round < 1000 && t_result && (t_state.flags & kTQSSLServerHandshakePending) != 0;
         t_round++)
    {
        errno = 0;
        t_result = TQSSLAcceptHandshake(t_state, t_pair[0], false, "127.0.0.1:5");
        if (t_result)
            WaitFor(t_pair[0], errno);
    }
    EXPECT_FALSE(t_result);
    EXPECT_EQ(t_state.flags & kTQSSLHandshakeComplete, 0);
    TQSSLSocketShutdown(t_state);
    // Closed before the join, so that a client still waiting for an answer meets the end of the
    // stream and its thread can finish.
    close(t_pair[0]);
    t_client.join();
}

// ---- Through the engine's sockets ----

class SSLSocketTest : public SocketFixture
{
protected:
    static void SetUpTestSuite() { PrepareProcess(); }
    static void TearDownTestSuite() { FinishProcess(); }

    void TearDown() override
    {
        // Engine sockets are closed first, which lets the server's thread finish, then the server
        // is joined, and the library is let go when nothing uses it any more.
        SocketFixture::TearDown();
        m_server.reset();
        ForgetLibrary();
    }

    // A verifying secure client of a one-connection echo server.
    TQSocket *OpenSecure(const std::string &certificate, const char *end_host, const char *greeting = nullptr)
    {
        // The server has to exist before the open, since its port becomes part of the socket's
        // name.
        m_server = std::make_unique<EchoServer>(certificate, greeting);
        // The socket connects to the loopback address, but the certificate is checked against
        // end_host. A test can thus provoke a mismatch without touching the connection.
        TQSocket *t_socket =
            TQSocketOpen(Name("127.0.0.1:" + std::to_string(m_server->port())), nullptr, false, handles[1],
                         TQNAME("connected"), true, true, TQNAME(end_host));
        // The engine serves only sockets on its list, so one that could not be added is reported
        // to the test as null.
        if (t_socket != nullptr && !TQSocketListAdd(t_socket))
            return nullptr;
        return t_socket;
    }

    // Every message so far, for failure reports.
    std::string Log() const
    {
        // One line for each message: target, name, then the parameters in brackets. It is printed
        // when a wait fails, as that often shows which other message came instead.
        std::string t_log;
        for (const Sent &t_sent : sent)
        {
            t_log += t_sent.target + " " + t_sent.message;
            for (const std::string &t_parameter : t_sent.parameters)
                t_log += " [" + t_parameter + "]";
            t_log += "\n";
        }
        return t_log;
    }

    std::unique_ptr<EchoServer> m_server;
};

TEST_F(SSLSocketTest, SecureEchoWithMessages)
{
    Workspace &t_space = Workspace::Get();
    std::string t_certificate = t_space.Server("server", "/CN=localhost", "DNS:localhost,IP:127.0.0.1");
    SetCertificates(t_space.CA().c_str());
    TQSocket *t_socket = OpenSecure(t_certificate, "localhost");
    ASSERT_NE(t_socket, nullptr);

    TQStringRef t_text = Native("over TLS\n");
    // Queued before the connection and the handshake are done. The text must be held back until
    // both are, and then arrive whole.
    TQSocketWrite(t_text, t_socket, handles[1], TQNAME("written"));
    TQValueRelease(t_text);
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 0, "\n", TQNAME("gotLine")), nullptr);
    // The line can come back only after it was sent, echoed and decrypted, so this single wait
    // covers the whole path.
    ASSERT_TRUE(AwaitMessage("gotLine")) << Log();
    const Sent *t_line = Find("gotLine");
    ASSERT_EQ(t_line->parameters.size(), 2u);
    EXPECT_EQ(t_line->parameters[1], "over TLS\n");
    EXPECT_TRUE(HasMessage("connected"));
    EXPECT_TRUE(HasMessage("written"));
    EXPECT_FALSE(HasMessage("socketError"));
}

TEST_F(SSLSocketTest, ClientThatOnlyReadsStillStartsTheHandshake)
{
    Workspace &t_space = Workspace::Get();
    std::string t_certificate = t_space.Server("server", "/CN=localhost", "DNS:localhost,IP:127.0.0.1");
    SetCertificates(t_space.CA().c_str());
    // The server speaks first, but in TLS the client still has to open the handshake. With only a
    // read queued, the engine must send that opening without waiting for something to write.
    TQSocket *t_socket = OpenSecure(t_certificate, "localhost", "220 ready\n");
    ASSERT_NE(t_socket, nullptr);

    EXPECT_EQ(TQSocketRead(t_socket, context.object, 0, "\n", TQNAME("gotGreeting")), nullptr);
    ASSERT_TRUE(AwaitMessage("gotGreeting")) << Log();
    const Sent *t_line = Find("gotGreeting");
    ASSERT_EQ(t_line->parameters.size(), 2u);
    EXPECT_EQ(t_line->parameters[1], "220 ready\n");
    // A timeout would mean that both sides sat waiting for each other.
    EXPECT_FALSE(HasMessage("socketTimeout"));
    EXPECT_FALSE(HasMessage("socketError"));
}

TEST_F(SSLSocketTest, WrongHostIsASocketError)
{
    Workspace &t_space = Workspace::Get();
    std::string t_certificate = t_space.Server("server", "/CN=localhost", "DNS:localhost,IP:127.0.0.1");
    SetCertificates(t_space.CA().c_str());
    TQSocket *t_socket = OpenSecure(t_certificate, "wrong.test");
    // Opening succeeds: the name is checked during the handshake, so the mismatch shows up later,
    // as a message.
    ASSERT_NE(t_socket, nullptr);
    // The client speaks first: its write starts the handshake.
    TQStringRef t_text = Native("never sent\n");
    TQSocketWrite(t_text, t_socket, handles[1], TQNAME("written"));
    TQValueRelease(t_text);
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 0, "\n", TQNAME("gotLine")), nullptr);
    ASSERT_TRUE(AwaitMessage("socketError")) << Log();
    const Sent *t_error = Find("socketError");
    ASSERT_EQ(t_error->parameters.size(), 2u);
    EXPECT_EQ(t_error->parameters[1], "application verification failure");
    EXPECT_FALSE(HasMessage("gotLine"));
    // The text was never sent, so the queued write must not be reported as done.
    EXPECT_FALSE(HasMessage("written"));
}

// A set-up that fails reaches the script as "socketError" with the stored
// text, never as a quiet "socketClosed": here the peer speaks first, so the
// handshake runs on the read path.
TEST_F(SSLSocketTest, FailedSetUpIsASocketErrorWithItsText)
{
    std::string t_missing = Workspace::Get().folder() + "/missing-ca.pem";
    SetCertificates(t_missing.c_str());
    int t_peer = -1;
    TQSocket *t_socket = ConnectedPair(t_peer);
    ASSERT_NE(t_socket, nullptr);
    ASSERT_GE(t_peer, 0);
    TQNameRef t_host = TQNAME("localhost");
    // Turns a connection that is already up into a secure one, to be checked against "localhost".
    // The handshake starts only with the next traffic.
    t_socket->secureSocket(true, t_host);
    // These plain bytes merely make the descriptor readable. They never get to be judged as TLS,
    // because loading the authorities fails before that.
    ASSERT_EQ(write(t_peer, "greeting\n", 9), 9);
    EXPECT_EQ(TQSocketRead(t_socket, context.object, 0, "\n", TQNAME("gotLine")), nullptr);
    // Waits for either message, so that a quiet close ends the wait at once and is caught by the
    // checks below, with the log to show it.
    ASSERT_TRUE(RunUntil([&] { return HasMessage("socketError") || HasMessage("socketClosed"); }));
    const Sent *t_error = Find("socketError");
    ASSERT_NE(t_error, nullptr) << Log();
    ASSERT_EQ(t_error->parameters.size(), 2u);
    EXPECT_EQ(t_error->parameters[1], "Error loading CA file and/or directory " + t_missing);
    EXPECT_FALSE(HasMessage("socketClosed"));
}

}  // namespace
