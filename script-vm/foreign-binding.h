// The binding string of a foreign handler, taken apart. The parts are views
// into the text that was parsed and live as long as it does.
#pragma once

#include <cstdint>
#include <string_view>

enum TQScriptForeignLanguage : uint32_t
{
    kTQScriptForeignLanguageUnknown = 0,
    kTQScriptForeignLanguageC = 1,
    kTQScriptForeignLanguageBuiltin = 2,
    kTQScriptForeignLanguageObjC = 3,
    kTQScriptForeignLanguageJava = 4,
};

// Java call kinds: how the method or field is reached.
enum TQScriptJavaCallKind : uint32_t
{
    kTQScriptJavaCallInstance = 0,
    kTQScriptJavaCallStatic = 1,
    kTQScriptJavaCallNonVirtual = 2,
    kTQScriptJavaCallConstructor = 3,
    kTQScriptJavaCallInterface = 4,
    kTQScriptJavaCallGetField = 5,
    kTQScriptJavaCallSetField = 6,
    kTQScriptJavaCallGetStaticField = 7,
    kTQScriptJavaCallSetStaticField = 8,
};

struct TQScriptForeignBinding
{
    uint32_t language = kTQScriptForeignLanguageUnknown;
    uint32_t thread_affinity = 0;  // 1: "ui"
    std::string_view library;
    std::string_view function;  // C function, Objective-C or Java method name
    std::string_view convention;
    std::string_view class_name;  // Objective-C and Java
    bool class_method = false;  // Objective-C "+"
    std::string_view argument_signature;  // Java "(...)"
    std::string_view return_signature;
    uint32_t call_kind = kTQScriptJavaCallInstance;
};

// Parses the text (UTF-8); a malformed binding throws its generic error.
[[nodiscard]] bool TQScriptParseForeignBinding(std::string_view text, TQScriptForeignBinding &r_binding);
