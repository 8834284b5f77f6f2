// The Linux font table: Pango over its Cairo font map and FreeType, loaded
// at run time; a table of no fonts when those cannot be set up.
#pragma once

class TQFontTable;

// A new table, initialised: Pango's, or the table of no fonts.
TQFontTable *TQLinuxFontTableCreate();
// The table of no fonts.
TQFontTable *TQNullFontTableCreate();
