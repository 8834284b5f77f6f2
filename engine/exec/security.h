// Encryption, random data and messages to other programs. The ciphers and
// RSA run in the crypto library; their outcome goes into "it", a message of
// theirs into the result, and only a failure without one is an execution
// error. This system has no service that carries messages to other
// programs, so those commands answer "not supported" in the result.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// Data, key and passphrase are byte strings (native characters).
void TQSecurityExecRsaEncrypt(TQExecContext &ctxt, TQStringRef data, bool is_public, TQStringRef key,
                              TQStringRef passphrase);
void TQSecurityExecRsaDecrypt(TQExecContext &ctxt, TQStringRef data, bool is_public, TQStringRef key,
                              TQStringRef passphrase);
// Salt and IV may be null; bits 0 means the cipher's own key length.
void TQSecurityExecEncryptWithPassword(TQExecContext &ctxt, TQStringRef data, TQNameRef cipher,
                                       TQStringRef password, TQStringRef salt, TQStringRef iv, uint32_t bits);
void TQSecurityExecDecryptWithPassword(TQExecContext &ctxt, TQStringRef data, TQNameRef cipher,
                                       TQStringRef password, TQStringRef salt, TQStringRef iv, uint32_t bits);
void TQSecurityExecEncryptWithKey(TQExecContext &ctxt, TQStringRef data, TQNameRef cipher, TQStringRef key,
                                  TQStringRef iv, uint32_t bits);
void TQSecurityExecDecryptWithKey(TQExecContext &ctxt, TQStringRef data, TQNameRef cipher, TQStringRef key,
                                  TQStringRef iv, uint32_t bits);

void TQSecurityEvalAlternateLanguages(TQExecContext &ctxt, TQStringRef &r_result);
void TQSecurityEvalCipherNames(TQExecContext &ctxt, TQStringRef &r_result);
// The legacy encryption: never available.
void TQSecurityEvalEncrypt(TQExecContext &ctxt, TQStringRef parameter, TQStringRef &r_result);
void TQSecurityEvalRandomBytes(TQExecContext &ctxt, uint32_t count, TQDataRef &r_result);

// The doalternate category first (kTQExecErrorSecurityDoAlternate); this system runs no other script
// language, which its system interface says in the result.
void TQScriptingExecDoAsAlternateLanguage(TQExecContext &ctxt, TQStringRef script, TQStringRef language);
// An event class must be 8 characters (kTQExecErrorSendBadOperand), checked
// before the process category (kTQExecErrorSecurityProcess). The event class may be null.
void TQSystemExecSendToProgram(TQExecContext &ctxt, TQStringRef message, TQStringRef program,
                               TQStringRef event_class, bool wait_for_reply);
// Keyword may be null.
void TQSystemExecReply(TQExecContext &ctxt, TQStringRef message, TQStringRef keyword);
void TQSystemExecReplyError(TQExecContext &ctxt, TQStringRef message);
void TQSystemExecRequestAppleEvent(TQExecContext &ctxt, uint32_t part, TQStringRef keyword);
void TQSystemExecRequestFromProgram(TQExecContext &ctxt, TQStringRef expression, TQStringRef program);
