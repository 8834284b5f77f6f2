// The "visual [effect]" statement: it only describes an effect and queues it
// for the next card change, show or screen unlock. Commands with a "with
// visual" clause make one and let it parse the clause. An effect given as an
// expression is parsed again from its text at each run, so a variable
// holding "dissolve slowly" works as the same words written in the script.
#pragma once

#include "engine/script/statement.h"
#include "foundation/value.h"

#include <cstdint>

// Ids of the effect word table.
constexpr uint32_t kTQVisualDirectionNone = 0;
constexpr uint32_t kTQVisualSpeedVery = 29;
constexpr uint32_t kTQVisualSpeedVerySlow = 30;
constexpr uint32_t kTQVisualSpeedNormal = 32;
constexpr uint32_t kTQVisualSpeedFast = 33;
constexpr uint32_t kTQVisualSpeedVeryFast = 34;
constexpr uint32_t kTQVisualDestinationCard = 38;

class TQVisualEffectStatement : public TQStatement
{
public:
    ~TQVisualEffectStatement() override;

    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

    struct Parameter
    {
        Parameter *next;
        TQStringRef name;
        bool is_id;
        TQExpression *value;
    };

    TQExpression *effect_expression = nullptr;
    TQExpression *sound_expression = nullptr;
    // Most recent first.
    Parameter *parameters = nullptr;
    uint32_t effect_id = 0;
    uint32_t direction = kTQVisualDirectionNone;
    uint32_t speed = kTQVisualSpeedNormal;
    uint32_t destination = kTQVisualDestinationCard;

private:
    uint32_t parseWith(TQScriptLexer &lexer);
    bool addParameter(TQScriptLexer &lexer);

    // Whether the text named a speed or destination, so that a run-time
    // text that names none leaves the statement's own.
    bool m_speed_named = false;
    bool m_destination_named = false;
};
