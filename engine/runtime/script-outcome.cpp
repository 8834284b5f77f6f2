/*
 * Holds the one table of function pointers through which runtime services reach the script layer
 * above them. The table starts as do-nothing defaults, and installing another copies it here and
 * fills its gaps, so callers use any entry without a null test.
 */
#include "engine/runtime/script-outcome.h"

namespace
{

// ---- defaults: no language core, so nothing reaches a script ----

bool NoResultText(const char *)
{
    return false;
}

bool NoResultValue(TQValueRef)
{
    return false;
}

void NoClear() {}

bool NoValue(TQValueRef &)
{
    return false;
}

void NoError(uint16_t, uint16_t, uint16_t) {}

bool NoText(TQValueRef, const TQNumberFormat &, TQStringRef &)
{
    return false;
}

bool NoData(TQValueRef, const TQNumberFormat &, TQDataRef &)
{
    return false;
}

// Entries are matched to the struct's fields by position, so the order here must follow the
// declaration. Both copy entries share NoValue.
const TQScriptOutcomeSeam kDefaultSeam = {NoResultText, NoResultValue, NoClear, NoValue,
                                          NoValue,      NoError,       NoText,  NoData};
TQScriptOutcomeSeam s_seam = kDefaultSeam;

template <typename Entry>
void Fill(Entry &x_entry, Entry fallback)
{
    if (x_entry == nullptr)
        x_entry = fallback;
}

}  // namespace

void TQScriptSetOutcomeSeam(const TQScriptOutcomeSeam *seam)
{
    if (seam == nullptr)
    {
        s_seam = kDefaultSeam;
        return;
    }
    // The table is copied, so the caller's own need not outlive the call. Gaps are filled in the
    // copy alone.
    s_seam = *seam;
    Fill(s_seam.set_result_text, kDefaultSeam.set_result_text);
    Fill(s_seam.set_result_value, kDefaultSeam.set_result_value);
    Fill(s_seam.clear_result, kDefaultSeam.clear_result);
    Fill(s_seam.copy_result, kDefaultSeam.copy_result);
    Fill(s_seam.copy_url_result, kDefaultSeam.copy_url_result);
    Fill(s_seam.add_error, kDefaultSeam.add_error);
    Fill(s_seam.convert_to_text, kDefaultSeam.convert_to_text);
    Fill(s_seam.convert_to_data, kDefaultSeam.convert_to_data);
}

const TQScriptOutcomeSeam &TQScriptGetOutcomeSeam()
{
    return s_seam;
}

// Compares addresses entry by entry. A table installed with one null entry took a default there,
// so this answers false for it.
bool TQScriptOutcomeSeamIsInstalled()
{
    return s_seam.set_result_text != kDefaultSeam.set_result_text &&
           s_seam.set_result_value != kDefaultSeam.set_result_value &&
           s_seam.clear_result != kDefaultSeam.clear_result && s_seam.copy_result != kDefaultSeam.copy_result &&
           s_seam.copy_url_result != kDefaultSeam.copy_url_result && s_seam.add_error != kDefaultSeam.add_error &&
           s_seam.convert_to_text != kDefaultSeam.convert_to_text &&
           s_seam.convert_to_data != kDefaultSeam.convert_to_data;
}

void TQScriptOutcomePutResult(const char *text)
{
    (void)s_seam.set_result_text(text);  // best effort: only a message
}

void TQScriptOutcomeClearResult()
{
    s_seam.clear_result();
}
