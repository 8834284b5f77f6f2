// Lexes outside bytes as script text (Latin-1, and UTF-16 for an even count)
// and parses every line as an expression, with a built-in function whose
// parameter lists nest and a property read by trial, so that deep or broken
// input meets the nesting bound, the error paths and the destruction of
// partial trees.
#include "fuzz/fuzz-support.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/expression.h"
#include "engine/script/function-parse.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-factories.h"
#include "engine/syntax/syntax-factories.h"

#include <vector>

namespace
{

using fuzz::Check;

class FuzzFunction : public TQExpression
{
public:
    ~FuzzFunction() override
    {
        for (uint32_t i = 0; i < m_count; i++)
            delete m_parameters[i];
    }
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override
    {
        if (the_form)
            return TQFunctionParseOptionalParameter(*this, lexer, true, m_parameters[m_count++]);
        return TQFunctionParseParameterList(*this, lexer, m_parameters, m_count);
    }

private:
    TQExpression *m_parameters[kTQFunctionParameterLimit] = {};
    uint32_t m_count = 0;
};

// A property that reads its word and 'of <factor>', as object properties do.
class FuzzProperty : public TQExpression
{
public:
    uint32_t parse(TQScriptLexer &lexer, bool) override
    {
        initPosition(lexer);
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
            return 0;
        if (lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 0) != kTQLexToken)
        {
            lexer.recordParseError(kTQParseErrorProperty);
            return 0;
        }
        return lexer.parseExpression(true, false, right);
    }
};

TQExpression *MakeProperty()
{
    return new FuzzProperty;
}

TQExpression *MakeFunction(uint16_t id)
{
    // Some ids have no class, as in the engine.
    return id % 7 == 0 ? nullptr : new FuzzFunction;
}

// Operators and chunks are the engine's; functions and properties the
// target's own.
bool InstallFactories()
{
    TQSyntaxInstallFactories();
    g_parse_factories.function = MakeFunction;
    g_parse_factories.property = MakeProperty;
    return true;
}

void ParseLines(TQStringRef text, bool commas)
{
    TQScriptLexer t_lexer;
    Check(t_lexer.initWithObject(nullptr, nullptr, text), "lexer not made");
    for (;;)
    {
        TQExpression *t_root = nullptr;
        t_lexer.parseExpression(false, commas, t_root);
        delete t_root;
        Check(TQErrorLockCount == 0, "error lock count left raised");
        Check(t_lexer.getOffset() <= t_lexer.getLength(), "lexer past its text");
        if (t_lexer.skipEol() == kTQLexEndOfScript)
            break;
    }
    t_lexer.finalize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("script_parse_fuzz", size, 1 << 16))
        return 0;
    if (TQParseErrors == nullptr)
        Check(TQErrorListCreate(TQParseErrors), "error list not made");
    static const bool s_factories = InstallFactories();
    (void)s_factories;
    bool t_commas = size != 0 && (data[0] & 1) != 0;

    TQStringRef t_native = fuzz::NativeText(data, size);
    ParseLines(t_native, t_commas);
    TQValueRelease(t_native);
    TQParseErrors->clear();

    if (size % 2 == 0)
    {
        std::vector<unichar_t> t_units(size / 2);
        for (size_t i = 0; i < t_units.size(); i++)
            t_units[i] = unichar_t(data[2 * i] | (data[2 * i + 1] << 8));
        TQStringRef t_unicode = nullptr;
        Check(TQStringCreateWithChars(t_units.data(), uindex_t(t_units.size()), t_unicode), "text not made");
        ParseLines(t_unicode, t_commas);
        TQValueRelease(t_unicode);
        TQParseErrors->clear();
    }
    return fuzz::Finish();
}
