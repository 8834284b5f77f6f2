// Field records, field contents and paragraph records read from outside
// bytes at every stack-file version. Whatever the bytes, a read fails
// cleanly or gives text that lays out into lines covering it and whose
// records write, read back and write again to the same bytes, with every
// run inside its paragraph's text.
//
// Input: byte 0 picks the version (low three bits, modulo the table); byte
// 1 the record: 10 a field, 25 a field content, 12 or 26 a paragraph; then
// the record without its tag.
#include "fuzz/fuzz-support.h"
#include "fuzz/memory-handle.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/field/field.h"
#include "engine/objects/field/line.h"
#include "engine/objects/object/custom-property-sets.h"
#include "engine/runtime/stackfile-stream.h"

#include <memory>
#include <vector>

using fuzz::Check;
using fuzz::MemoryHandle;

namespace
{

const uint32_t kVersions[] = {8100, 8000, 7000, 5500, 2700, 2400, 1300, 1000};

void CheckRuns(TQParagraph *paragraph)
{
    TQTextBlock *t_first = paragraph->getBlocks();
    if (t_first == nullptr)
        return;
    int32_t t_expected = 0;
    TQTextBlock *t_block = t_first;
    do
    {
        Check(t_block->getIndex() == t_expected && t_block->getSize() >= 0, "runs leave a gap or overlap");
        t_expected = t_block->getEnd();
        t_block = t_block->nextBlock();
    } while (t_block != t_first);
    Check(t_expected == int32_t(paragraph->getText().size()), "runs do not cover the text");
}

// Lays the paragraph out (unopened, so every run measures 0) and checks
// that the lines cover the text in order; the runs stay a cover of it.
void LayOut(TQParagraph *paragraph)
{
    paragraph->layout(true);
    CheckRuns(paragraph);
    TQLine *t_first = paragraph->getLines();
    Check(t_first != nullptr, "a laid-out paragraph without lines");
    int32_t t_expected = 0;
    TQLine *t_line = t_first;
    do
    {
        int32_t t_start = 0, t_length = 0;
        t_line->getRange(t_start, t_length);
        Check(t_start == t_expected && t_length >= 0, "lines leave a gap or overlap");
        t_expected = t_start + t_length;
        t_line = t_line->nextLine();
    } while (t_line != t_first);
    Check(t_expected == int32_t(paragraph->getText().size()), "lines do not cover the text");
}

void CheckRing(TQParagraph *ring)
{
    if (ring == nullptr)
        return;
    TQParagraph *t_paragraph = ring;
    do
    {
        CheckRuns(t_paragraph);
        LayOut(t_paragraph);
        t_paragraph = t_paragraph->nextParagraph();
    } while (t_paragraph != ring);
}

struct Text
{
    std::unique_ptr<TQField> field;
    std::unique_ptr<TQFieldContent> content;
    std::unique_ptr<TQParagraph> paragraph;
};

uint32_t Load(uint8_t tag, const uint8_t *data, size_t size, uint32_t version, Text &r_text)
{
    MemoryHandle t_input(data, size);
    uint32_t t_status;
    if (tag == kTQRecordTagField)
    {
        r_text.field = std::make_unique<TQField>();
        t_status = r_text.field->loadRecord(&t_input, version);
        if (t_status == 0)
            TQ_FOR_EACH_CARD_DATA(r_text.field->getCardTexts(), t_record)
            {
                CheckRing(t_record->getParagraphs());
            }
    }
    else if (tag == kTQRecordTagFieldContent)
    {
        r_text.content = std::make_unique<TQFieldContent>();
        t_status = r_text.content->loadRecord(&t_input, version);
        if (t_status == 0)
            CheckRing(r_text.content->getParagraphs());
    }
    else
    {
        r_text.paragraph = std::make_unique<TQParagraph>();
        t_status = r_text.paragraph->load(&t_input, version, tag == kTQRecordTagParagraphNew);
        if (t_status == 0)
        {
            CheckRuns(r_text.paragraph.get());
            LayOut(r_text.paragraph.get());
        }
    }
    Check(t_input.position() <= size, "read past the input");
    return t_status;
}

bool SameSets(const TQCustomPropertySet *a, const TQCustomPropertySet *b)
{
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next)
    {
        if (!TQValueIsEqualTo(a->name, b->name) || (a->array == nullptr) != (b->array == nullptr) ||
            (a->array != nullptr && !TQValueIsEqualTo(a->array, b->array)))
            return false;
    }
    return a == nullptr && b == nullptr;
}

// The record without its tag; false when the format cannot hold the text
// (a paragraph then fails before writing a byte).
bool Save(Text &text, uint32_t version, uint8_t &r_tag, std::vector<uint8_t> &r_record)
{
    MemoryHandle t_output;
    uint32_t t_status;
    if (text.field != nullptr)
        t_status = text.field->saveRecord(&t_output, nullptr, false, version);
    else if (text.content != nullptr)
        t_status = text.content->saveRecord(&t_output, nullptr, false, version);
    else
        t_status = text.paragraph->save(&t_output, version);
    if (t_status != 0)
    {
        Check(t_status == 2, "unknown status");
        Check(t_output.size() == 0 || text.paragraph == nullptr, "a failed paragraph save wrote");
        return false;
    }
    const uint8_t *t_bytes = static_cast<const uint8_t *>(t_output.getNativeHandle());
    Check(t_output.size() != 0, "a record without its tag");
    r_tag = t_bytes[0];
    r_record.assign(t_bytes + 1, t_bytes + t_output.size());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("field_record_fuzz", size, 1 << 16) || size < 2)
        return 0;
    TQStreamByteSwap = true;
    uint32_t t_version = kVersions[(data[0] & 7) % (sizeof(kVersions) / sizeof(kVersions[0]))];
    uint8_t t_tag = data[1];
    if (t_tag != kTQRecordTagField && t_tag != kTQRecordTagFieldContent && t_tag != kTQRecordTagParagraph &&
        t_tag != kTQRecordTagParagraphNew)
        return 0;
    uint32_t t_save_version = t_version < 2400 ? 2400 : t_version;

    Text t_text;
    uint32_t t_status = Load(t_tag, data + 2, size - 2, t_version, t_text);
    Check(t_status == 0 || t_status == 2 || t_status == 3, "unknown status");
    if (t_status != 0)
        return fuzz::Finish();

    uint8_t t_first_tag = 0;
    std::vector<uint8_t> t_first;
    if (!Save(t_text, t_save_version, t_first_tag, t_first))
        return fuzz::Finish();
    Text t_again;
    Check(Load(t_first_tag, t_first.data(), t_first.size(), t_save_version, t_again) == 0,
          "a record written does not read");
    uint8_t t_second_tag = 0;
    std::vector<uint8_t> t_second;
    Check(Save(t_again, t_save_version, t_second_tag, t_second), "a record read does not write");
    Text t_third;
    Check(Load(t_second_tag, t_second.data(), t_second.size(), t_save_version, t_third) == 0,
          "a record written does not read");
    uint8_t t_third_tag = 0;
    std::vector<uint8_t> t_third_bytes;
    Check(Save(t_third, t_save_version, t_third_tag, t_third_bytes), "a record read does not write");
    if (t_third_bytes != t_second)
    {
        // Keys of a property set are written in the order of their hash
        // slots, which colliding keys swap on every load; the sets must be
        // equal and everything else byte for byte the same.
        Check(t_again.field != nullptr && t_third.field != nullptr &&
                  SameSets(t_again.field->getCustomPropertySets(), t_third.field->getCustomPropertySets()),
              "a record changed on the way back");
        t_again.field->freeCustomPropertySets();
        t_third.field->freeCustomPropertySets();
        Check(Save(t_again, t_save_version, t_second_tag, t_second) &&
                  Save(t_third, t_save_version, t_third_tag, t_third_bytes) && t_third_bytes == t_second,
              "a record changed on the way back");
    }
    return fuzz::Finish();
}
