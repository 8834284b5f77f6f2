// Drives the engine's own code around the crypto library: certificate host
// matching, the cipher commands' argument handling (names, key bits, raw keys
// and passwords, salts, vectors, the "Salted__" header, output sizes and
// error texts) and the RSA commands' message-size rules. The crypto library
// is not instrumented, so the target keeps it out of the way: the data
// handed to a cipher is short, most inputs end in the engine's own checks,
// and RSA only ever sees the two fixed keys below, never outside key text.
//
// The first byte picks the part: 0-3 host matching, 4 the string-level
// cipher command, 5 the byte-level cipher, 6 RSA, 7 the cipher twice to see
// that what one end encrypts the other decrypts. Reading a PEM key costs the
// library a millisecond or two, so RSA runs only for inputs whose byte sum is
// a multiple of 16: a mutation of such an input rarely is one again.
#include "engine/runtime/ssl.h"
#include "foundation/system.h"
#include "fuzz/tls-fuzz.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace
{

using fuzz::Check;

// A throwaway 512-bit pair made for this target alone.
const char kPrivateKey[] = "-----BEGIN RSA PRIVATE KEY-----\n"
                           "MIIBPAIBAAJBAOpPZ97nRXqioYhrMlPegqTxgBATrNQ1Boud/pcdT7dURDKfnezN\n"
                           "Bx9sJ4XEiVYFdhOUEM67UsmcLCQx3Xh4FPkCAwEAAQJAFbZgALbbqF6Tq2mLk1wG\n"
                           "LTS30kWQeWWkgqGUavprXaiC7tMC/aSWKReo29Cxvgd/IlIAtSzL9RXO7tcZDPAX\n"
                           "gQIhAP+CpV79OWxK36JpaV2IWGWUJqEfF5VBLxY2JwEzFaxxAiEA6sJb4b+Uyxwi\n"
                           "NcypgvJsj++4LHxGaAIB7hEyiCFr1QkCIQCc8WOgkAv4f5kUComEwR4C7tg3eYCj\n"
                           "1hEVJJgavYUfkQIhAOCEnYdbyJwv/e/iGsRnwbgvFb9F47gZI2th+ygCfrSxAiEA\n"
                           "oiXseUxhhvnHbHkbLWPX8qExlnd6eVF2D2dFhVUw9J8=\n"
                           "-----END RSA PRIVATE KEY-----\n";
const char kPublicKey[] = "-----BEGIN PUBLIC KEY-----\n"
                          "MFwwDQYJKoZIhvcNAQEBBQADSwAwSAJBAOpPZ97nRXqioYhrMlPegqTxgBATrNQ1\n"
                          "Boud/pcdT7dURDKfnezNBx9sJ4XEiVYFdhOUEM67UsmcLCQx3Xh4FPkCAwEAAQ==\n"
                          "-----END PUBLIC KEY-----\n";
const uint32_t kRSASize = 64;

// Names the library knows, names it does not, and (last) a name from the input.
const char *const kCipherNames[] = {"aes-128-cbc", "aes-256-ctr", "des-ede3-cbc", "bf-cbc",  "aes-192-ofb",
                                    "rc4",         "chacha20",    "aes-128-ecb",  "AES-256-CBC", "",
                                    "aes-128",     "nonsense",    "aes-128-cbc ", "des",     "aes-128-cfb8",
                                    nullptr};
const uint32_t kKeyBits[] = {0, 0, 0, 128, 192, 256, 64, 40, 2048, 2049, 4096, 0xFFFFFFFF, 8, 448, 1, 2056};
// Past this the data only spends time inside the library.
const size_t kDataLimit = 96;

// A reader of length-prefixed fields.
class Fields
{
public:
    Fields(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte()
    {
        if (m_size == 0)
            return 0;
        m_size--;
        return *m_data++;
    }
    // null when the field is absent (length byte 255 or the input has ended).
    const uint8_t *Field(uint32_t &r_length)
    {
        uint8_t t_length = Byte();
        if (t_length == 255 || (m_size == 0 && t_length != 0))
        {
            r_length = 0;
            return nullptr;
        }
        r_length = t_length < m_size ? t_length : uint32_t(m_size);
        const uint8_t *t_field = m_data;
        m_data += r_length;
        m_size -= r_length;
        return t_field;
    }
    const uint8_t *Rest(uint32_t &r_length, size_t limit)
    {
        r_length = uint32_t(m_size < limit ? m_size : limit);
        return m_data;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
};

// ---- host matching ----

std::string Lower(std::string text)
{
    for (char &c : text)
        c = char(tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Upper(std::string text)
{
    for (char &c : text)
        c = char(toupper(static_cast<unsigned char>(c)));
    return text;
}

void CheckHostMatching(const uint8_t *data, size_t size)
{
    // Pattern and host are the C strings around the first line feed.
    std::string t_text(reinterpret_cast<const char *>(data), size);
    size_t t_split = t_text.find('\n');
    std::string t_pattern = t_text.substr(0, t_split);
    std::string t_host = t_split == std::string::npos ? std::string() : t_text.substr(t_split + 1);
    t_pattern = t_pattern.c_str();
    t_host = t_host.c_str();

    bool t_matches = TQSSLHostMatches(t_pattern.c_str(), t_host.c_str());
    Check(TQSSLHostMatches(Upper(t_pattern).c_str(), Lower(t_host).c_str()) == t_matches,
          "host matching depends on case");
    Check(!TQSSLHostMatches(nullptr, t_host.c_str()) && !TQSSLHostMatches(t_pattern.c_str(), nullptr),
          "a missing name matched");
    if (!t_host.empty())
        Check(TQSSLHostMatches(t_host.c_str(), t_host.c_str()), "a host does not match itself");
    if (t_pattern.find('*') == std::string::npos)
        Check(t_matches == (!t_host.empty() && Lower(t_pattern) == Lower(t_host)),
              "a plain name matched another");
    // A wildcard stands for one whole label: the host has as many labels.
    if (t_matches && t_pattern != t_host)
        Check(std::count(t_pattern.begin(), t_pattern.end(), '.') == std::count(t_host.begin(), t_host.end(), '.'),
              "a wildcard matched across labels");
}

// ---- ciphers ----

struct CipherCall
{
    bool decrypt;
    bool password;
    std::string name;
    uint32_t key_bits;
    const uint8_t *key;
    uint32_t key_length;
    const uint8_t *salt;
    uint32_t salt_length;
    const uint8_t *iv;
    uint32_t iv_length;
    const uint8_t *data;
    uint32_t data_length;
};

CipherCall ReadCall(Fields &fields)
{
    CipherCall t_call;
    uint8_t t_flags = fields.Byte();
    t_call.decrypt = (t_flags & 1) != 0;
    t_call.password = (t_flags & 2) != 0;
    const char *t_name = kCipherNames[t_flags >> 4];
    t_call.key_bits = kKeyBits[fields.Byte() & 15];
    t_call.key = fields.Field(t_call.key_length);
    t_call.salt = fields.Field(t_call.salt_length);
    t_call.iv = fields.Field(t_call.iv_length);
    if (t_name == nullptr)
    {
        uint32_t t_length;
        const uint8_t *t_bytes = fields.Field(t_length);
        if (t_bytes != nullptr)
            t_call.name.assign(reinterpret_cast<const char *>(t_bytes), t_length);
        // The name is a C string: it ends at its first NUL.
        t_call.name = t_call.name.c_str();
    }
    else
        t_call.name = t_name;
    t_call.data = fields.Rest(t_call.data_length, kDataLimit);
    return t_call;
}

uint8_t *Process(const CipherCall &call, uint32_t &r_length)
{
    return TQCipherProcess(call.decrypt, call.name.c_str(), call.data, call.data_length, r_length, call.key,
                           call.key_length, call.password, call.key_bits, call.salt, call.salt_length, call.iv,
                           call.iv_length);
}

void CheckProcess(const CipherCall &call)
{
    uint32_t t_length = 0;
    uint8_t *t_output = Process(call, t_length);
    if (t_output == nullptr)
    {
        Check(t_length == 0 || t_length == uint32_t(kTQCipherErrorInvalidName) ||
                  t_length == uint32_t(kTQCipherErrorInvalidKey) || t_length == uint32_t(kTQCipherErrorNoMemory),
              "unknown error code");
        Check(call.key_bits <= 2048 || t_length == 0, "key bits above 2048 gave an error code");
        return;
    }
    Check(call.key_bits <= 2048, "key bits above 2048 were accepted");
    Check(call.key_bits == 0 || call.key_bits >= 8, "a key of no bytes was accepted");
    Check(call.password || call.key_bits == 0 || call.key_length == call.key_bits / 8,
          "a raw key of another length than the key bits was used");
    // Output is at most a block and the header longer than the input, and
    // encryption with a password starts with the header.
    Check(t_length <= call.data_length + 16 + 32, "more bytes out than the buffer holds");
    Check(t_output[t_length] == 0, "output not terminated");
    if (!call.decrypt && call.password)
    {
        Check(t_length >= 16 && memcmp(t_output, "Salted__", 8) == 0, "no header before encrypted data");
        if (call.salt != nullptr)
        {
            uint8_t t_salt[8] = {};
            memcpy(t_salt, call.salt, call.salt_length < 8 ? call.salt_length : 8);
            Check(memcmp(t_output + 8, t_salt, 8) == 0, "the given salt is not in the header");
        }
    }
    delete[] t_output;
}

TQStringRef StringOf(const uint8_t *bytes, uint32_t length)
{
    return bytes == nullptr ? nullptr : fuzz::NativeText(bytes, length);
}

void CheckExecute(const CipherCall &call)
{
    TQStringRef t_name = fuzz::NativeText(reinterpret_cast<const uint8_t *>(call.name.data()), call.name.size());
    TQStringRef t_data = fuzz::NativeText(call.data, call.data_length);
    TQStringRef t_key = StringOf(call.key, call.key_length);
    TQStringRef t_salt = StringOf(call.salt, call.salt_length);
    TQStringRef t_iv = StringOf(call.iv, call.iv_length);
    if (t_key == nullptr)
        t_key = TQValueRetain(kTQEmptyString);

    TQStringRef t_result = nullptr, t_error = nullptr;
    bool t_no_memory = false;
    bool t_done = TQCipherExecute(call.decrypt, t_name, t_data, t_key, call.password, t_salt, t_iv, call.key_bits,
                                  t_result, t_error, t_no_memory);
    Check(t_done == (t_result != nullptr), "result and outcome disagree");
    Check(!t_done || (t_error == nullptr && !t_no_memory), "success with an error");
    Check(!t_no_memory, "out of memory for a short input");
    if (call.key_bits > 2048)
        Check(!t_done && t_error == nullptr, "key bits above 2048 not refused silently");
    if (t_result != nullptr)
        TQValueRelease(t_result);
    if (t_error != nullptr)
        TQValueRelease(t_error);
    for (TQStringRef t_string : {t_name, t_data, t_key, t_salt, t_iv})
        if (t_string != nullptr)
            TQValueRelease(t_string);
}

// What a password encrypts, the same password decrypts, with or without the
// salt given again.
void CheckRoundTrip(CipherCall call)
{
    call.decrypt = false;
    call.password = true;
    uint32_t t_length = 0;
    uint8_t *t_encrypted = Process(call, t_length);
    if (t_encrypted == nullptr)
        return;
    CipherCall t_back = call;
    t_back.decrypt = true;
    t_back.data = t_encrypted;
    t_back.data_length = t_length;
    if (call.data_length % 2 == 0)
    {
        t_back.salt = nullptr;
        t_back.salt_length = 0;
    }
    uint32_t t_plain_length = 0;
    uint8_t *t_plain = Process(t_back, t_plain_length);
    Check(t_plain != nullptr, "own encryption not decrypted");
    Check(t_plain_length == call.data_length && memcmp(t_plain, call.data, t_plain_length) == 0,
          "round trip changed the data");
    delete[] t_plain;
    delete[] t_encrypted;
}

// ---- RSA ----

void CheckRSA(Fields &fields)
{
    uint8_t t_flags = fields.Byte();
    bool t_encrypt = (t_flags & 1) != 0;
    bool t_public = (t_flags & 2) != 0;
    // Now and then the other kind of key, which cannot be read as this one.
    bool t_wrong_key = (t_flags & 0x1C) == 0x1C;
    const char *t_key = t_public != t_wrong_key ? kPublicKey : kPrivateKey;
    uint32_t t_data_length;
    const uint8_t *t_data = fields.Rest(t_data_length, kRSASize + 8);

    if ((t_flags & 0x20) != 0)
    {
        // The string-level command around the same operation.
        TQStringRef t_data_text = fuzz::NativeText(t_data, t_data_length);
        TQStringRef t_key_text = nullptr, t_result = nullptr, t_error_text = nullptr;
        Check(TQStringCreateWithCString(t_key, t_key_text), "key text not made");
        bool t_no_memory = false;
        TQStringRef t_passphrase = (t_flags & 0x40) != 0 ? kTQEmptyString : nullptr;
        bool t_done = TQRSAExecute(t_encrypt, t_public, t_data_text, t_key_text, t_passphrase, t_result, t_error_text,
                                   t_no_memory);
        Check(t_done == (t_result != nullptr) && (t_done || t_error_text != nullptr || t_no_memory),
              "result and error text disagree");
        if (t_done)
            Check(TQStringGetLength(t_result) <= kRSASize, "RSA result too long");
        for (TQStringRef t_string : {t_data_text, t_key_text, t_result, t_error_text})
            if (t_string != nullptr)
                TQValueRelease(t_string);
        return;
    }

    uint8_t *t_bytes = nullptr;
    uint32_t t_length = 0;
    char *t_error = nullptr;
    bool t_no_memory = false;
    bool t_done = TQRSAProcess(t_encrypt, t_public ? kTQRSAKeyPublic : kTQRSAKeyPrivate, t_data, t_data_length, t_key,
                               uint32_t(strlen(t_key)), nullptr, t_bytes, t_length, t_error, t_no_memory);
    Check(t_done == (t_error == nullptr && !t_no_memory), "result and error text disagree");
    if (t_done)
    {
        Check(t_encrypt ? t_length == kRSASize : t_length <= kRSASize - 11, "output of the wrong size");
        Check(t_encrypt ? t_data_length <= kRSASize - 11 : t_data_length == kRSASize, "a wrong size was accepted");
    }
    else if (t_error != nullptr)
    {
        if (t_wrong_key)
            Check(strncmp(t_error, "error: invalid key", 18) == 0, "a key read as the other kind");
        else if (t_encrypt && t_data_length > kRSASize - 11)
            Check(strncmp(t_error, "error: message too large", 24) == 0, "a long message not refused");
        else if (!t_encrypt && t_data_length != kRSASize)
            Check(strncmp(t_error, "error: invalid message size", 27) == 0, "a wrong size not refused");
    }
    delete[] t_bytes;
    delete[] t_error;
}

// What a failure left queued in the library is cleared, so that an input
// ends with as many blocks freed as allocated; otherwise each such input
// would run a whole leak check. Taking the errors off the queue keeps their
// texts until they are cleared, and the cipher command clears the queue
// first: one that key bits above 2048 end at once does only that.
void ClearLibraryErrors()
{
    TQStringRef t_result = nullptr, t_error = nullptr;
    bool t_no_memory = false;
    // Refused by design: what matters is that nothing comes back.
    (void)TQCipherExecute(false, kTQEmptyString, kTQEmptyString, kTQEmptyString, false, nullptr, nullptr, 4096,
                          t_result, t_error, t_no_memory);
    Check(t_result == nullptr && t_error == nullptr, "key bits above 2048 were not refused silently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("cipher_fuzz", size, 1024) || size < 1)
        return 0;
    static const bool s_loaded = fuzz::LoadSecurityLibrary();
    Check(s_loaded, "crypto library not loaded");

    uint8_t t_part = data[0] & 7;
    Fields t_fields(data + 1, size - 1);
    if (t_part < 4)
        CheckHostMatching(data + 1, size - 1);
    else if (t_part == 4)
        CheckExecute(ReadCall(t_fields));
    else if (t_part == 5)
        CheckProcess(ReadCall(t_fields));
    else if (t_part == 6)
    {
        uint32_t t_sum = 0;
        for (size_t i = 0; i < size; i++)
            t_sum += data[i];
        if (t_sum % 16 == 0)
            CheckRSA(t_fields);
    }
    else
        CheckRoundTrip(ReadCall(t_fields));
    if (t_part >= 4)
        ClearLibraryErrors();
    return fuzz::Finish();
}
