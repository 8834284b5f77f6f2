// The Linux font table: Pango over its Cairo font map and FreeType, through
// the graphics library's binding of Pango; a table of no fonts when those
// cannot be set up.
#pragma once

class TQFontTable;

// A new table, initialised: Pango's, or the table of no fonts.
TQFontTable *TQLinuxFontTableCreate();
// The table of no fonts.
TQFontTable *TQNullFontTableCreate();
