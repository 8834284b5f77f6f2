// A runtime object that calls a command class's factory directly: the
// layering check must refuse an engine_runtime archive that holds it.
class TQStatement;
TQStatement *TQStatementCreate(unsigned short id);

TQStatement *TQLayersFaultFixture()
{
    return TQStatementCreate(1);
}
