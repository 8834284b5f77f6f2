#include "engine/exec/geometry-tests.h"

#include "engine/script/exec-context.h"

void TQEngineEvalIsColor(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    TQColor t_color;
    (void)ctxt.tryConvertToColor(value, r_result, t_color);
}

void TQEngineEvalIsNotColor(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    TQEngineEvalIsColor(ctxt, value, r_result);
    r_result = !r_result;
}

void TQEngineEvalIsPoint(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    TQPoint t_point;
    (void)ctxt.tryConvertToPoint(value, r_result, t_point);
}

void TQEngineEvalIsNotPoint(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    TQEngineEvalIsPoint(ctxt, value, r_result);
    r_result = !r_result;
}

void TQEngineEvalIsRectangle(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    TQRectangle t_rectangle;
    (void)ctxt.tryConvertToRectangle(value, r_result, t_rectangle);
}

void TQEngineEvalIsNotRectangle(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    TQEngineEvalIsRectangle(ctxt, value, r_result);
    r_result = !r_result;
}

void TQEngineEvalIsWithin(TQExecContext &, TQPoint point, TQRectangle rectangle, bool &r_result)
{
    // In 32 bits: the sums overflow 16.
    int32_t t_x = point.x, t_y = point.y;
    int32_t t_left = rectangle.x, t_top = rectangle.y;
    r_result = t_left <= t_x && t_x < t_left + int32_t(rectangle.width) && t_top <= t_y &&
               t_y < t_top + int32_t(rectangle.height);
}

void TQEngineEvalIsNotWithin(TQExecContext &ctxt, TQPoint point, TQRectangle rectangle, bool &r_result)
{
    TQEngineEvalIsWithin(ctxt, point, rectangle, r_result);
    r_result = !r_result;
}
