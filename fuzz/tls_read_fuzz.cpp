// Drives a secure stream socket's read machinery with outside bytes: the far
// end of a socket pair is an SSL server of the target's own (a certificate
// made at start-up, which the socket trusts through "sslcertificates"), and
// what it sends arrives through the engine's SSL reads, which run the
// client's handshake first. The checks and the input are the plain target's
// (socket-read-harness.h); ending the stream cleanly sends the close notice,
// otherwise the connection is just cut.
#include "fuzz/socket-read-harness.h"
#include "fuzz/tls-fuzz.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <fstream>

using fuzz::Check;

namespace
{

SSL_CTX *s_server_context = nullptr;

// A self-signed certificate for "localhost" and its key, made once; the
// certificate is written where "sslcertificates" points, so that the
// client's set-up loads one small file rather than the system's bundle.
bool MakeServer()
{
    std::string t_folder = fuzz::MakeOwnTempFolder("tls_read_fuzz");
    EVP_PKEY *t_key = EVP_EC_gen("P-256");
    X509 *t_certificate = X509_new();
    if (t_folder.empty() || t_key == nullptr || t_certificate == nullptr)
        return false;
    X509_set_version(t_certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(t_certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(t_certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(t_certificate), 7 * 86400);
    X509_set_pubkey(t_certificate, t_key);
    X509_NAME *t_name = X509_get_subject_name(t_certificate);
    X509_NAME_add_entry_by_txt(t_name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(t_certificate, t_name);
    if (X509_sign(t_certificate, t_key, EVP_sha256()) == 0)
        return false;

    std::string t_path = t_folder + "/server.pem";
    FILE *t_file = fopen(t_path.c_str(), "w");
    if (t_file == nullptr || PEM_write_X509(t_file, t_certificate) != 1)
        return false;
    fclose(t_file);
    g_sslcertificates = new char[t_path.size() + 1];
    memcpy(g_sslcertificates, t_path.c_str(), t_path.size() + 1);

    s_server_context = SSL_CTX_new(TLS_server_method());
    bool t_ready = s_server_context != nullptr && SSL_CTX_use_certificate(s_server_context, t_certificate) == 1 &&
                   SSL_CTX_use_PrivateKey(s_server_context, t_key) == 1;
    SSL_CTX_set_mode(s_server_context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    X509_free(t_certificate);
    EVP_PKEY_free(t_key);
    return t_ready;
}

class SecurePeer : public fuzz::StreamPeer
{
public:
    explicit SecurePeer(int descriptor) : m_descriptor(descriptor), m_session(SSL_new(s_server_context))
    {
        Check(m_session != nullptr, "no server session");
        SSL_set_fd(m_session, descriptor);
        SSL_set_accept_state(m_session);
    }
    ~SecurePeer() override { SSL_free(m_session); }

    // A write the library asked to retry goes first, with the same bytes.
    void Send(const std::string &bytes, std::string &x_sent) override
    {
        m_waiting += bytes;
        while (!m_waiting.empty())
        {
            int t_written = SSL_write(m_session, m_waiting.data(), int(m_waiting.size()));
            if (t_written <= 0)
                break;
            x_sent.append(m_waiting, 0, size_t(t_written));
            m_waiting.erase(0, size_t(t_written));
        }
        ERR_clear_error();
    }

    void End(bool clean) override
    {
        if (clean)
            SSL_shutdown(m_session);
        shutdown(m_descriptor, SHUT_WR);
        ERR_clear_error();
    }

    // The server's half of the handshake, and whatever the client sends
    // afterwards (its close notice), read and dropped.
    void Serve() override
    {
        if (!SSL_is_init_finished(m_session))
            SSL_do_handshake(m_session);
        else
        {
            char t_buffer[256];
            while (SSL_read(m_session, t_buffer, sizeof(t_buffer)) > 0)
            {
            }
        }
        ERR_clear_error();
    }

private:
    int m_descriptor;
    SSL *m_session;
    std::string m_waiting;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("tls_read_fuzz", size, 4096) || size < 1)
        return 0;
    static const bool s_ready = fuzz::LoadSecurityLibrary() && MakeServer();
    Check(s_ready, "the crypto library or the server did not start");

    int t_pair[2];
    Check(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, t_pair) == 0, "socket pair not made");
    Check(t_pair[0] != 0 && t_pair[1] != 0, "socket pair took descriptor 0");
    fcntl(t_pair[0], F_SETFL, O_NONBLOCK);
    fcntl(t_pair[1], F_SETFL, O_NONBLOCK);
    {
        SecurePeer t_peer(t_pair[1]);
        fuzz::RunSocketReads(data, size, t_pair, t_peer, true);
    }
    close(t_pair[1]);
    // What a failed read left queued in the library is no concern of the next input.
    ERR_clear_error();
    return fuzz::Finish();
}
