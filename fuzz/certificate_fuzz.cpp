// Loads outside bytes as certificate authorities the way "sslcertificates"
// names them: a file, a folder whose ".pem" files are loaded (other files
// passed over), or both on two lines, into a fresh context. Whatever the
// bytes, loading ends cleanly, a failure says which path failed, and the
// context can still make a session.
//
// Input: a flags byte (bits 0-1: 0 the file, 1 the folder, 2 both lines,
// 3 a line that names nothing after the file), then the file's bytes.
#include "fuzz/tls-fuzz.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <fstream>
#include <string>

using fuzz::Check;

namespace
{

std::string s_folder;

void SetCertificates(const std::string &text)
{
    delete[] g_sslcertificates;
    g_sslcertificates = new char[text.size() + 1];
    memcpy(g_sslcertificates, text.c_str(), text.size() + 1);
}

bool Start()
{
    s_folder = fuzz::MakeOwnTempFolder("certificate_fuzz");
    if (s_folder.empty() || !fuzz::LoadSecurityLibrary())
        return false;
    // A file the folder form must pass over.
    std::ofstream(s_folder + "/notes.txt") << "not a certificate";
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("certificate_fuzz", size, 1 << 16) || size < 1)
        return 0;
    static const bool s_started = Start();
    Check(s_started, "the crypto library did not load");

    std::string t_file = s_folder + "/authority.pem";
    {
        std::ofstream t_out(t_file, std::ios::binary | std::ios::trunc);
        t_out.write(reinterpret_cast<const char *>(data + 1), std::streamsize(size - 1));
        Check(bool(t_out), "certificate file not written");
    }
    static const char *const kForms[] = {"%f", "%d", "%f\n%d\n", "%f\n%d/missing.pem"};
    std::string t_lines;
    for (const char *t_at = kForms[data[0] & 3]; *t_at != '\0'; t_at++)
    {
        if (*t_at == '%' && t_at[1] == 'f')
            t_lines += t_file, t_at++;
        else if (*t_at == '%' && t_at[1] == 'd')
            t_lines += s_folder, t_at++;
        else
            t_lines += *t_at;
    }
    SetCertificates(t_lines);

    SSL_CTX *t_context = SSL_CTX_new(TLS_method());
    Check(t_context != nullptr, "no context");
    char *t_error = nullptr;
    bool t_loaded = TQSSLLoadCAs(t_context, &t_error);
    Check(t_loaded == (t_error == nullptr), "a failure without its text, or a text without a failure");
    if (t_error != nullptr)
        Check(strncmp(t_error, "Error loading CA file and/or directory ", 39) == 0, "an unexpected failure text");
    if ((data[0] & 3) == 3)
        Check(!t_loaded, "a path that names nothing loaded");
    SSL *t_session = SSL_new(t_context);
    Check(t_session != nullptr, "the context cannot make a session");
    SSL_free(t_session);
    SSL_CTX_free(t_context);
    delete[] t_error;
    ERR_clear_error();
    // The text of the last failure is kept for the next secure socket.
    delete[] TQSSLErrorText();
    return fuzz::Finish();
}
