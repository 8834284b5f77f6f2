/*
 * Measures path text through an installed reader function and puts the edges of its bounds into
 * the result as text.
 */
#include "engine/exec/vector-path-operations.h"

#include "engine/script/exec-context.h"
#include "foundation/error.h"

namespace
{

TQVectorPathBoundsReader s_reader = nullptr;

}  // namespace

void TQVectorPathSetBoundsReader(TQVectorPathBoundsReader reader)
{
    s_reader = reader;
}

void TQVectorPathExecGetBoundingBox(TQExecContext &ctxt, TQStringRef instructions)
{
    TQGRectangle t_bounds;
    // Without a reader the call is skipped and t_bounds stays unset, so both cases have to leave
    // through the error branch.
    if (s_reader == nullptr || !s_reader(instructions, t_bounds))
    {
        // The reader's error reaches the script with its message.
        TQErrorRef t_error = nullptr;
        if (TQErrorCatch(t_error))
        {
            ctxt.throwError(kTQExecErrorNoMemoryForList, TQErrorGetMessage(t_error));
            TQValueRelease(t_error);
        }
        else
            ctxt.throwError(kTQExecErrorNoMemoryForList);
        return;
    }
    TQStringRef t_text = nullptr;
    // Width and height become right and bottom edges: x 10, y 20, width 30 and height 40 give 10,
    // 20, 40 and 60, each with ten decimals.
    if (!TQStringFormat(t_text, "%.10lf,%.10lf,%.10lf,%.10lf", double(t_bounds.x), double(t_bounds.y),
                        double(t_bounds.x + t_bounds.width), double(t_bounds.y + t_bounds.height)))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQResultSetValue(ctxt, t_text);
    TQValueRelease(t_text);
}
