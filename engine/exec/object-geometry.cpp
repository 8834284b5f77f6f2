#include "engine/exec/object-geometry.h"

#include "engine/objects/object/object.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"

namespace
{

bool ThresholdFromText(TQExecContext &ctxt, TQStringRef text, uint32_t &r_threshold)
{
    bool t_found = false;
    if (!ctxt.tryConvertToUnsigned(text, t_found, r_threshold))
        return false;
    if (t_found)
        return true;
    static const struct
    {
        const char *word;
        uint32_t threshold;
    } s_words[] = {{"bounds", 0}, {"pixels", 1}, {"opaque pixels", 255}};
    for (const auto &t_word : s_words)
    {
        TQStringRef t_text = nullptr;
        if (!TQStringCreateWithCString(t_word.word, t_text))
            return false;
        bool t_equal = TQStringIsEqualTo(text, t_text, kTQStringCompareCaselessNormalized);
        TQValueRelease(t_text);
        if (t_equal)
        {
            r_threshold = t_word.threshold;
            return true;
        }
    }
    ctxt.throwError(kTQExecErrorIntersectUnknownThreshold, text);
    return false;
}

void Intersect(TQExecContext &ctxt, TQObject *first, TQObject *second, uint32_t threshold, bool &r_result)
{
    if (first == nullptr || second == nullptr)
    {
        ctxt.throwError(kTQExecErrorIntersectNoObject);
        return;
    }
    bool t_result = false;
    // Pixel thresholds that need the objects drawn fail without a code: the
    // threshold itself was fine.
    if (!first->intersects(second, threshold, t_result))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    r_result = t_result;
}

}  // namespace

void TQInterfaceEvalIntersectBounds(TQExecContext &ctxt, TQObject *first, uint32_t, TQObject *second, uint32_t,
                                    bool &r_result)
{
    Intersect(ctxt, first, second, 0, r_result);
}

void TQInterfaceEvalIntersect(TQExecContext &ctxt, TQObject *first, uint32_t, TQObject *second, uint32_t,
                              TQStringRef threshold, bool &r_result)
{
    uint32_t t_threshold = 0;
    if (!ThresholdFromText(ctxt, threshold, t_threshold))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    Intersect(ctxt, first, second, t_threshold, r_result);
}
