#if defined(_WIN32)

// wincrypt's X509_NAME and friends would shadow OpenSSL's.
#include <windows.h>
#include <wincrypt.h>
#undef X509_NAME
#undef X509_EXTENSIONS
#undef X509_CERT_PAIR
#undef PKCS7_ISSUER_AND_SERIAL_NUMBER
#undef OCSP_REQUEST
#undef OCSP_RESPONSE

#include "platform/windows/root-certificates.h"

#include <openssl/err.h>

namespace
{

bool ValidNow(const FILETIME &from, const FILETIME &to, bool to_set)
{
    FILETIME t_now;
    GetSystemTimeAsFileTime(&t_now);
    return CompareFileTime(&from, &t_now) <= 0 && (!to_set || CompareFileTime(&t_now, &to) <= 0);
}

bool IsSet(const FILETIME &time)
{
    return time.dwLowDateTime != 0 || time.dwHighDateTime != 0;
}

// What differs between loading certificates and loading CRLs.
struct CertificateKind
{
    using Stack = STACK_OF(X509);
    using Context = PCCERT_CONTEXT;
    static Stack *NewStack() { return sk_X509_new_null(); }
    static Context Next(HCERTSTORE store, Context previous) { return CertEnumCertificatesInStore(store, previous); }
    static void Release(Context context) { CertFreeCertificateContext(context); }
    static bool IsValidNow(Context context)
    {
        return ValidNow(context->pCertInfo->NotBefore, context->pCertInfo->NotAfter, true);
    }
    static bool Push(Stack *stack, Context context)
    {
        const unsigned char *t_bytes = context->pbCertEncoded;
        X509 *t_object = d2i_X509(nullptr, &t_bytes, long(context->cbCertEncoded));
        if (t_object != nullptr && sk_X509_push(stack, t_object) != 0)
            return true;
        X509_free(t_object);
        return false;
    }
    static void Free(Stack *stack) { TQWin32FreeCertificateList(stack); }
};

struct CRLKind
{
    using Stack = STACK_OF(X509_CRL);
    using Context = PCCRL_CONTEXT;
    static Stack *NewStack() { return sk_X509_CRL_new_null(); }
    static Context Next(HCERTSTORE store, Context previous) { return CertEnumCRLsInStore(store, previous); }
    static void Release(Context context) { CertFreeCRLContext(context); }
    static bool IsValidNow(Context context)
    {
        return ValidNow(context->pCrlInfo->ThisUpdate, context->pCrlInfo->NextUpdate,
                        IsSet(context->pCrlInfo->NextUpdate));
    }
    static bool Push(Stack *stack, Context context)
    {
        const unsigned char *t_bytes = context->pbCrlEncoded;
        X509_CRL *t_object = d2i_X509_CRL(nullptr, &t_bytes, long(context->cbCrlEncoded));
        if (t_object != nullptr && sk_X509_CRL_push(stack, t_object) != 0)
            return true;
        X509_CRL_free(t_object);
        return false;
    }
    static void Free(Stack *stack) { TQWin32FreeCRLList(stack); }
};

// Every entry of the "ROOT" store valid now, decoded; nothing when one fails.
template <typename Kind>
bool LoadRootStore(typename Kind::Stack *&r_list)
{
    typename Kind::Stack *t_list = Kind::NewStack();
    if (t_list == nullptr)
        return false;
    HCERTSTORE t_store = CertOpenSystemStoreW(0, L"ROOT");
    if (t_store == nullptr)
    {
        Kind::Free(t_list);
        return false;
    }
    bool t_success = true;
    typename Kind::Context t_entry = nullptr;
    while (t_success && (t_entry = Kind::Next(t_store, t_entry)) != nullptr)
        if (Kind::IsValidNow(t_entry))
            t_success = Kind::Push(t_list, t_entry);
    if (t_entry != nullptr)
        Kind::Release(t_entry);
    CertCloseStore(t_store, 0);
    if (!t_success)
    {
        Kind::Free(t_list);
        return false;
    }
    r_list = t_list;
    return true;
}

}  // namespace

bool TQWin32LoadRootCertificates(STACK_OF(X509) *&r_list)
{
    return LoadRootStore<CertificateKind>(r_list);
}

bool TQWin32LoadRootCRLs(STACK_OF(X509_CRL) *&r_list)
{
    return LoadRootStore<CRLKind>(r_list);
}

bool TQWin32AddRootsToTLSContext(SSL_CTX *context, STACK_OF(X509) *certificates, STACK_OF(X509_CRL) *crls)
{
    X509_STORE *t_store = SSL_CTX_get_cert_store(context);
    if (t_store == nullptr)
        return false;
    for (int i = 0; certificates != nullptr && i < sk_X509_num(certificates); i++)
    {
        if (X509_STORE_add_cert(t_store, sk_X509_value(certificates, i)) != 0)
            continue;
        // Already in the store: no failure.
        unsigned long t_error = ERR_get_error();
        if ((t_error & 0xFFF) != 0x65)
            return false;
    }
    for (int i = 0; crls != nullptr && i < sk_X509_CRL_num(crls); i++)
        if (X509_STORE_add_crl(t_store, sk_X509_CRL_value(crls, i)) == 0)
            return false;
    return true;
}

void TQWin32FreeCertificateList(STACK_OF(X509) *list)
{
    if (list != nullptr)
        sk_X509_pop_free(list, X509_free);
}

void TQWin32FreeCRLList(STACK_OF(X509_CRL) *list)
{
    if (list != nullptr)
        sk_X509_CRL_pop_free(list, X509_CRL_free);
}

#endif
