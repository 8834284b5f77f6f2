#include "engine/exec/recording.h"

#include "engine/exec/global-property-accessors.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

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

// ---- what the recorder offers ----

void TQEvalRecordCompressionTypes(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQResultSetCString(ctxt, "not supported");
    r_result = TQValueRetain(kTQEmptyString);
}

void TQEvalRecordFormats(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQResultSetCString(ctxt, "not supported");
    r_result = TQValueRetain(kTQEmptyString);
}

void TQEvalRecordLoudness(TQExecContext &ctxt, int32_t &r_result)
{
    TQResultSetCString(ctxt, "not supported");
    r_result = 0;
}

// ---- the record settings ----

namespace
{

constexpr uindex_t kCodeLength = 4;

struct RecordSettings
{
    char compression[kCodeLength] = {'r', 'a', 'w', ' '};
    char input[kCodeLength] = {'d', 'f', 'l', 't'};
    uint16_t sample_size = 8;
    uint16_t channels = 1;
    double rate = 22.05;
    uint32_t format = 0;
};

RecordSettings s_record;

void GetCode(TQExecContext &ctxt, const char (&code)[kCodeLength], TQStringRef &r_value)
{
    if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(code), kCodeLength, kTQStringEncodingNative,
                                 false, r_value))
        ctxt.status = kTQExecStatusError;
}

// The first four characters; a shorter value is padded with spaces, as
// four-character codes are.
void SetCode(TQExecContext &ctxt, TQStringRef value, char (&x_code)[kCodeLength])
{
    char_t *t_native = nullptr;
    uindex_t t_length = 0;
    if (!TQStringConvertToNative(value, t_native, t_length))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    for (uindex_t i = 0; i < kCodeLength; i++)
        x_code[i] = i < t_length ? char(t_native[i]) : ' ';
    TQMemoryDeallocate(t_native);
}

bool ParseRecordFormat(TQExecContext &ctxt, TQStringRef, void *)
{
    // No recorder here knows a format by name.
    ctxt.status = kTQExecStatusError;
    return false;
}

bool FormatRecordFormat(TQExecContext &, const void *, TQStringRef &r_text)
{
    r_text = TQValueRetain(kTQEmptyString);
    return true;
}

void FreeRecordFormat(TQExecContext &, void *)
{
}

}  // namespace

const TQCustomPropertyType kTQMultimediaRecordFormatType = {"Multimedia.RecordFormat", sizeof(TQRecordFormat),
                                                            ParseRecordFormat, FormatRecordFormat, FreeRecordFormat};

double TQMultimediaSnapRecordRate(double rate)
{
    static const double s_steps[][2] = {{9.5125, 8},       {11.076, 11.025}, {16.5885, 12}, {22.1525, 22.05},
                                        {27.1275, 24},     {38.05, 32},      {46.05, 44.1}};
    for (const auto &t_step : s_steps)
        if (rate <= t_step[0])
            return t_step[1];
    return 48;
}

void TQMultimediaGetRecordCompression(TQExecContext &ctxt, TQStringRef &r_value)
{
    GetCode(ctxt, s_record.compression, r_value);
}

void TQMultimediaSetRecordCompression(TQExecContext &ctxt, TQStringRef p_value)
{
    SetCode(ctxt, p_value, s_record.compression);
}

void TQMultimediaGetRecordInput(TQExecContext &ctxt, TQStringRef &r_value)
{
    GetCode(ctxt, s_record.input, r_value);
}

void TQMultimediaSetRecordInput(TQExecContext &ctxt, TQStringRef p_value)
{
    SetCode(ctxt, p_value, s_record.input);
}

void TQMultimediaGetRecordSampleSize(TQExecContext &, uint16_t &r_value)
{
    r_value = s_record.sample_size;
}

void TQMultimediaSetRecordSampleSize(TQExecContext &, uint16_t p_value)
{
    s_record.sample_size = p_value <= 8 ? 8 : 16;
}

void TQMultimediaGetRecordChannels(TQExecContext &, uint16_t &r_value)
{
    r_value = s_record.channels;
}

void TQMultimediaSetRecordChannels(TQExecContext &, uint16_t p_value)
{
    s_record.channels = p_value <= 1 ? 1 : 2;
}

void TQMultimediaGetRecordRate(TQExecContext &, double &r_value)
{
    r_value = s_record.rate;
}

void TQMultimediaSetRecordRate(TQExecContext &, double p_value)
{
    s_record.rate = TQMultimediaSnapRecordRate(p_value);
}

void TQMultimediaGetRecordFormat(TQExecContext &, TQRecordFormat &r_value)
{
    r_value.code = s_record.format;
}

void TQMultimediaSetRecordFormat(TQExecContext &, const TQRecordFormat &p_value)
{
    s_record.format = p_value.code;
}
