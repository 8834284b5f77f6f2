// Sound recording. The desktop build records nothing: its platform hooks do
// nothing, the statements that stop, pause or resume complete without error,
// and a request to record, the recording loudness and the lists of formats
// and compression types answer "not supported". The record settings are kept
// for scripts all the same.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// The platform's hooks.
void TQPlatformStopRecording();
void TQPlatformPauseRecording();
void TQPlatformResumeRecording();
void TQPlatformAnswerRecord();

// The secure mode's privacy check (kTQExecErrorSecurityPrivacy), then the path is resolved and the
// recorder asked: here the result becomes "not supported".
void TQMultimediaExecRecordSound(TQExecContext &ctxt, TQStringRef path);
void TQMultimediaExecStopRecording(TQExecContext &ctxt);
void TQMultimediaExecRecordPause(TQExecContext &ctxt);
void TQMultimediaExecRecordResume(TQExecContext &ctxt);
// Empties the result, then shows the platform's recording settings.
void TQMultimediaExecAnswerRecord(TQExecContext &ctxt);
// Empties the result and puts the chosen visual effect into "it": the
// desktop has no effect chooser, so "it" is empty.
void TQMultimediaExecAnswerEffect(TQExecContext &ctxt);

// "not supported" in the result; empty lists and loudness 0.
void TQEvalRecordCompressionTypes(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalRecordFormats(TQExecContext &ctxt, TQStringRef &r_result);
void TQEvalRecordLoudness(TQExecContext &ctxt, int32_t &r_result);

// The recording rate in kHz snapped to the nearest rate a recorder offers.
double TQMultimediaSnapRecordRate(double rate);
