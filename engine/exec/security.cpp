/*
 * Puts encryption, random data and program messages behind script commands. The encrypt and
 * decrypt commands differ only in the arguments they give to two shared helpers, Rsa and Cipher,
 * which collect a success flag, a result string and an error string and pass them to Deliver. The
 * evaluators fill r_result themselves and report trouble through the result or the status. Where a
 * permission category applies, it is checked before the command takes effect.
 */
#include "engine/exec/security.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/secure-mode.h"
#include "engine/runtime/ssl.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/system.h"

namespace
{

// "it" changes only on success, so a failed decrypt never leaves the
// plaintext looking like a result; the message (or the code) tells why.
void Deliver(TQExecContext &ctxt, bool success, TQStringRef result, TQStringRef error, uint16_t code)
{
    // Success outranks a message, and a message outranks the code: with an error string present
    // the script sees text in the result and no error is thrown.
    if (success)
        ctxt.setIt(result);
    else if (error != nullptr)
        TQResultSetValue(ctxt, error);
    else
        ctxt.throwError(code);
    // Deliver takes over both strings and releases them whatever the outcome, so its callers must
    // not use or release them afterwards.
    if (result != nullptr)
        TQValueRelease(result);
    if (error != nullptr)
        TQValueRelease(error);
}

void Rsa(TQExecContext &ctxt, bool encrypt, TQStringRef data, bool is_public, TQStringRef key, TQStringRef passphrase)
{
    TQStringRef t_result = nullptr;
    TQStringRef t_error = nullptr;
    bool t_no_memory = false;
    // The library call gets an empty string in place of a null passphrase, so callers may leave it
    // out.
    bool t_done = TQRSAExecute(encrypt, is_public, data, key, passphrase != nullptr ? passphrase : kTQEmptyString,
                               t_result, t_error, t_no_memory);
    Deliver(ctxt, t_done, t_result, t_error, kTQExecErrorBadStreamOrCipherOperand);
}

void Cipher(TQExecContext &ctxt, bool decrypt, TQStringRef data, TQNameRef cipher, TQStringRef key, bool password,
            TQStringRef salt, TQStringRef iv, uint32_t bits)
{
    // Clearing the result first keeps a message from an earlier statement from being read as the
    // outcome of this one.
    TQResultSetEmpty(ctxt);
    TQStringRef t_result = nullptr;
    TQStringRef t_error = nullptr;
    bool t_no_memory = false;
    bool t_done = TQCipherExecute(decrypt, TQNameGetString(cipher), data, key, password, salt, iv, bits, t_result,
                                  t_error, t_no_memory);
    Deliver(ctxt, t_done, t_result, t_error, kTQExecErrorCipher);
}

// The refusal is only text in the result. The status stays as it was, so the script carries on.
void NotSupported(TQExecContext &ctxt)
{
    TQResultSetCString(ctxt, "not supported");
}

}  // namespace

void TQSecurityExecRsaEncrypt(TQExecContext &ctxt, TQStringRef data, bool is_public, TQStringRef key,
                              TQStringRef passphrase)
{
    // The flag true means encrypt here, whereas the flag in the same place for Cipher means
    // decrypt. Keep the two apart when adding a command.
    Rsa(ctxt, true, data, is_public, key, passphrase);
}

void TQSecurityExecRsaDecrypt(TQExecContext &ctxt, TQStringRef data, bool is_public, TQStringRef key,
                              TQStringRef passphrase)
{
    Rsa(ctxt, false, data, is_public, key, passphrase);
}

void TQSecurityExecEncryptWithPassword(TQExecContext &ctxt, TQStringRef data, TQNameRef cipher,
                                       TQStringRef password, TQStringRef salt, TQStringRef iv, uint32_t bits)
{
    // The true after the password tells the library that the key argument is a password, and the
    // salt goes along with it.
    Cipher(ctxt, false, data, cipher, password, true, salt, iv, bits);
}

void TQSecurityExecDecryptWithPassword(TQExecContext &ctxt, TQStringRef data, TQNameRef cipher,
                                       TQStringRef password, TQStringRef salt, TQStringRef iv, uint32_t bits)
{
    Cipher(ctxt, true, data, cipher, password, true, salt, iv, bits);
}

void TQSecurityExecEncryptWithKey(TQExecContext &ctxt, TQStringRef data, TQNameRef cipher, TQStringRef key,
                                  TQStringRef iv, uint32_t bits)
{
    // A key given directly is passed with the password flag false and no salt.
    Cipher(ctxt, false, data, cipher, key, false, nullptr, iv, bits);
}

void TQSecurityExecDecryptWithKey(TQExecContext &ctxt, TQStringRef data, TQNameRef cipher, TQStringRef key,
                                  TQStringRef iv, uint32_t bits)
{
    Cipher(ctxt, true, data, cipher, key, false, nullptr, iv, bits);
}

void TQSecurityEvalAlternateLanguages(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQListRef t_list = nullptr;
    // The tests run in order and stop at the first that fails: permission, then an interface to
    // ask, then the query. Each failure gives an empty string and no error, so a script can ask
    // without being stopped.
    if (!TQSecurityCanDoAlternate() || g_system_interface == nullptr ||
        !g_system_interface->getAlternateLanguages(t_list))
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    if (!TQListCopyAsStringAndRelease(t_list, r_result))
    {
        // A failed conversion leaves the list with this function, which must release it; a
        // successful one has already consumed it.
        TQValueRelease(t_list);
        ctxt.status = kTQExecStatusError;
    }
}

void TQSecurityEvalCipherNames(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQStringRef t_error = nullptr;
    bool t_done = TQCipherNames(r_result, t_error);
    // The message is handled apart from the success flag, so one that comes with a usable list
    // still reaches the result.
    if (t_error != nullptr)
    {
        TQResultSetValue(ctxt, t_error);
        TQValueRelease(t_error);
    }
    if (!t_done)
    {
        // After a failure the caller finds null in r_result and an error status, not a partial
        // list.
        TQValueRelease(r_result);
        r_result = nullptr;
        ctxt.status = kTQExecStatusError;
    }
}

void TQSecurityEvalEncrypt(TQExecContext &ctxt, TQStringRef, TQStringRef &)
{
    // Neither the parameter nor r_result is touched, so the caller has no value to release.
    ctxt.throwError(kTQExecErrorEncryptParameter);
}

void TQSecurityEvalRandomBytes(TQExecContext &ctxt, uint32_t count, TQDataRef &r_result)
{
    // The crypto library has to be initialised before bytes are drawn. Its absence is an execution
    // error, while a failed draw further down only leaves a message.
    if (!TQSSLInitialize())
    {
        ctxt.throwError(kTQExecErrorNoCryptoLibrary);
        return;
    }
    if (TQSRandomData(count, r_result))
    {
        TQResultSetEmpty(ctxt);
        return;
    }
    TQResultSetCString(ctxt, "error: could not get random bytes");
    // The caller still gets a valid data value that it owns, with no bytes in it.
    r_result = TQValueRetain(kTQEmptyData);
}

void TQScriptingExecDoAsAlternateLanguage(TQExecContext &ctxt, TQStringRef script, TQStringRef language)
{
    if (!TQSecurityCheckDoAlternate(ctxt.line, ctxt.column))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // This must come before the call, since the system interface writes its own answer into the
    // result and a later clear would wipe it.
    TQResultSetEmpty(ctxt);
    if (g_system_interface != nullptr)
        g_system_interface->doAlternateLanguage(script, language);
}

void TQSystemExecSendToProgram(TQExecContext &ctxt, TQStringRef, TQStringRef, TQStringRef event_class, bool)
{
    // Without an event class the length is not tested. A class of 7 or 9 characters throws, even
    // where the process category would be refused as well.
    if (event_class != nullptr && TQStringGetLength(event_class) != 8)
    {
        ctxt.throwError(kTQExecErrorSendBadOperand);
        return;
    }
    if (!TQSecurityCheckProcess(ctxt.line, ctxt.column))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // Passing both checks still ends here, with nothing sent.
    NotSupported(ctxt);
}

void TQSystemExecReply(TQExecContext &ctxt, TQStringRef, TQStringRef)
{
    NotSupported(ctxt);
}

void TQSystemExecReplyError(TQExecContext &ctxt, TQStringRef)
{
    NotSupported(ctxt);
}

// The part and keyword are not read, so every request gets the same answer.
void TQSystemExecRequestAppleEvent(TQExecContext &ctxt, uint32_t, TQStringRef)
{
    NotSupported(ctxt);
}

void TQSystemExecRequestFromProgram(TQExecContext &ctxt, TQStringRef, TQStringRef)
{
    NotSupported(ctxt);
}
