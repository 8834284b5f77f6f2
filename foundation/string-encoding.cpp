// Text encodings. So far: the system character set and the three iconv
// converters the string unit opens at start-up.
#include "foundation/string-private.h"

#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

static const iconv_t kClosedConverter = reinterpret_cast<iconv_t>(~uintptr_t(0));

// nl_langinfo's answer may be overwritten by a later setlocale, so keep a copy.
static char s_sys_charset[64];
static bool s_sys_charset_known = false;

static iconv_t s_converters[3] = {kClosedConverter, kClosedConverter, kClosedConverter};

const char *TQStringGetSysCharset()
{
    if (!s_sys_charset_known)
    {
        setlocale(LC_CTYPE, "");
        const char *t_codeset = nl_langinfo(CODESET);
        if (t_codeset == nullptr || *t_codeset == '\0' || strlen(t_codeset) >= sizeof(s_sys_charset))
            return nullptr;
        strcpy(s_sys_charset, t_codeset);
        s_sys_charset_known = true;
    }
    return s_sys_charset;
}

bool TQStringOpenSysConverters()
{
    const char *t_charset = TQStringGetSysCharset();
    if (t_charset == nullptr)
        return false;

    s_converters[kTQStringSysConverterToUTF16] = iconv_open("UTF-16LE", t_charset);
    s_converters[kTQStringSysConverterFromUTF16] = iconv_open(t_charset, "UTF-16LE");
    s_converters[kTQStringSysConverterFromNative] = iconv_open(t_charset, "ISO-8859-1");
    for (iconv_t t_converter : s_converters)
    {
        if (t_converter == kClosedConverter)
        {
            TQStringCloseSysConverters();
            return false;
        }
    }
    return true;
}

void TQStringCloseSysConverters()
{
    for (iconv_t &t_converter : s_converters)
    {
        if (t_converter != kClosedConverter)
            iconv_close(t_converter);
        t_converter = kClosedConverter;
    }
}

void *TQStringGetSysConverter(TQStringSysConverter which)
{
    return s_converters[which];
}
