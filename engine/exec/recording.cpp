#include "engine/exec/recording.h"

#include "engine/exec/global-property-accessors.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"

void TQPlatformStopRecording()
{
}

void TQPlatformPauseRecording()
{
}

void TQPlatformResumeRecording()
{
}

void TQPlatformAnswerRecord()
{
}

void TQMultimediaExecRecordSound(TQExecContext &ctxt, TQStringRef path)
{
    if (!TQExecContextCheckSecurityPrivacy(ctxt))
        return;
    TQStringRef t_resolved = nullptr;
    if (!TQSystemResolvePath(path, t_resolved))
    {
        TQResultSetCString(ctxt, "can't resolve path");
        return;
    }
    TQValueRelease(t_resolved);
    TQResultSetCString(ctxt, "not supported");
}

void TQMultimediaExecStopRecording(TQExecContext &)
{
    TQPlatformStopRecording();
}

void TQMultimediaExecRecordPause(TQExecContext &)
{
    TQPlatformPauseRecording();
}

void TQMultimediaExecRecordResume(TQExecContext &)
{
    TQPlatformResumeRecording();
}

void TQMultimediaExecAnswerRecord(TQExecContext &)
{
    if (TQresult != nullptr)
        TQresult->clear();
    TQPlatformAnswerRecord();
}

void TQMultimediaExecAnswerEffect(TQExecContext &ctxt)
{
    TQResultSetEmpty(ctxt);
    ctxt.setIt(kTQEmptyString);
}

// Nothing in this build starts a recording, so the property reads false;
// setting it to false stops what the platform might be recording.
void TQMultimediaGetRecording(TQExecContext &, bool &r_value)
{
    r_value = false;
}

void TQMultimediaSetRecording(TQExecContext &, bool p_value)
{
    if (!p_value)
        TQPlatformStopRecording();
}
