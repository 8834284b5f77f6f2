// Decrypts outside bytes with a password ("Salted__" header, salt taken from
// it, padding check) and reads them as a PEM key.
#include "engine/runtime/ssl.h"
#include "foundation/system.h"
#include "fuzz/fuzz-support.h"

#include <cstring>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("cipher_fuzz", size, 1u << 16))
        return 0;
    // The fuzz programs live one folder below the crypto library.
    static const bool s_loaded = [] {
        g_ssl_library_path = "./../kwxsecurity";
        return TQSInitialize() && TQSSLInitialize();
    }();
    Check(s_loaded, "crypto library not loaded");

    static const char *const kCiphers[] = {"aes-128-cbc", "aes-256-ctr", "des-ede3-cbc", "bf-cbc"};
    const char *t_cipher = kCiphers[size > 0 ? data[size - 1] % 4 : 0];
    static const uint8_t kPassword[] = {'p', 'w'};
    uint32_t t_length = 0;
    uint8_t *t_plain = TQCipherProcess(true, t_cipher, data, uint32_t(size), t_length, kPassword, 2, true, 0, nullptr,
                                       0, nullptr, 0);
    if (t_plain != nullptr)
    {
        Check(t_length <= size, "more bytes out than in");
        Check(t_plain[t_length] == 0, "output not terminated");
        delete[] t_plain;
    }

    uint8_t *t_bytes = nullptr;
    char *t_error = nullptr;
    bool t_no_memory = false;
    uint8_t t_message[4] = {1, 2, 3, 4};
    bool t_done = TQRSAProcess(true, kTQRSAKeyPrivate, t_message, sizeof(t_message),
                               reinterpret_cast<const char *>(data), uint32_t(size), "", t_bytes, t_length, t_error,
                               t_no_memory);
    Check(t_done == (t_error == nullptr && !t_no_memory), "result and error text disagree");
    delete[] t_bytes;
    delete[] t_error;
    return fuzz::Finish();
}
