// Built-in functions whose parse or evaluation is their own: the offset
// family, format, binary encoding, pattern matching, text encodings and the
// two-argument and rounding math functions.
#pragma once

#include "engine/syntax/function.h"

#include <cstdint>

// The node of an id with a class here, or null.
TQExpression *TQFunctionCreateOwn(uint16_t id);

// Up to three fixed operands, in source order.
class TQFixedFunctionBase : public TQFunction
{
public:
    ~TQFixedFunctionBase() override;

protected:
    // Records the code at the node's own position and fails.
    uint32_t failAtNode(uint16_t code);

    TQExpression *operands[3] = {};
};

// An open-ended parameter chain with a least count.
class TQChainFunctionBase : public TQFunction
{
public:
    ~TQChainFunctionBase() override;

protected:
    uint32_t parseChain(TQScriptLexer &lexer, uindex_t minimum, uint16_t parse_error);
    uindex_t countParameters() const;

    TQParameter *parameters = nullptr;
};

// ---- The offset family ----

class TQChunkOffsetFunction : public TQFixedFunctionBase
{
public:
    explicit TQChunkOffsetFunction(uint32_t chunk_type) : m_chunk_type(chunk_type) {}
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;
    uint32_t getChunkType() const { return m_chunk_type; }

private:
    uint32_t m_chunk_type;
};

#define TQ_OFFSET_CLASS(name, type)                                                                                \
    class name : public TQChunkOffsetFunction                                                                      \
    {                                                                                                              \
    public:                                                                                                        \
        name() : TQChunkOffsetFunction(type) {}                                                                    \
    };
TQ_OFFSET_CLASS(TQOffsetFunction, 68)
TQ_OFFSET_CLASS(TQLineOffsetFunction, 61)
TQ_OFFSET_CLASS(TQParagraphOffsetFunction, 62)
TQ_OFFSET_CLASS(TQSentenceOffsetFunction, 63)
TQ_OFFSET_CLASS(TQItemOffsetFunction, 64)
TQ_OFFSET_CLASS(TQWordOffsetFunction, 65)
TQ_OFFSET_CLASS(TQTruewordOffsetFunction, 66)
TQ_OFFSET_CLASS(TQTokenOffsetFunction, 67)
TQ_OFFSET_CLASS(TQCodepointOffsetFunction, 69)
TQ_OFFSET_CLASS(TQCodeunitOffsetFunction, 70)
TQ_OFFSET_CLASS(TQByteOffsetFunction, 71)
#undef TQ_OFFSET_CLASS

// ---- Chains ----

class TQFormatFunction : public TQChainFunctionBase
{
public:
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;
};

class TQBinaryEncodeFunction : public TQChainFunctionBase
{
public:
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;
};

class TQBinaryDecodeFunction : public TQChainFunctionBase
{
public:
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;
};

// matchText gives the groups' texts, matchChunk their first and last
// character positions.
class TQMatchTextFunction : public TQChainFunctionBase
{
public:
    TQMatchTextFunction() = default;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

protected:
    explicit TQMatchTextFunction(bool positions) : m_positions(positions) {}

private:
    bool m_positions = false;
};

class TQMatchChunkFunction : public TQMatchTextFunction
{
public:
    TQMatchChunkFunction() : TQMatchTextFunction(true) {}
};

// ---- Fixed operands ----

#define TQ_FIXED_CLASS(name)                                                                                       \
    class name : public TQFixedFunctionBase                                                                        \
    {                                                                                                              \
    public:                                                                                                        \
        uint32_t parse(TQScriptLexer &lexer, bool the_form) override;                                              \
        void eval(TQExecContext &ctxt, TQExecValue &r_out) override;                                               \
    };
TQ_FIXED_CLASS(TQReplaceTextFunction)
TQ_FIXED_CLASS(TQTextDecodeFunction)
TQ_FIXED_CLASS(TQTextEncodeFunction)
TQ_FIXED_CLASS(TQNormalizeTextFunction)
TQ_FIXED_CLASS(TQCodepointPropertyFunction)
TQ_FIXED_CLASS(TQUniDecodeFunction)
TQ_FIXED_CLASS(TQUniEncodeFunction)
TQ_FIXED_CLASS(TQBaseConvertFunction)
TQ_FIXED_CLASS(TQArrayEncodeFunction)
TQ_FIXED_CLASS(TQAnnuityFunction)
TQ_FIXED_CLASS(TQAtan2Function)
TQ_FIXED_CLASS(TQCompoundFunction)
TQ_FIXED_CLASS(TQRoundFunction)
TQ_FIXED_CLASS(TQStatRoundFunction)
TQ_FIXED_CLASS(TQMatrixMultiplyFunction)
TQ_FIXED_CLASS(TQVectorDotProductFunction)
#undef TQ_FIXED_CLASS

// Exactly two parameters: the data and the digest's name.
class TQMessageDigestFunction : public TQFixedFunctionBase
{
public:
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;
};
