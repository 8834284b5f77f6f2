// Global property accessors of layers the engine does not hold yet: each
// fails, reading with 456 and setting with 448, so a script never sees a
// value that nothing keeps.

#include "engine/exec/global-property-accessors.h"

#include "engine/script/exec-context.h"

namespace
{

void NotReadable(TQExecContext &ctxt)
{
    ctxt.throwError(kTQExecErrorGlobalNotReadable);
}

void NotSettable(TQExecContext &ctxt)
{
    ctxt.throwError(kTQExecErrorGlobalNotSettable);
}

bool NoParse(TQExecContext &ctxt, TQStringRef, void *)
{
    NotSettable(ctxt);
    return false;
}

bool NoFormat(TQExecContext &ctxt, const void *, TQStringRef &)
{
    NotReadable(ctxt);
    return false;
}

void NoFree(TQExecContext &, void *)
{
}

}  // namespace

const TQCustomPropertyType kTQMultimediaRecordFormatType = {"Multimedia.RecordFormat", sizeof(TQRecordFormat), NoParse,
                                                            NoFormat, NoFree};

void TQEngineGetLoadedExtensions(TQExecContext &ctxt, TQProperListRef &)
{
    NotReadable(ctxt);
}

void TQInterfaceGetSystemAppearance(TQExecContext &ctxt, int32_t &)
{
    NotReadable(ctxt);
}

void TQMultimediaGetRecordSampleSize(TQExecContext &ctxt, uint16_t &)
{
    NotReadable(ctxt);
}

void TQMultimediaSetRecordSampleSize(TQExecContext &ctxt, uint16_t)
{
    NotSettable(ctxt);
}

void TQMultimediaGetRecordRate(TQExecContext &ctxt, double &)
{
    NotReadable(ctxt);
}

void TQMultimediaSetRecordRate(TQExecContext &ctxt, double)
{
    NotSettable(ctxt);
}

void TQMultimediaGetRecordChannels(TQExecContext &ctxt, uint16_t &)
{
    NotReadable(ctxt);
}

void TQMultimediaSetRecordChannels(TQExecContext &ctxt, uint16_t)
{
    NotSettable(ctxt);
}

void TQMultimediaGetRecordFormat(TQExecContext &ctxt, TQRecordFormat &)
{
    NotReadable(ctxt);
}

void TQMultimediaSetRecordFormat(TQExecContext &ctxt, const TQRecordFormat &)
{
    NotSettable(ctxt);
}

void TQMultimediaGetRecordCompression(TQExecContext &ctxt, TQStringRef &)
{
    NotReadable(ctxt);
}

void TQMultimediaSetRecordCompression(TQExecContext &ctxt, TQStringRef)
{
    NotSettable(ctxt);
}

void TQMultimediaGetRecordInput(TQExecContext &ctxt, TQStringRef &)
{
    NotReadable(ctxt);
}

void TQMultimediaSetRecordInput(TQExecContext &ctxt, TQStringRef)
{
    NotSettable(ctxt);
}

void TQMultimediaGetPlayDestination(TQExecContext &ctxt, int32_t &)
{
    NotReadable(ctxt);
}

void TQMultimediaSetPlayDestination(TQExecContext &ctxt, int32_t)
{
    NotSettable(ctxt);
}

void TQMultimediaGetPlayLoudness(TQExecContext &ctxt, uint16_t &)
{
    NotReadable(ctxt);
}

void TQMultimediaSetPlayLoudness(TQExecContext &ctxt, uint16_t)
{
    NotSettable(ctxt);
}

void TQMultimediaGetQTIdleRate(TQExecContext &ctxt, uint16_t &)
{
    NotReadable(ctxt);
}

void TQMultimediaSetQTIdleRate(TQExecContext &ctxt, uint16_t)
{
    NotSettable(ctxt);
}

void TQMultimediaGetDontUseQT(TQExecContext &ctxt, bool &)
{
    NotReadable(ctxt);
}

void TQMultimediaSetDontUseQT(TQExecContext &ctxt, bool)
{
    NotSettable(ctxt);
}

void TQMultimediaGetDontUseQTEffects(TQExecContext &ctxt, bool &)
{
    NotReadable(ctxt);
}

void TQMultimediaSetDontUseQTEffects(TQExecContext &ctxt, bool)
{
    NotSettable(ctxt);
}
