// The syntax floor's node classes handed to the language core's parser: the
// whole factory table (engine/script/parse-factories.h).
#pragma once

// Fills every entry of g_parse_factories. Engine open installs it; a program
// that parses without opening the engine (a test, a fuzzer) installs it
// itself, once.
void TQSyntaxInstallFactories();
// Empties the table: at engine close no word finds its class any more.
void TQSyntaxRemoveFactories();
