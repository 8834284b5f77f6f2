// Built-in function classes that name, test or list objects, the selection,
// the scripts in the message path and the files of a folder.
#pragma once

#include "engine/syntax/function.h"

class TQChunk;

// A function of one object chunk: "f of <chunk>" or "f(<chunk>)"; with an
// optional object also "the f" and "f()".
class TQObjectFunction : public TQFunction
{
public:
    ~TQObjectFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;

protected:
    explicit TQObjectFunction(bool required) : m_required(required) {}
    TQChunk *m_object = nullptr;

private:
    bool m_required;
};

class TQExistsFunction : public TQObjectFunction
{
public:
    TQExistsFunction() : TQObjectFunction(true) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;
};

class TQOwnerFunction : public TQObjectFunction
{
public:
    TQOwnerFunction() : TQObjectFunction(true) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;
};

class TQTextHeightSumFunction : public TQObjectFunction
{
public:
    TQTextHeightSumFunction() : TQObjectFunction(true) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;
};

// The selected chunk, line, loc and text share parse and evaluation; the
// id picks the operations.
class TQSelectedFunction : public TQObjectFunction
{
public:
    explicit TQSelectedFunction(uint16_t id) : TQObjectFunction(false), m_id(id) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    uint16_t m_id;
};

// "files" and "folders": an optional folder and an optional listing kind.
class TQFilesFunction : public TQFunction
{
public:
    explicit TQFilesFunction(bool files) : m_files(files) {}
    ~TQFilesFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_folder = nullptr;
    TQExpression *m_kind = nullptr;
    bool m_files;
};

// The no-parameter string functions of this family (back and front
// scripts, screen rects); the id picks the operation.
class TQPlainStringFunction : public TQFunction
{
public:
    explicit TQPlainStringFunction(uint16_t id) : m_id(id) {}
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    uint16_t m_id;
};

// "the topStack" or topStack(n).
class TQTopStackFunction : public TQFunction
{
public:
    ~TQTopStackFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_index = nullptr;
};

// "the mouse" or mouse(button).
class TQMouseFunction : public TQFunction
{
public:
    ~TQMouseFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_button = nullptr;
};

// "value(text)", "value(text, object)" and "the value of factor": the text
// evaluated as an expression, in the object's context when one is given.
class TQValueFunction : public TQFunction
{
public:
    ~TQValueFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_text = nullptr;
    TQChunk *m_object = nullptr;
};

// The resource functions: a fixed range of text operands, each evaluated
// (the same code for all) before the operation is asked; the id picks it.
class TQResourceFunction : public TQFunction
{
public:
    explicit TQResourceFunction(uint16_t id) : m_id(id) {}
    ~TQResourceFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    uint16_t m_id;
    TQExpression *m_operands[6] = {};
    uint32_t m_count = 0;
};

// "keys(array)", "the keys of factor" and the keys of the clipboard and
// drag arrays ("the keys of the dragData").
class TQKeysFunction : public TQFunction
{
public:
    ~TQKeysFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_array = nullptr;
    uint32_t m_property = 0;  // 1-6 for the property words, 0 for an array
};

// within(object, point).
class TQWithinFunction : public TQFunction
{
public:
    ~TQWithinFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQChunk *m_object = nullptr;
    TQExpression *m_point = nullptr;
};

// intersect(object, object[, threshold]).
class TQIntersectFunction : public TQFunction
{
public:
    ~TQIntersectFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQChunk *m_first = nullptr;
    TQChunk *m_second = nullptr;
    TQExpression *m_threshold = nullptr;
};

// The system's text functions with one to three operands (mciSendString,
// hostNameToAddress, httpProxyForUrl); the id picks form and operation.
class TQSystemTextFunction : public TQFunction
{
public:
    explicit TQSystemTextFunction(uint16_t id) : m_id(id) {}
    ~TQSystemTextFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    uint16_t m_id;
    TQExpression *m_operands[3] = {};
};

// controlAtLoc(point) and controlAtScreenLoc(point).
class TQControlAtLocFunction : public TQFunction
{
public:
    explicit TQControlAtLocFunction(bool screen) : m_screen(screen) {}
    ~TQControlAtLocFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_point = nullptr;
    bool m_screen;
};

// "the fontNames" or fontNames(type).
class TQFontNamesFunction : public TQFunction
{
public:
    ~TQFontNamesFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_type = nullptr;
};

// fontStyles(font, size).
class TQFontStylesFunction : public TQFunction
{
public:
    ~TQFontStylesFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_font = nullptr;
    TQExpression *m_size = nullptr;
};

// setRegistry(key, value[, type]).
class TQSetRegistryFunction : public TQFunction
{
public:
    ~TQSetRegistryFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_operands[3] = {};
};

// measureText(text, object[, mode]); measureUnicodeText takes its text as
// UTF-16.
class TQMeasureTextFunction : public TQFunction
{
public:
    explicit TQMeasureTextFunction(bool unicode) : m_unicode(unicode) {}
    ~TQMeasureTextFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_text = nullptr;
    TQChunk *m_object = nullptr;
    TQExpression *m_mode = nullptr;
    bool m_unicode;
};

// "the selectedButton of [background|card] family n [of object]".
class TQSelectedButtonFunction : public TQFunction
{
public:
    ~TQSelectedButtonFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_family = nullptr;
    TQChunk *m_object = nullptr;
    bool m_background = false;
};

// queryRegistry(key[, typeVariable]).
class TQQueryRegistryFunction : public TQFunction
{
public:
    ~TQQueryRegistryFunction() override;
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_out) override;

private:
    TQExpression *m_key = nullptr;
    TQExpression *m_type = nullptr;
};

// The classes of this family by function id; null for other ids.
TQExpression *TQObjectFunctionCreate(uint16_t id);
