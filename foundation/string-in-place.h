// Strings changed in place by the one caller that holds them.
#pragma once

#include "foundation/string.h"

// Whether nothing but the one reference holds the string and its characters
// are its own (not shared through a copy): made mutable, it changes in place
// without a copy of its text.
[[nodiscard]] bool TQStringIsSoleHolderOfItsText(TQStringRef string);

// The mutable string's text becomes the characters, in its own buffer when
// that has room; a failure leaves the text as it was.
[[nodiscard]] bool TQStringSetNativeChars(TQStringRef string, const char_t *chars, uindex_t count);
