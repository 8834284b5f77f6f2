// Secure mode: eleven restriction bits in g_secure_mode_mask (globals.h), each
// forbidding one family of operations while set. Guarded operations ask the
// Can functions (answer only) or the Check functions (record the refusal as
// an execution error) before they act.
#pragma once

#include <cstdint>

constexpr uint32_t kTQSecurityDisk = 1u << 0;
constexpr uint32_t kTQSecurityNetwork = 1u << 1;
constexpr uint32_t kTQSecurityProcess = 1u << 2;
constexpr uint32_t kTQSecurityRegistryRead = 1u << 3;
constexpr uint32_t kTQSecurityRegistryWrite = 1u << 4;
constexpr uint32_t kTQSecurityPrinting = 1u << 5;
constexpr uint32_t kTQSecurityPrivacy = 1u << 6;
constexpr uint32_t kTQSecurityAppleScript = 1u << 7;
constexpr uint32_t kTQSecurityDoAlternate = 1u << 8;
constexpr uint32_t kTQSecurityExternal = 1u << 9;
constexpr uint32_t kTQSecurityExtension = 1u << 10;
constexpr uint32_t kTQSecurityCategoryCount = 11;

// The members of "Engine.SecurityCategories", bit 0 first.
extern const char *const kTQSecurityCategoryNames[kTQSecurityCategoryCount];

// ---- Answers only ----

[[nodiscard]] bool TQSecurityCanAccessDisk();
[[nodiscard]] bool TQSecurityCanAccessNetwork();
[[nodiscard]] bool TQSecurityCanPrint();
[[nodiscard]] bool TQSecurityCanUseAppleScript();
[[nodiscard]] bool TQSecurityCanDoAlternate();
// Callers refuse silently.
[[nodiscard]] bool TQSecurityCanUseExternals();
// The module loader words the refusal itself.
[[nodiscard]] bool TQSecurityCanLoadExtensions();

// ---- Record the refusal at line and column in TQExecErrors ----

[[nodiscard]] bool TQSecurityCheckDisk(uint16_t line, uint16_t column);
[[nodiscard]] bool TQSecurityCheckNetwork(uint16_t line, uint16_t column);
[[nodiscard]] bool TQSecurityCheckProcess(uint16_t line, uint16_t column);
[[nodiscard]] bool TQSecurityCheckPrinting(uint16_t line, uint16_t column);
[[nodiscard]] bool TQSecurityCheckPrivacy(uint16_t line, uint16_t column);
[[nodiscard]] bool TQSecurityCheckAppleScript(uint16_t line, uint16_t column);
[[nodiscard]] bool TQSecurityCheckDoAlternate(uint16_t line, uint16_t column);
// For the registry functions, which share one code for both bits.
[[nodiscard]] bool TQSecurityCheckRegistryRead(uint16_t line, uint16_t column);
[[nodiscard]] bool TQSecurityCheckRegistryWrite(uint16_t line, uint16_t column);

// ---- The script properties ----

// "securemode": true exactly when every restriction is set.
[[nodiscard]] bool TQSecurityGetSecureMode();
// Setting "securemode" (any value) forbids everything.
void TQSecuritySetSecureMode();
// "securitycategories": every bit.
uint32_t TQSecurityGetCategories();
// "securitypermissions": the complement of the mask.
uint32_t TQSecurityGetPermissions();
// Adds the restriction of every bit the value leaves clear; never lifts one.
void TQSecuritySetPermissions(uint32_t permissions);
