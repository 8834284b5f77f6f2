// The vocabulary of the script language: the keyword tables every parser
// looks words up in, and the built-in constants.
#pragma once

#include "engine/script/function-ids.h"
#include "engine/script/property-ids.h"
#include "engine/script/statement-ids.h"
#include "foundation/value.h"

#include <cstdint>

// What kind of word a keyword entry is; 1, 2 and 11 occur in no table.
enum TQTokenType : uint32_t
{
    kTQTokenWord = 0,  // a plain option word: the id carries the meaning
    kTQTokenHandler = 3,
    kTQTokenCommand = 4,  // the id is the statement id
    kTQTokenCase = 5,
    kTQTokenCatch = 6,
    kTQTokenDefault = 7,
    kTQTokenThen = 8,
    kTQTokenElse = 9,
    kTQTokenEnd = 10,
    kTQTokenThe = 12,
    kTQTokenChunk = 13,
    kTQTokenFinally = 14,
    kTQTokenFunction = 15,  // the id is the built-in function id
    kTQTokenTool = 16,
    kTQTokenUnary = 17,   // the id is the operator id
    kTQTokenBinary = 18,  // the id is the operator id
    kTQTokenSign = 19,    // "+" and "-": binary or unary by position
    kTQTokenLeftParen = 20,
    kTQTokenRightParen = 21,
    kTQTokenProperty = 22,  // the id is the property id
    kTQTokenPreposition = 23,
    kTQTokenOf = 24,
    kTQTokenIn = 25,
    kTQTokenTo = 26,
    kTQTokenFrom = 27,
    kTQTokenPlural = 28,  // the id is the singular's
    kTQTokenDeclaration = 29,
    kTQTokenVisualEffect = 30,
    kTQTokenPutModifier = 31,
};

struct TQKeywordEntry
{
    // Lower case native text, except "cursorMovement"; matching is caseless.
    const char *name;
    TQTokenType token_type;
    uint16_t id;
};

// The tables by index; each is sorted by the lower-cased native spelling.
enum TQKeywordTable : uint32_t
{
    kTQTableAccept = 0,
    kTQTableAppleEvent = 1,
    kTQTableAnswer = 2,
    kTQTableCommands = 3,
    kTQTableConvert = 4,
    kTQTableEncrypt = 5,
    kTQTableExit = 6,
    kTQTableExport = 7,
    kTQTableFactor = 8,
    kTQTableFind = 9,
    kTQTableFlip = 10,
    kTQTableGo = 11,
    kTQTableHandlers = 12,
    kTQTableInsert = 13,
    kTQTableLock = 14,
    kTQTableMark = 15,
    kTQTableOpen = 16,
    kTQTableWait = 17,
    kTQTableStream = 18,
    kTQTablePlay = 19,
    kTQTableRecord = 20,
    kTQTableRepeat = 21,
    kTQTableReset = 22,
    kTQTableShow = 23,
    kTQTableSort = 24,
    kTQTableCertificate = 25,
    kTQTableStart = 26,
    kTQTableOptions = 27,
    kTQTableThere = 28,
    kTQTableTools = 29,
    kTQTableUnits = 30,
    kTQTableTypes = 31,
    kTQTableVisual = 32,
    kTQTablePut = 33,
};

constexpr uint32_t kTQKeywordTableCount = 34;
extern const TQKeywordEntry *const kTQKeywordTables[kTQKeywordTableCount];
extern const uint16_t kTQKeywordTableCounts[kTQKeywordTableCount];

// Chunk and object ids of the factor table (token types 13 and 28).
enum TQChunkId : uint16_t
{
    kTQChunkRecent = 9,
    kTQChunkThis = 10,
    kTQChunkFirst = 11,
    kTQChunkSecond = 12,
    kTQChunkTenth = 20,
    kTQChunkLast = 21,
    kTQChunkNext = 22,
    kTQChunkPrevious = 23,
    kTQChunkMiddle = 24,
    kTQChunkAny = 25,
    kTQChunkUrl = 30,
    kTQChunkUrlHeader = 31,
    kTQChunkAlias = 32,
    kTQChunkDocument = 33,
    kTQChunkStack = 41,
    kTQChunkAudioClip = 43,
    kTQChunkVideoClip = 44,
    kTQChunkBackground = 45,
    kTQChunkCard = 46,
    kTQChunkMarked = 47,
    kTQChunkGroup = 48,
    kTQChunkControl = 49,
    kTQChunkButton = 50,
    kTQChunkMenu = 51,
    kTQChunkScrollbar = 52,
    kTQChunkPlayer = 53,
    kTQChunkImage = 54,
    kTQChunkGraphic = 55,
    kTQChunkEps = 56,
    kTQChunkMagnifier = 57,
    kTQChunkColorPalette = 58,
    kTQChunkWidget = 59,
    kTQChunkField = 60,
    kTQChunkLine = 61,
    kTQChunkParagraph = 62,
    kTQChunkSentence = 63,
    kTQChunkItem = 64,
    kTQChunkWord = 65,
    kTQChunkTrueWord = 66,
    kTQChunkToken = 67,
    kTQChunkChar = 68,
    kTQChunkCodepoint = 69,
    kTQChunkCodeunit = 70,
    kTQChunkByte = 71,
    kTQChunkElement = 72,
};

// Operator ids, as the factor table's operator entries carry them.
enum TQOperatorId : uint16_t
{
    kTQOperatorGroup = 1,  // "("
    kTQOperatorNot = 2,
    kTQOperatorBitNot = 3,
    kTQOperatorPower = 4,
    kTQOperatorThere = 5,
    kTQOperatorMultiply = 6,
    kTQOperatorDivide = 7,
    kTQOperatorDiv = 8,
    kTQOperatorMod = 9,
    kTQOperatorPlus = 10,
    kTQOperatorMinus = 11,
    kTQOperatorConcat = 12,
    kTQOperatorConcatSpace = 13,
    kTQOperatorLess = 14,
    kTQOperatorLessOrEqual = 15,
    kTQOperatorGreaterOrEqual = 16,
    kTQOperatorGreater = 17,
    kTQOperatorContains = 18,
    kTQOperatorNotEqual = 19,
    kTQOperatorEqual = 20,
    kTQOperatorIs = 21,
    kTQOperatorBitAnd = 22,
    kTQOperatorBitXor = 23,
    kTQOperatorBitOr = 24,
    kTQOperatorAnd = 25,
    kTQOperatorOr = 26,
    kTQOperatorWrap = 27,
    kTQOperatorBegins = 28,
    kTQOperatorEnds = 29,
    // The comma inside parentheses is a symbol, no word of the table: its
    // id stays clear of every id the table may grow.
    kTQOperatorComma = 0xFF,
};

// After "the", the chunk word "url" names kTQPropertyTheUrl, which has no
// spelling of its own: the name "url" for that property; false for any
// other id.
bool TQTheFormPropertyName(uint16_t property_id, TQNameRef &r_name);

// Kinds of built-in constant.
enum TQBuiltinConstantKind : uint32_t
{
    kTQConstantReal = 0,
    kTQConstantInteger = 1,
    kTQConstantText = 2,
    kTQConstantNul = 3,  // one character, U+0000
    kTQConstantEmpty = 4,
    kTQConstantTrue = 5,
    kTQConstantFalse = 6,
    kTQConstantInfinity = 7,
};

struct TQBuiltinConstant
{
    const char *name;
    uint32_t kind;
    union
    {
        double real;
        int32_t integer;
        const char *text;
    } value;
};

constexpr uint32_t kTQBuiltinConstantCount = 49;
// Sorted by name and searched like the keyword tables.
extern const TQBuiltinConstant kTQBuiltinConstants[kTQBuiltinConstantCount];

// The order of the keyword search: the sign of (entry - token) over the first
// length bytes of the token's native text, caselessly. An entry that goes on
// past the token sorts after it for a next byte 1-127 and before it for
// 128-255.
int32_t TQKeywordCompare(const char *entry, const char_t *token, uindex_t length);
// The index of the word among count entries, or -1.
int32_t TQKeywordSearch(const TQKeywordEntry *table, uint32_t count, const char_t *token, uindex_t length);
int32_t TQBuiltinConstantSearch(const char_t *token, uindex_t length);
