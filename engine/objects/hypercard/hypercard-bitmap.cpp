// Pictures of legacy card stacks: the one-bit record of BMAP blocks and its
// decoding.
#include "engine/objects/hypercard/hypercard-bitmap.h"

#include "engine/objects/hypercard/hypercard-support.h"
#include "engine/runtime/geometry.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{

// Turns packed one-bit pictures, icon resources and cursor resources into row buffers, and those
// buffers into 32-bit images. A BMAP block goes through its rectangles and DecodeBits to the
// opcode decoder, which fills the mask and then the image; icons and cursors are copied row by row
// instead. TQHyperCardBitmapToBitmap later joins image and mask into one picture. The pattern
// bytes and the layout positions are file-wide state that carries over from one picture to the
// next, so results depend on the reading order and on when the two reset functions are called.
constexpr uint8_t kStartPatterns[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
// The working patterns. Opcode 0x83 rewrites single entries, and the changes stay in force for
// later pictures until TQHyperCardBitmapResetPatterns.
uint8_t s_patterns[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// The next positions of the icon and cursor layouts.
int16_t s_icon_x = 0, s_icon_y = 0, s_cursor_x = 0, s_cursor_y = 0;

// Extra rows behind the picture. The decoder compares its position with the picture's end between
// opcodes, so one opcode may overrun it: a repeated row opcode by up to 30 rows. Writes are cut at
// the end of these rows.
constexpr uint32_t kSpareRows = 64;

// Each byte's running XOR from its leftmost bit, at a stride of one or two
// pixels.
struct RunningXorTables
{
    // Bit n holds the XOR of itself and every bit to its left: 0x80 becomes 0xFF, and 0x90 becomes
    // 0xE0.
    uint8_t stride1[256];
    // The same over every second bit, so even and odd pixels form separate chains: 0x80 becomes
    // 0xAA.
    uint8_t stride2[256];
    constexpr RunningXorTables() : stride1(), stride2()
    {
        // Shifts by 1, 2 and 4 double the span covered each time, which reaches all eight bits in
        // three steps; stride two starts at 2 and needs two.
        for (unsigned b = 0; b < 256; b++)
        {
            unsigned x = b;
            x ^= x >> 1;
            x ^= x >> 2;
            x ^= x >> 4;
            stride1[b] = uint8_t(x);
            unsigned y = b;
            y ^= y >> 2;
            y ^= y >> 4;
            stride2[b] = uint8_t(y);
        }
    }
};
constexpr RunningXorTables kRunningXor;

void XorWithRow(uint8_t *p_row, const uint8_t *p_other, uint32_t p_row_bytes)
{
    for (uint32_t i = 0; i < p_row_bytes; i++)
        p_row[i] ^= p_other[i];
}

// Undoes the row prediction in place. The rows above must already be in their final form, since
// they are XORed in as they stand. A missing row above counts as white and is skipped. 0x89, the
// decoder's starting value, falls to the default and leaves the row as read.
void TransformRow(uint8_t *p_rows, uint32_t p_row, uint32_t p_row_bytes, uint8_t p_delta)
{
    uint8_t *t_row = p_rows + size_t(p_row) * p_row_bytes;
    const uint8_t *t_above = p_row >= 1 ? t_row - p_row_bytes : nullptr;
    const uint8_t *t_two_above = p_row >= 2 ? t_row - 2 * size_t(p_row_bytes) : nullptr;
    switch (p_delta)
    {
    case 0x88:
        // Runs left to right on purpose: byte i - 2 is already transformed, so the XOR accumulates
        // along the row.
        for (uint32_t i = 2; i < p_row_bytes; i++)
            t_row[i] ^= t_row[i - 2];
        break;
    case 0x8A:
        if (t_above != nullptr)
            XorWithRow(t_row, t_above, p_row_bytes);
        break;
    case 0x8B:
        if (t_two_above != nullptr)
            XorWithRow(t_row, t_two_above, p_row_bytes);
        break;
    case 0x8C:
    case 0x8D:
    {
        uint8_t t_carry = 0;
        for (uint32_t i = 0; i < p_row_bytes; i++)
        {
            // The lowest bit of the finished previous byte is the running XOR so far. When it is
            // set, every pixel of this byte flips, which is the 0xFF.
            t_row[i] = kRunningXor.stride1[t_row[i]] ^ ((t_carry & 1) != 0 ? 0xFF : 0x00);
            t_carry = t_row[i];
        }
        if (p_delta == 0x8D && t_above != nullptr)
            XorWithRow(t_row, t_above, p_row_bytes);
        break;
    }
    case 0x8E:
    {
        uint8_t t_carry = 0;
        for (uint32_t i = 0; i < p_row_bytes; i++)
        {
            // Two chains need two carries: bit 1 of the previous byte continues into the pixels of
            // 0xAA, bit 0 into those of 0x55.
            uint8_t t_mask = uint8_t(((t_carry & 2) != 0 ? 0xAA : 0) | ((t_carry & 1) != 0 ? 0x55 : 0));
            t_row[i] = kRunningXor.stride2[t_row[i]] ^ t_mask;
            t_carry = t_row[i];
        }
        if (t_two_above != nullptr)
            XorWithRow(t_row, t_two_above, p_row_bytes);
        break;
    }
    case 0x8F:
        for (uint32_t i = 1; i < p_row_bytes; i++)
            t_row[i] ^= t_row[i - 1];
        break;
    default:
        break;
    }
}

// Zero-filled, which the callers rely on: white pixels are skipped rather than written. The extra
// byte keeps the request above zero for an empty picture, so null means that memory ran out.
// Release with free.
uint8_t *AllocateRows(uint32_t p_row_bytes, uint32_t p_rows)
{
    return static_cast<uint8_t *>(calloc(size_t(p_rows) * p_row_bytes + 1, 1));
}

// The rectangle of a BMAP block, taken to 32-pixel boundaries.
TQRectangle BlockRect(const uint8_t *p_fields)
{
    // The fields are signed and stored as top, left, bottom, right.
    int32_t t_top = int16_t(TQHyperCardU16(p_fields));
    int32_t t_left = int16_t(TQHyperCardU16(p_fields + 2));
    int32_t t_bottom = int16_t(TQHyperCardU16(p_fields + 4));
    int32_t t_right = int16_t(TQHyperCardU16(p_fields + 6));
    // Rounds down for negative values too: -5 & 31 is 27, giving -32. With left 10 and right 70,
    // left becomes 0 and the width (70 + 31) & ~31 = 96.
    t_left -= t_left & 31;
    int32_t t_width = (t_right - t_left + 31) & ~int32_t(31);
    int32_t t_height = t_bottom - t_top;
    TQRectangle t_rect{};
    t_rect.x = int16_t(t_left);
    t_rect.y = int16_t(t_top);
    // Inverted or oversized rectangles hold nothing.
    t_rect.width = t_width > 0 && t_width <= 0xFFFF ? uint16_t(t_width) : 0;
    t_rect.height = t_height > 0 && t_height <= 0xFFFF ? uint16_t(t_height) : 0;
    return t_rect;
}

// False for an empty or too large rectangle or when memory runs out, with r_bits untouched. On
// success the caller owns r_bits.
bool DecodeBits(uint32_t p_id, const uint8_t *p_data, const uint8_t *p_end, const TQRectangle &p_rect, uint8_t *&r_bits)
{
    if (p_rect.width == 0 || p_rect.height == 0)
        return false;
    // The spare rows count, because the decoder allocates them as well.
    if (!TQImageSizeIsAcceptable(p_rect.width, uint64_t(p_rect.height) + kSpareRows))
    {
        TQHyperCardLog("Error: BMAP id %u too large (%u x %u)", p_id, p_rect.width, p_rect.height);
        return false;
    }
    return TQHyperCardBitmapDecode(p_data, p_end, p_rect.width, p_rect.height, r_bits);
}

// Places a resource bitmap at the next position of its row layout.
TQRectangle NextLayoutRect(int16_t &x_x, int16_t &x_y, uint16_t p_size)
{
    TQRectangle t_rect{x_x, x_y, p_size, p_size};
    x_x = int16_t(x_x + p_size);
    // Rows are 512 pixels wide: after 16 icons of 32 pixels, or 32 cursors of 16, x returns to 0
    // and y moves down by one size.
    if (x_x >= 512)
    {
        x_x = 0;
        x_y = int16_t(x_y + p_size);
    }
    return t_rect;
}

// Source rows of size bytes each, widened to whole 32-bit words.
uint8_t *CopyResourceRows(const uint8_t *p_data, uint32_t p_source_bytes, uint32_t p_rows, uint32_t p_width)
{
    uint32_t t_row_bytes = TQHyperCardBitmapRowBytes(p_width);
    uint8_t *t_rows = AllocateRows(t_row_bytes, p_rows);
    if (t_rows == nullptr)
        return nullptr;
    for (uint32_t y = 0; y < p_rows; y++)
        memcpy(t_rows + size_t(y) * t_row_bytes, p_data + size_t(y) * p_source_bytes, p_source_bytes);
    return t_rows;
}

// The bits of rect placed into a zero-filled buffer of the union's size.
uint8_t *PlaceRows(const uint8_t *p_bits, const TQRectangle &p_rect, const TQRectangle &p_union)
{
    uint32_t t_union_bytes = TQHyperCardBitmapRowBytes(p_union.width);
    uint8_t *t_rows = AllocateRows(t_union_bytes, p_union.height);
    if (t_rows == nullptr)
        return nullptr;
    uint32_t t_source_bytes = TQHyperCardBitmapRowBytes(p_rect.width);
    uint32_t t_dx = uint32_t(p_rect.x - p_union.x);
    uint32_t t_dy = uint32_t(p_rect.y - p_union.y);
    for (uint32_t y = 0; y < p_rect.height; y++)
        for (uint32_t x = 0; x < p_rect.width; x++)
            if ((p_bits[size_t(y) * t_source_bytes + x / 8] & (0x80 >> (x % 8))) != 0)
            {
                uint32_t t_x = x + t_dx;
                t_rows[size_t(y + t_dy) * t_union_bytes + t_x / 8] |= uint8_t(0x80 >> (t_x % 8));
            }
    return t_rows;
}

}  // namespace

// The assignment frees the current bits first, so both pointers must start out null.
TQHyperCardBitmap::TQHyperCardBitmap(TQHyperCardBitmap &&other) noexcept
{
    *this = std::move(other);
}

TQHyperCardBitmap &TQHyperCardBitmap::operator=(TQHyperCardBitmap &&other) noexcept
{
    if (this != &other)
    {
        freeBits();
        id = other.id;
        name = std::move(other.name);
        image_rect = other.image_rect;
        mask_rect = other.mask_rect;
        visible = other.visible;
        // Taking the pointers and leaving null behind gives each buffer one owner; the source's
        // destructor then frees nothing.
        image_bits = std::exchange(other.image_bits, nullptr);
        mask_bits = std::exchange(other.mask_bits, nullptr);
        x_hot = other.x_hot;
        y_hot = other.y_hot;
    }
    return *this;
}

TQHyperCardBitmap::~TQHyperCardBitmap()
{
    freeBits();
}

void TQHyperCardBitmap::freeBits()
{
    free(image_bits);
    free(mask_bits);
    // Null pointers make a second call harmless, for instance from the destructor after an
    // explicit call.
    image_bits = nullptr;
    mask_bits = nullptr;
}

void TQHyperCardBitmapResetPatterns()
{
    memcpy(s_patterns, kStartPatterns, sizeof(s_patterns));
}

void TQHyperCardBitmapResetLayout()
{
    s_icon_x = s_icon_y = s_cursor_x = s_cursor_y = 0;
}

// Each opcode either writes whole rows, writes bytes within rows, or sets the repeat count or row
// transform for what follows. Returns false just when memory runs out. Data that ends early or
// holds an unknown opcode is logged and still gives true, with the remaining rows white. The
// caller frees r_rows, which has spare rows after the picture.
bool TQHyperCardBitmapDecode(const uint8_t *p_data, const uint8_t *p_end, uint32_t p_width, uint32_t p_height,
                             uint8_t *&r_rows)
{
    const uint32_t t_row_bytes = TQHyperCardBitmapRowBytes(p_width);
    uint8_t *t_rows = AllocateRows(t_row_bytes, p_height + kSpareRows);
    if (t_rows == nullptr)
        return false;
    r_rows = t_rows;
    // A zero width would divide by zero in the row arithmetic below.
    if (t_row_bytes == 0)
        return true;

    const size_t t_picture_end = size_t(p_height) * t_row_bytes;
    const size_t t_buffer_end = size_t(p_height + kSpareRows) * t_row_bytes;
    const uint8_t *t_in = p_data;
    size_t t_out = 0;
    uint32_t t_repeat = 1;
    uint8_t t_delta = 0x89;
    uint32_t t_pattern = 0;

    auto t_offset = [&]() { return int(t_in - p_data); };
    auto t_line = [&]() { return int(t_out / t_row_bytes); };
    // Bytes that may still be written, cut at the end of the buffer.
    auto t_room = [&](size_t p_count) { return p_count < t_buffer_end - t_out ? p_count : t_buffer_end - t_out; };
    bool t_ended = false;
    // Takes all p_count bytes or none. Too few bytes set t_ended, which is needed because a break
    // inside the switch leaves the switch and not the loop.
    auto t_take = [&](size_t p_count, const uint8_t *&r_from) {
        if (size_t(p_end - t_in) < p_count)
        {
            TQHyperCardLog("Error: BMAP data ends at offset %d line %d", int(p_end - p_data), t_line());
            t_ended = true;
            return false;
        }
        r_from = t_in;
        t_in += p_count;
        return true;
    };
    // Writes t_repeat rows and sets the count back to 1, so a repeat serves one row opcode: 0xA3
    // then 0x82 gives three black rows. A count of 0 writes nothing.
    auto t_write_rows = [&](auto p_fill) {
        for (uint32_t i = 0; i < t_repeat && t_out < t_buffer_end; i++)
        {
            size_t t_count = t_room(t_row_bytes);
            p_fill(t_rows + t_out, t_count);
            t_out += t_count;
        }
        t_repeat = 1;
    };
    // A row above the first reads as white.
    auto t_copy_rows_above = [&](size_t p_distance) {
        // Source and target cannot overlap, as p_count is at most one row and the distance at
        // least one. Repeated copies at distance one read the row just written.
        t_write_rows([&](uint8_t *p_to, size_t p_count) {
            size_t t_at = size_t(p_to - t_rows);
            if (t_at >= p_distance)
                memcpy(p_to, p_to - p_distance, p_count);
        });
    };

    while (t_out < t_picture_end && !t_ended)
    {
        const uint8_t *t_byte = nullptr;
        if (!t_take(1, t_byte))
            break;
        uint8_t t_opcode = *t_byte;
        // One zero byte before an opcode is skipped. A second one counts as an opcode with no
        // zeros and no literals, which writes nothing.
        if (t_opcode == 0)
        {
            if (!t_take(1, t_byte))
                break;
            t_opcode = *t_byte;
        }

        size_t t_zeros = 0;
        size_t t_literal = 0;
        bool t_byte_opcode = false;
        if (t_opcode < 0x80)
        {
            // The low half counts zero bytes, the high half the literal bytes after them: 0x23
            // followed by AB CD writes 00 00 00 AB CD.
            t_zeros = t_opcode & 0x0F;
            t_literal = t_opcode >> 4;
            t_byte_opcode = true;
        }
        else if (t_opcode >= 0xE0)
        {
            // Long runs of zeros in steps of 16 bytes: 0xE2 stands for 32.
            t_zeros = size_t(t_opcode & 0x1F) * 16;
            t_byte_opcode = true;
        }
        else if (t_opcode >= 0xC0)
        {
            // Long literals in steps of 8 bytes: 0xC3 is followed by 24.
            t_literal = size_t(t_opcode & 0x1F) * 8;
            t_byte_opcode = true;
        }
        else if (t_opcode >= 0xA0)
            t_repeat = t_opcode & 0x1F;
        else if (t_opcode >= 0x88 && t_opcode <= 0x8F)
        {
            // Stays in force for later rows until another of these opcodes. It affects rows built
            // by byte opcodes; whole-row opcodes write final pixels.
            t_delta = t_opcode;
            t_repeat = 1;
        }
        else
            switch (t_opcode)
            {
            case 0x80:
            {
                const uint8_t *t_from = nullptr;
                if (!t_take(t_row_bytes, t_from))
                    break;
                size_t t_count = t_room(t_row_bytes);
                memcpy(t_rows + t_out, t_from, t_count);
                t_out += t_count;
                t_repeat = 1;
                break;
            }
            case 0x81:
                // White rows need no writing, since the buffer starts zeroed; the position just
                // moves on.
                t_write_rows([](uint8_t *, size_t) {});
                break;
            case 0x82:
                t_write_rows([](uint8_t *p_to, size_t p_count) { memset(p_to, 0xFF, p_count); });
                break;
            case 0x83:
            case 0x84:
                if (t_opcode == 0x83)
                {
                    if (!t_take(1, t_byte))
                        break;
                    // Changes the current entry alone. From the start patterns and entry 0, 0xA3
                    // 0x83 0xF0 writes rows of F0, 55 and AA, because the index moves on after
                    // each row.
                    s_patterns[t_pattern] = *t_byte;
                }
                t_write_rows([&](uint8_t *p_to, size_t p_count) {
                    memset(p_to, s_patterns[t_pattern], p_count);
                    t_pattern = (t_pattern + 1) % 8;
                });
                break;
            case 0x85:
                t_copy_rows_above(t_row_bytes);
                break;
            case 0x86:
                t_copy_rows_above(2 * size_t(t_row_bytes));
                break;
            default:
                TQHyperCardLog("Unknown BMAP opcode %x at offset %d, line %d", t_opcode, t_offset(), t_line());
                t_ended = true;
                break;
            }

        if (t_byte_opcode)
        {
            // Zeros are likewise skipped over, not stored.
            size_t t_written = t_room(t_zeros);
            t_out += t_written;
            if (t_literal != 0 && t_out < t_buffer_end)
            {
                const uint8_t *t_from = nullptr;
                if (!t_take(t_literal, t_from))
                    break;
                // The input has already advanced by the full literal, even when the copy is cut at
                // the buffer's end.
                size_t t_count = t_room(t_literal);
                memcpy(t_rows + t_out, t_from, t_count);
                t_out += t_count;
                t_written += t_count;
            }
            // An opcode that wrote nothing finishes no row.
            if (t_written != 0 && t_out % t_row_bytes == 0)
                TransformRow(t_rows, uint32_t(t_out / t_row_bytes - 1), t_row_bytes, t_delta);
        }
    }
    if (t_out > t_picture_end)
        TQHyperCardLog("Error: ran off end of image at offset %d line %d", t_offset(), t_line());
    return true;
}

// Expects a bitmap that holds no bits yet, since its pointers are overwritten. A block shorter
// than its header leaves the bitmap unchanged; a mask size that runs past the block leaves the id
// and rectangles set but decodes nothing.
void TQHyperCardBitmapReadBlock(TQHyperCardBitmap &x_bitmap, const uint8_t *p_block, size_t p_size)
{
    const bool t_format1 = g_hypercard_format == 1;
    // Format 1 has these fields four bytes earlier. The image rectangle follows the mask
    // rectangle's 8 bytes, and the image data follows the mask data.
    const size_t t_mask_rect_at = t_format1 ? 28 : 32;
    const size_t t_mask_size_at = t_format1 ? 52 : 56;
    const size_t t_data_at = t_format1 ? 60 : 64;
    if (p_size < t_data_at)
    {
        TQHyperCardLog("Error: BMAP section of %u bytes too short", unsigned(p_size));
        return;
    }
    x_bitmap.id = TQHyperCardU32(p_block + 8);
    TQHyperCardRaiseId(x_bitmap.id);
    x_bitmap.mask_rect = BlockRect(p_block + t_mask_rect_at);
    x_bitmap.image_rect = BlockRect(p_block + t_mask_rect_at + 8);

    const uint8_t *t_end = p_block + p_size;
    uint32_t t_mask_size = TQHyperCardU32(p_block + t_mask_size_at);
    if (!TQHyperCardFits(p_size, t_data_at, t_mask_size))
    {
        TQHyperCardLog("Error: BMAP id %u mask data of %u bytes runs past its section", x_bitmap.id, t_mask_size);
        return;
    }
    // Size 0 means no mask. A mask that fails to decode does not stop the image from being read.
    if (t_mask_size != 0 && !DecodeBits(x_bitmap.id, p_block + t_data_at, t_end, x_bitmap.mask_rect, x_bitmap.mask_bits))
        x_bitmap.mask_bits = nullptr;
    if (!DecodeBits(x_bitmap.id, p_block + t_data_at + t_mask_size, t_end, x_bitmap.image_rect, x_bitmap.image_bits))
        x_bitmap.image_bits = nullptr;
}

bool TQHyperCardBitmapReadIcon(TQHyperCardBitmap &x_bitmap, const uint8_t *p_data, size_t p_size)
{
    // 32 rows of 4 bytes.
    if (p_size < 128)
        return false;
    uint8_t *t_rows = CopyResourceRows(p_data, 4, 32, 32);
    if (t_rows == nullptr)
        return false;
    // Old bits go after the allocation has succeeded, so a failure keeps the bitmap and the layout
    // position as they were. Icons end up without a mask.
    x_bitmap.freeBits();
    x_bitmap.image_bits = t_rows;
    x_bitmap.image_rect = NextLayoutRect(s_icon_x, s_icon_y, 32);
    x_bitmap.mask_rect = x_bitmap.image_rect;
    return true;
}

bool TQHyperCardBitmapReadCursor(TQHyperCardBitmap &x_bitmap, const uint8_t *p_data, size_t p_size)
{
    // 32 bytes of image, 32 of mask, then the hot spot as two 16-bit values, vertical first.
    if (p_size < 68)
        return false;
    uint8_t *t_image = CopyResourceRows(p_data, 2, 16, 16);
    uint8_t *t_mask = CopyResourceRows(p_data + 32, 2, 16, 16);
    if (t_image == nullptr || t_mask == nullptr)
    {
        // One of the two may have been allocated; free accepts null for the other.
        free(t_image);
        free(t_mask);
        return false;
    }
    x_bitmap.freeBits();
    x_bitmap.image_bits = t_image;
    x_bitmap.mask_bits = t_mask;
    x_bitmap.image_rect = NextLayoutRect(s_cursor_x, s_cursor_y, 16);
    x_bitmap.mask_rect = x_bitmap.image_rect;
    x_bitmap.y_hot = TQHyperCardU16(p_data + 64);
    x_bitmap.x_hot = TQHyperCardU16(p_data + 66);
    return true;
}

// False without image bits, even if there is a mask, or when an allocation fails; the results are
// then untouched.
bool TQHyperCardBitmapToBitmap(const TQHyperCardBitmap &p_bitmap, TQImageBitmap *&r_bitmap, TQRectangle &r_rect)
{
    if (p_bitmap.image_bits == nullptr)
        return false;
    TQRectangle t_rect = p_bitmap.image_rect;
    uint8_t *t_image = nullptr, *t_mask = nullptr;
    bool t_ok = true;
    if (p_bitmap.mask_bits != nullptr)
    {
        // Mask and image may cover different areas, so both are moved into their union and can be
        // compared at the same byte and bit.
        t_rect = TQRectangleUnion(p_bitmap.mask_rect, p_bitmap.image_rect);
        t_image = PlaceRows(p_bitmap.image_bits, p_bitmap.image_rect, t_rect);
        t_mask = PlaceRows(p_bitmap.mask_bits, p_bitmap.mask_rect, t_rect);
        t_ok = t_image != nullptr && t_mask != nullptr;
    }
    else
    {
        // Without a mask the image bits are their own mask and nothing is white.
        t_image = PlaceRows(p_bitmap.image_bits, p_bitmap.image_rect, t_rect);
        t_ok = t_image != nullptr;
    }

    TQImageBitmap *t_bitmap = nullptr;
    if (t_ok)
        t_ok = TQImageBitmapCreateCleared(t_rect.width, t_rect.height, t_bitmap);
    if (t_ok)
    {
        uint32_t t_row_bytes = TQHyperCardBitmapRowBytes(t_rect.width);
        for (uint32_t y = 0; y < t_rect.height; y++)
            for (uint32_t x = 0; x < t_rect.width; x++)
            {
                size_t t_at = size_t(y) * t_row_bytes + x / 8;
                uint8_t t_bit = uint8_t(0x80 >> (x % 8));
                bool t_black = (t_image[t_at] & t_bit) != 0;
                // Black wins over the mask: an image bit gives opaque black, a mask bit alone
                // opaque white, and neither leaves the pixel cleared.
                bool t_in_mask = t_black || (t_mask != nullptr && (t_mask[t_at] & t_bit) != 0);
                if (t_in_mask)
                    TQImageBitmapSetPixel(t_bitmap, x, y, t_black ? 0xFF000000u : 0xFFFFFFFFu);
            }
        TQImageBitmapCheckTransparency(t_bitmap);
        r_bitmap = t_bitmap;
        r_rect = t_rect;
    }
    free(t_image);
    free(t_mask);
    return t_ok;
}
