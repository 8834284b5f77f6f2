// Reads outside text as a script with the lexer: every token lies inside the
// text and names its own characters, reading always moves forward, undoing a
// read and reading again gives the same token, a copy reads as the original
// does, and a failed read records its parse error.
//
// The first byte selects: bit 0 reads the rest as UTF-16 (else UTF-8), bit 1
// skips line ends while reading, bit 2 undoes and repeats every read, bit 3
// reads a copy beside the original, bit 4 keeps backslash escapes in quoted
// literals (the copy takes the mode with it).
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/lexer.h"
#include "engine/script/variable.h"
#include "fuzz/fuzz-support.h"

namespace
{

using fuzz::Check;

bool Start()
{
    return TQErrorListCreate(TQParseErrors);
}

TQLexResult Read(TQScriptLexer &lexer, bool skip_eols, TQSymbolType &r_type)
{
    return skip_eols ? lexer.nextSkippingEols(r_type) : lexer.next(r_type);
}

void CheckToken(TQScriptLexer &lexer, TQStringRef text)
{
    uindex_t t_length = TQStringGetLength(text);
    Check(lexer.getLength() == t_length, "lexer holds another length");
    uindex_t t_offset = lexer.getTokenOffset();
    uindex_t t_count = lexer.getTokenLength();
    Check(t_offset <= t_length && t_count <= t_length - t_offset, "token outside the text");
    Check(lexer.getTokenStartOffset() <= lexer.getOffset() && lexer.getOffset() <= t_length,
          "position outside the text");
    TQStringRef t_token = lexer.getTokenString();
    Check(t_token != nullptr && TQStringGetLength(t_token) == t_count, "token string has another length");
    for (uindex_t i = 0; i < t_count; i++)
        Check(TQStringGetCharAtIndex(t_token, i) == TQStringGetCharAtIndex(text, t_offset + i),
              "token string is not the token's text");
    Check(lexer.getTokenName() != nullptr, "token has no name");
}

void Lex(TQStringRef text, uint8_t selector)
{
    bool t_skip_eols = (selector & 2) != 0;
    bool t_repeat = (selector & 4) != 0;
    bool t_copy = (selector & 8) != 0;

    TQScriptLexer t_lexer;
    Check(t_lexer.initWithString(text), "lexer not made");
    t_lexer.setKeepEscapes((selector & 16) != 0);
    TQScriptLexer t_shadow;
    if (t_copy)
        t_shadow.copy(t_lexer);

    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_last = 0;
    for (uindex_t t_steps = 0;; t_steps++)
    {
        Check(t_steps <= t_length + 2, "the lexer does not come to an end");
        uindex_t t_errors = TQParseErrors->getCount();
        TQSymbolType t_type = kTQSymbolOther;
        TQLexResult t_result = Read(t_lexer, t_skip_eols, t_type);
        if (t_copy)
        {
            TQSymbolType t_shadow_type = kTQSymbolOther;
            TQLexResult t_shadow_result = Read(t_shadow, t_skip_eols, t_shadow_type);
            Check(t_shadow_result == t_result && (t_result != kTQLexToken || t_shadow_type == t_type) &&
                      t_shadow.getOffset() == t_lexer.getOffset(),
                  "a copy reads differently");
        }
        if (t_result == kTQLexBad)
        {
            Check(TQParseErrors->getCount() > t_errors, "a failed read recorded no error");
            break;
        }
        if (t_result == kTQLexEndOfScript)
            break;
        if (t_result == kTQLexEndOfLine)
        {
            Check(!t_skip_eols, "a line end came back while skipping them");
            TQLexResult t_skip = t_lexer.skipEol();
            if (t_copy)
                Check(t_shadow.skipEol() == t_skip, "a copy skips a line end differently");
            if (t_skip == kTQLexEndOfScript)
                break;
        }
        else
        {
            Check(t_result == kTQLexToken, "unknown read result");
            CheckToken(t_lexer, text);
            if (t_repeat)
            {
                uindex_t t_offset = t_lexer.getTokenOffset();
                uindex_t t_count = t_lexer.getTokenLength();
                t_lexer.backup();
                TQSymbolType t_again = kTQSymbolOther;
                Check(Read(t_lexer, t_skip_eols, t_again) == kTQLexToken && t_again == t_type &&
                          t_lexer.getTokenOffset() == t_offset && t_lexer.getTokenLength() == t_count,
                      "reading again after undoing gave another token");

                // A speculative read ahead, then the saved state taken back.
                TQScriptLexer t_saved;
                t_saved.copy(t_lexer);
                uindex_t t_position = t_lexer.getOffset();
                TQSymbolType t_ahead;
                Read(t_lexer, t_skip_eols, t_ahead);
                t_lexer.assign(t_saved);
                t_saved.finalize();
                Check(t_lexer.getOffset() == t_position && t_lexer.getTokenOffset() == t_offset &&
                          t_lexer.getTokenLength() == t_count,
                      "taking a saved state back gave another position");
            }
        }
        Check(t_lexer.getOffset() > t_last || t_lexer.getOffset() == t_length, "reading did not move forward");
        t_last = t_lexer.getOffset();
    }
    if (t_copy)
        t_shadow.finalize();
    t_lexer.finalize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("script_lexer_fuzz", size, 4096) || size < 1)
        return 0;
    static const bool s_ready = Start();
    Check(s_ready, "error list not made");

    uint8_t t_selector = data[0];
    TQStringRef t_text = nullptr;
    Check(TQStringCreateWithBytes(data + 1, uindex_t(size - 1),
                                  (t_selector & 1) != 0 ? kTQStringEncodingUTF16LE : kTQStringEncodingUTF8, false,
                                  t_text),
          "text not made");
    Lex(t_text, t_selector);

    // A single token is what a lexer reads whole.
    if (TQScriptStringIsSingleToken(t_text))
    {
        TQScriptLexer t_lexer;
        Check(t_lexer.initWithString(t_text), "lexer not made");
        TQSymbolType t_type;
        Check(t_lexer.nextSkippingEols(t_type) == kTQLexToken && t_lexer.getTokenOffset() == 0 &&
                  t_lexer.getTokenLength() == TQStringGetLength(t_text),
              "a single token was not read whole");
        t_lexer.finalize();
    }
    TQParseErrors->clear();
    TQValueRelease(t_text);
    return fuzz::Finish();
}
