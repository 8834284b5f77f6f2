// Sound recording. The desktop build records nothing: its platform hooks do
// nothing, and the statements and the "recording" property that reach them
// complete without error.
#pragma once

class TQExecContext;

// The platform's hooks.
void TQPlatformStopRecording();
void TQPlatformPauseRecording();
void TQPlatformResumeRecording();
void TQPlatformAnswerRecord();

void TQMultimediaExecStopRecording(TQExecContext &ctxt);
void TQMultimediaExecRecordPause(TQExecContext &ctxt);
void TQMultimediaExecRecordResume(TQExecContext &ctxt);
// Empties the result, then shows the platform's recording settings.
void TQMultimediaExecAnswerRecord(TQExecContext &ctxt);
