// Strings to and from the system strings of COM.
#include "foundation/memory.h"
#include "foundation/string-encoding.h"

#include <windows.h>
#include <oleauto.h>

bool TQStringCreateWithBSTR(const wchar_t *bstr, TQStringRef &r_string)
{
    // SysStringLen counts a null BSTR as empty.
    return TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(bstr),
                                   SysStringLen(const_cast<BSTR>(bstr)), r_string);
}

bool TQStringConvertToBSTR(TQStringRef string, wchar_t *&r_bstr)
{
    unichar_t *t_chars;
    uindex_t t_count;
    if (!TQStringConvertToUnicode(string, t_chars, t_count))
        return false;
    // The buffer ends with a NUL, so the BSTR ends at the string's first.
    BSTR t_bstr = SysAllocString(reinterpret_cast<const OLECHAR *>(t_chars));
    TQMemoryDeallocate(t_chars);
    if (t_bstr == nullptr)
        return false;
    r_bstr = t_bstr;
    return true;
}
