// The field's whole-field rows against the list of names, value forms,
// read-only rows and effective twins they must have.
#include "engine/objects/field/field.h"
#include "engine/objects/object/property-table.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <strings.h>

namespace
{

// Compares the field's own property table, row by row, with a list of expected rows, then drives
// single rows through their setters while the field is marked as importing. A row's name is looked
// up in the script keyword tables for its id, and the id together with the effective flag leads to
// the entry in the field's table. Each expected row pairs a script name with its value form and
// access, and effective twins are rows of their own.
struct Row
{
    const char *name;
    uint32_t code;
    bool read_only;
    bool effective;
};

// The included rows fill the members by position, so a change to the order of Row's members has to
// be made there too.
const Row kRows[] = {
#include "tests/engine/objects/field/field-object-property-rows.inc"
};

// Searches all keyword tables for a property of this name, ignoring case. The token type is
// checked as well, because a word may also stand for something that is not a property. Returns -1
// when there is none.
int32_t PropertyId(const char *name)
{
    for (uint32_t t_table = 0; t_table < kTQKeywordTableCount; t_table++)
        for (uint16_t i = 0; i < kTQKeywordTableCounts[t_table]; i++)
        {
            const TQKeywordEntry &t_entry = kTQKeywordTables[t_table][i];
            if (t_entry.token_type == kTQTokenProperty && strcasecmp(t_entry.name, name) == 0)
                return t_entry.id;
        }
    return -1;
}

// Looks only at this table's own entries and passes over keyed rows and rows for ranges, so a
// match can be neither inherited nor meant for a chunk.
const TQPropertyInfo *OwnEntry(const TQPropertyTable *table, uint32_t id, bool effective)
{
    for (uint32_t i = 0; i < table->count; i++)
    {
        const TQPropertyInfo &t_entry = table->entries[i];
        if (t_entry.property_id == id && (t_entry.effective != 0) == effective && t_entry.is_array == 0 &&
            t_entry.chunk == 0)
            return &t_entry;
    }
    return nullptr;
}

TEST(FieldPropertyTable, EveryWholeFieldRowHasItsFormAndAccess)
{
    TQField t_field;
    const TQPropertyTable *t_table = t_field.getPropertyTable();
    // The loop below only proves that every listed row exists. Equal counts also catch a row in
    // the table that nobody listed.
    EXPECT_EQ(t_table->count, sizeof(kRows) / sizeof(kRows[0]));
    for (const Row &t_row : kRows)
    {
        SCOPED_TRACE(std::string(t_row.name) + (t_row.effective ? " (effective)" : ""));
        int32_t t_id = PropertyId(t_row.name);
        // Stopping here matters: -1 cast to an unsigned id would be looked up as if it were a real
        // one.
        ASSERT_GE(t_id, 0);
        const TQPropertyInfo *t_entry = OwnEntry(t_table, uint32_t(t_id), t_row.effective);
        ASSERT_NE(t_entry, nullptr);
        EXPECT_EQ(t_entry->type, t_row.code);
        EXPECT_NE(t_entry->getter.none, nullptr);
        EXPECT_EQ(t_entry->setter.none == nullptr, t_row.read_only);
        // The twin has the opposite effective flag, so a plain row looks for its effective one and
        // the other way round. Both rows of a pair have to carry has_effective.
        bool t_has_twin = OwnEntry(t_table, uint32_t(t_id), !t_row.effective) != nullptr;
        EXPECT_EQ(t_entry->has_effective != 0, t_has_twin);
        // The machinery finds this row, not a parent's.
        EXPECT_EQ(TQPropertyTableFind(t_table, uint32_t(t_id), t_row.effective, false), t_entry);
    }
}

// While a text setter builds its ring the field is importing: an htmlText
// set meanwhile changes nothing and is no error; the other setters run and
// leave the outer import's mark in place.
TEST(FieldPropertyTable, HtmlTextIsRefusedWhileTheFieldImports)
{
    TQField t_field;
    TQStringRef t_keep = nullptr, t_html = nullptr, t_rtf = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("keep", t_keep));
    ASSERT_TRUE(TQStringCreateWithCString("<p>new</p>", t_html));
    ASSERT_TRUE(TQStringCreateWithCString("{\\rtf1 rtf}", t_rtf));
    ASSERT_TRUE(t_field.setPlainText(0, t_keep));
    const TQPropertyTable *t_table = t_field.getPropertyTable();
    const TQPropertyInfo *t_html_row = OwnEntry(t_table, uint32_t(PropertyId("htmlText")), false);
    const TQPropertyInfo *t_rtf_row = OwnEntry(t_table, uint32_t(PropertyId("rtfText")), false);
    ASSERT_NE(t_html_row, nullptr);
    ASSERT_NE(t_rtf_row, nullptr);
    TQPropertyTarget t_target = {&t_field, 0, nullptr};
    // Returns the field's current text as a std::string. The converted characters are freed and
    // the string reference is released on each call, so the lambda can be used freely.
    auto t_text = [&t_field] {
        TQStringRef t_now = nullptr;
        EXPECT_TRUE(t_field.copyText(0, t_now));
        char *t_chars = nullptr;
        EXPECT_TRUE(TQStringConvertToCString(t_now, t_chars));
        std::string t_result = t_chars;
        free(t_chars);
        TQValueRelease(t_now);
        return t_result;
    };

    // Sets by hand the state that a text setter sets while it builds its paragraphs.
    t_field.setState(true, kTQFieldStateImporting);
    TQExecContext t_ctxt;
    t_html_row->setter.plain(t_ctxt, t_target, &t_html);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
    EXPECT_EQ(t_text(), "keep");
    t_rtf_row->setter.plain(t_ctxt, t_target, &t_rtf);
    EXPECT_EQ(t_text(), "rtf");
    // The RTF setter marks its own import too, but on leaving it must restore the mark it found
    // rather than clear it.
    EXPECT_NE(t_field.getState() & kTQFieldStateImporting, 0u);

    // The range form keeps the outer import's mark too.
    const TQPropertyInfo *t_range_rtf =
        TQPropertyTableFindChunkProperty(t_table, uint32_t(PropertyId("rtfText")), false, false, false);
    ASSERT_NE(t_range_rtf, nullptr);
    // The target is the range from 0 to 1, so only the "r" of "rtf" is replaced by "rtf", which
    // leaves "rtftf".
    TQPropertyTarget t_range = {&t_field, 0, nullptr, 0, 1};
    t_range_rtf->setter.plain(t_ctxt, t_range, &t_rtf);
    EXPECT_EQ(t_text(), "rtftf");
    EXPECT_NE(t_field.getState() & kTQFieldStateImporting, 0u);

    t_field.setState(false, kTQFieldStateImporting);
    t_html_row->setter.plain(t_ctxt, t_target, &t_html);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
    EXPECT_EQ(t_text(), "new");
    // With no outer import running, the setter must leave no mark behind.
    EXPECT_EQ(t_field.getState() & kTQFieldStateImporting, 0u);
    TQValueRelease(t_keep);
    TQValueRelease(t_html);
    TQValueRelease(t_rtf);
}

}  // namespace
