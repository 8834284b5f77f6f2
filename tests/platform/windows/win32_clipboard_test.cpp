// The Windows raw clipboard's items and their data object, without a
// window: the companions an addition brings, what the data object hands out
// and lists, and the names of formats the table does not know.
#include <gtest/gtest.h>

#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "platform/windows/win32-clipboard.h"

#include <string>
#include <vector>

namespace
{

TQStringRef Named(const char *name)
{
    TQStringRef t_name = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(name, t_name));
    return t_name;
}

TQDataRef Bytes(const std::string &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(bytes.data()), uindex_t(bytes.size()), t_data));
    return t_data;
}

// A local clipboard with one new item.
class Win32ClipboardItem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_clipboard = new TQWin32RawClipboard(false);
        m_item = m_clipboard->createNewItem();
        ASSERT_NE(m_item, nullptr);
        ASSERT_TRUE(m_clipboard->addItem(m_item));
    }
    void TearDown() override
    {
        m_item->release();
        m_clipboard->release();
    }

    bool add(const char *type, const std::string &bytes)
    {
        TQValueHolder<TQStringObj> t_type;
        t_type.Set(Named(type));
        TQValueHolder<TQDataObj> t_data;
        t_data.Set(Bytes(bytes));
        return m_item->addRepresentation(t_type.Get(), t_data.Get());
    }

    std::vector<std::string> types() const
    {
        std::vector<std::string> t_types;
        for (uindex_t i = 0; i < m_item->getRepresentationCount(); i++)
        {
            char *t_name = nullptr;
            EXPECT_TRUE(TQStringConvertToUTF8String(m_item->getRepresentationAtIndex(i)->getTypeString(), t_name));
            t_types.push_back(t_name);
            TQMemoryDeallocate(t_name);
        }
        return t_types;
    }

    // The bytes the data object hands another program for the format.
    std::string handedOut(UINT format)
    {
        IDataObject *t_object = m_clipboard->copyDataObject();
        EXPECT_NE(t_object, nullptr);
        FORMATETC t_format = {CLIPFORMAT(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM t_medium = {};
        std::string t_bytes = "<none>";
        if (t_object != nullptr && t_object->GetData(&t_format, &t_medium) == S_OK)
        {
            const char *t_locked = static_cast<const char *>(GlobalLock(t_medium.hGlobal));
            t_bytes.assign(t_locked, GlobalSize(t_medium.hGlobal));
            GlobalUnlock(t_medium.hGlobal);
            ReleaseStgMedium(&t_medium);
        }
        if (t_object != nullptr)
            t_object->Release();
        return t_bytes;
    }

    TQWin32RawClipboard *m_clipboard = nullptr;
    TQRawClipboardItem *m_item = nullptr;
};

TEST_F(Win32ClipboardItem, EightBitTextBringsItsLocaleAndUnicodeTextAloneDoesNot)
{
    ASSERT_TRUE(add("CF_UNICODETEXT", std::string("h\0i\0", 4)));
    EXPECT_EQ(types(), (std::vector<std::string>{"CF_UNICODETEXT"}));
    ASSERT_TRUE(add("CF_TEXT", "hi"));
    EXPECT_EQ(types(), (std::vector<std::string>{"CF_UNICODETEXT", "CF_TEXT", "CF_LOCALE"}));
    EXPECT_EQ(handedOut(CF_LOCALE), std::string("\x09\x04\0\0", 4));
    // Text goes out with its terminator.
    EXPECT_EQ(handedOut(CF_TEXT), std::string("hi\0", 3));
    EXPECT_EQ(handedOut(CF_UNICODETEXT), std::string("h\0i\0\0\0", 6));
}

TEST_F(Win32ClipboardItem, AFileListBringsTheCopyDropEffect)
{
    TQValueHolder<TQStringObj> t_paths;
    t_paths.Set(Named("C:/a"));
    TQValueHolder<TQDataObj> t_list;
    ASSERT_TRUE(m_clipboard->encodeFileListForTransfer(t_paths.Get(), t_list.Ref()));
    TQValueHolder<TQStringObj> t_type;
    t_type.Set(Named("CF_HDROP"));
    ASSERT_TRUE(m_item->addRepresentation(t_type.Get(), t_list.Get()));
    EXPECT_EQ(types(), (std::vector<std::string>{"CF_HDROP", "Preferred DropEffect"}));
    EXPECT_EQ(handedOut(RegisterClipboardFormatW(L"Preferred DropEffect")), std::string("\x01\0\0\0", 4));
}

TEST_F(Win32ClipboardItem, APictureBringsAVersion5BitmapAndAnUndecodableOneFails)
{
    const uint8_t kPNG[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                            0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                            0x00, 0xF4, 0x22, 0x7F, 0x8A, 0x00, 0x00, 0x00, 0x0E, 0x49, 0x44, 0x41, 0x54, 0x78,
                            0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x42, 0xFF, 0x01, 0x0F, 0xF9, 0x03, 0xFD, 0x85,
                            0x11, 0x99, 0x76, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60,
                            0x82};
    ASSERT_TRUE(add("PNG", std::string(reinterpret_cast<const char *>(kPNG), sizeof kPNG)));
    EXPECT_EQ(types(), (std::vector<std::string>{"PNG", "CF_DIBV5"}));
    std::string t_dib = handedOut(CF_DIBV5);
    ASSERT_EQ(t_dib.size(), 124u + 8u);
    EXPECT_EQ(uint8_t(t_dib[4]), 2);
    EXPECT_EQ(uint8_t(t_dib[8]), 1);
    // Red then blue, opaque.
    EXPECT_EQ(t_dib.substr(124), std::string("\0\0\xFF\xFF\xFF\0\0\xFF", 8));

    m_clipboard->clear();
    m_item->release();
    m_item = m_clipboard->createNewItem();
    ASSERT_NE(m_item, nullptr);
    EXPECT_FALSE(add("PNG", "not a picture"));
    EXPECT_EQ(types(), (std::vector<std::string>{"PNG"}));
}

TEST_F(Win32ClipboardItem, TheDataObjectListsItsFormatsAndRefusesOthers)
{
    ASSERT_TRUE(add("CF_UNICODETEXT", std::string("a\0", 2)));
    ASSERT_TRUE(add("HTML Format", "<b>"));
    IDataObject *t_object = m_clipboard->copyDataObject();
    ASSERT_NE(t_object, nullptr);
    IEnumFORMATETC *t_formats = nullptr;
    EXPECT_EQ(t_object->EnumFormatEtc(DATADIR_SET, &t_formats), E_NOTIMPL);
    ASSERT_EQ(t_object->EnumFormatEtc(DATADIR_GET, &t_formats), S_OK);
    FORMATETC t_list[4] = {};
    ULONG t_fetched = 0;
    EXPECT_EQ(t_formats->Next(4, t_list, &t_fetched), S_OK);
    ASSERT_EQ(t_fetched, 2u);
    EXPECT_EQ(t_list[0].cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(t_list[1].cfFormat, RegisterClipboardFormatW(L"HTML Format"));
    EXPECT_EQ(t_list[1].tymed, DWORD(TYMED_HGLOBAL));
    EXPECT_EQ(t_list[1].lindex, -1);
    EXPECT_EQ(t_formats->Next(1, t_list, nullptr), S_FALSE);
    EXPECT_EQ(t_formats->Next(2, t_list, nullptr), S_FALSE);
    EXPECT_EQ(t_formats->Reset(), S_OK);
    EXPECT_EQ(t_formats->Skip(3), S_FALSE);
    EXPECT_EQ(t_formats->Skip(1), S_OK);
    IEnumFORMATETC *t_clone = nullptr;
    ASSERT_EQ(t_formats->Clone(&t_clone), S_OK);
    EXPECT_EQ(t_clone->Next(1, t_list, &t_fetched), S_OK);
    EXPECT_EQ(t_list[0].cfFormat, RegisterClipboardFormatW(L"HTML Format"));
    t_clone->Release();
    t_formats->Release();

    FORMATETC t_ask = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(t_object->QueryGetData(&t_ask), DV_E_FORMATETC);
    t_ask.cfFormat = CF_UNICODETEXT;
    EXPECT_EQ(t_object->QueryGetData(&t_ask), S_OK);
    t_ask.lindex = 0;
    EXPECT_EQ(t_object->QueryGetData(&t_ask), DV_E_LINDEX);
    t_ask.lindex = -1;
    t_ask.tymed = TYMED_ISTREAM;
    EXPECT_EQ(t_object->QueryGetData(&t_ask), DV_E_TYMED);
    EXPECT_EQ(t_object->QueryGetData(nullptr), E_INVALIDARG);
    t_object->Release();
}

TEST(Win32ClipboardFormats, FormatsOutsideTheTableAnswerTheirNameOrTheirNumber)
{
    UINT t_registered = RegisterClipboardFormatW(L"Runvane Test Format");
    TQValueHolder<TQStringObj> t_name;
    ASSERT_TRUE(TQWin32ClipboardTypeOfFormat(t_registered, t_name.Ref()));
    EXPECT_TRUE(TQStringIsEqualToCString(t_name.Get(), "Runvane Test Format", kTQStringCompareExact));
    EXPECT_EQ(TQWin32ClipboardFormatOfType(t_name.Get()), t_registered);

    TQValueHolder<TQStringObj> t_private;
    ASSERT_TRUE(TQWin32ClipboardTypeOfFormat(CF_PRIVATEFIRST, t_private.Ref()));
    EXPECT_TRUE(TQStringIsEqualToCString(t_private.Get(), "512", kTQStringCompareExact));

    TQValueHolder<TQStringObj> t_table;
    ASSERT_TRUE(TQWin32ClipboardTypeOfFormat(CF_HDROP, t_table.Ref()));
    EXPECT_TRUE(TQStringIsEqualToCString(t_table.Get(), "CF_HDROP", kTQStringCompareExact));
    TQValueHolder<TQStringObj> t_none;
    EXPECT_FALSE(TQWin32ClipboardTypeOfFormat(0, t_none.Ref()));
}

TEST(Win32ClipboardFormats, OnlyItemZeroIsThere)
{
    TQWin32RawClipboard *t_clipboard = new TQWin32RawClipboard(false);
    TQRawClipboardItem *t_item = t_clipboard->createNewItem();
    ASSERT_NE(t_item, nullptr);
    EXPECT_EQ(t_clipboard->createNewItem(), nullptr);
    TQRawClipboardItem *t_zero = t_clipboard->getItemAtIndex(0);
    EXPECT_EQ(t_zero, t_item);
    EXPECT_EQ(t_clipboard->getItemAtIndex(1), nullptr);
    t_zero->release();
    t_item->release();
    t_clipboard->release();
}

}  // namespace
