// The objects that show an image: registration order, pruning of deleted
// users, who is told of a change and of the deletion, and a button showing
// the image as its icon redrawn when the picture changes.
#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/button/button.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/image/image-users.h"

#include <string>
#include <vector>

namespace
{

// A user that answers as the test says and logs what it was told.
class WatchingControl : public HiliteControl
{
public:
    bool imageChanged(TQImage *, bool deleting) override
    {
        told.push_back(deleting);
        return keeps;
    }
    bool keeps = true;
    std::vector<bool> told;
};

class ImageUsers : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
    }
    void TearDown() override
    {
        delete loose_image;
        for (WatchingControl *t_user : users)
            delete t_user;
        CardFixture::TearDown();
    }

    // Users and images not on the card, which the test deletes at will.
    WatchingControl *User(const char *tag)
    {
        WatchingControl *t_user = new WatchingControl;
        users.push_back(t_user);
        tags[t_user] = tag;
        return t_user;
    }
    void Delete(WatchingControl *user)
    {
        std::erase(users, user);
        delete user;
    }
    TQImage *LooseImage()
    {
        loose_image = image = new TQImage;
        image->setRect(TQRectangleMake(10, 10, 4, 4));
        return image;
    }

    std::string Users()
    {
        std::string t_text;
        for (const TQObjectMRUEntry *t_entry = image->getUsers().first(); t_entry != nullptr;
             t_entry = TQObjectMRUEntryGetNext(t_entry))
            t_text += (t_text.empty() ? "" : " ") + Tag(TQObjectMRUEntryGetObject(t_entry));
        return t_text;
    }

    bool SetSolidPicture(uint32_t pixel)
    {
        TQImageBitmap *t_bitmap = nullptr;
        if (!TQImageBitmapCreate(4, 4, t_bitmap))
            return false;
        TQImageBitmapFill(t_bitmap, pixel);
        bool t_set = image->setBitmap(t_bitmap, false);
        TQImageBitmapDestroy(t_bitmap);
        return t_set;
    }

    TQCard *card = nullptr;
    TQImage *image = nullptr;
    TQImage *loose_image = nullptr;
    std::vector<WatchingControl *> users;
};

TEST_F(ImageUsers, RegisteringAgainMovesToTheFrontAndDeletedUsersDropOut)
{
    LooseImage();
    WatchingControl *t_a = User("a");
    WatchingControl *t_b = User("b");
    WatchingControl *t_c = User("c");
    image->addUser(t_a);
    image->addUser(t_b);
    image->addUser(t_c);
    EXPECT_EQ(Users(), "c b a");
    image->addUser(t_a);
    EXPECT_EQ(Users(), "a c b");
    image->addUser(t_a);
    EXPECT_EQ(Users(), "a c b");
    // A deleted user met on the walk goes.
    Delete(t_c);
    image->addUser(t_b);
    EXPECT_EQ(Users(), "b a");
}

TEST_F(ImageUsers, ChangesKeepThoseStillShowingItAndTheDeletionTellsEveryone)
{
    LooseImage();
    WatchingControl *t_shows = User("shows");
    WatchingControl *t_moved_on = User("moved_on");
    t_moved_on->keeps = false;
    image->addUser(t_shows);
    image->addUser(t_moved_on);
    ASSERT_TRUE(SetSolidPicture(0xFF0000FF));
    EXPECT_EQ(t_shows->told, std::vector<bool>{false});
    EXPECT_EQ(t_moved_on->told, std::vector<bool>{false});
    EXPECT_EQ(Users(), "shows");
    image->setCenterRect(nullptr);
    EXPECT_EQ(t_shows->told, (std::vector<bool>{false, false}));
    EXPECT_EQ(t_moved_on->told.size(), 1u);

    delete image;
    loose_image = image = nullptr;
    EXPECT_EQ(t_shows->told, (std::vector<bool>{false, false, true}));
}

TEST_F(ImageUsers, AButtonShowingTheImageAsItsIconRedrawsWhenItChanges)
{
    image = Place(new TQImage, card, "image");
    image->setRect(TQRectangleMake(10, 10, 4, 4));
    ASSERT_TRUE(SetSolidPicture(0xFF0000FF));
    TQButton *t_icon = Place(new TQButton, card, "icon");
    TQButton *t_other = Place(new TQButton, card, "other");
    t_icon->setRect(TQRectangleMake(100, 100, 40, 40));
    t_other->setRect(TQRectangleMake(200, 100, 40, 40));
    t_icon->setIconId(kTQButtonIconIcon, image->getId());
    t_other->setIconId(kTQButtonIconIcon, image->getId());
    OpenInWindow();
    // Drawing the icon registers the button.
    EXPECT_EQ(t_other->findShownIcon(), image);
    EXPECT_EQ(Users(), "other icon");
    auto Pixel = [&](int32_t x, int32_t y) { return window->pixels[size_t(y) * 400 + size_t(x)]; };
    EXPECT_EQ(Pixel(120, 120), 0xFF0000FFu);
    // A button that has moved on to another picture leaves the list.
    t_other->setIconId(kTQButtonIconIcon, image->getId() + 100);
    ASSERT_TRUE(SetSolidPicture(0xFFFF0000));
    EXPECT_TRUE(Redrawn());
    EXPECT_EQ(Pixel(120, 120), 0xFFFF0000u);
    EXPECT_EQ(Users(), "icon");
    t_icon->close();
    t_other->close();
    image->close();
}

// The card and a button filled with the picture as their back pattern use
// the image: a changed picture gives them a pattern of the new one (the old
// pattern is never handed out again) and they are drawn again; a deleted
// image leaves them without a pattern and the cache without its entry.
TEST_F(ImageUsers, ObjectsUsingThePictureAsAPatternFollowItsChangesAndLetGoWhenItGoes)
{
    TQObjectInstallPatternSeams();
    image = Place(new TQImage, card, "image");
    image->setRect(TQRectangleMake(300, 250, 4, 4));
    image->setFlag(false, kTQObjectFlagVisible);
    ASSERT_TRUE(SetSolidPicture(0xFF0000FF));
    TQButton *t_button = Place(new TQButton, card, "button");
    t_button->setRect(TQRectangleMake(100, 100, 60, 40));
    t_button->setFlag(true, kTQObjectFlagOpaque);
    t_button->setFlag(false, kTQObjectFlagShowBorder);
    t_button->setFlag(false, kTQButtonFlagShowName);
    TQStringRef t_id = MakeString(std::to_string(image->getId()).c_str());
    ASSERT_TRUE(card->setPatternFromString(1, t_id));
    ASSERT_TRUE(t_button->setPatternFromString(1, t_id));
    TQValueRelease(t_id);
    OpenInWindow();
    auto Pixel = [&](int32_t x, int32_t y) { return window->pixels[size_t(y) * 400 + size_t(x)]; };
    EXPECT_EQ(Users(), "button card");
    EXPECT_EQ(Pixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(Pixel(130, 120), 0xFF0000FFu);
    EXPECT_EQ(TQPatternCacheGetCount(), 1u);

    ASSERT_TRUE(SetSolidPicture(0xFFFF0000));
    EXPECT_TRUE(Redrawn());
    EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(Pixel(130, 120), 0xFFFF0000u);
    // Both share the new pattern; the old one went with its last holder.
    EXPECT_EQ(TQPatternCacheGetCount(), 1u);
    EXPECT_EQ(Users(), "button card");

    // Another image at the same address must not inherit the pattern: the
    // deleted image's entry is gone, and the objects hold nothing of it.
    card->removeObject(image, true);
    stack->removeControl(image);
    delete image;
    image = nullptr;
    EXPECT_EQ(TQPatternCacheGetCount(), 0u);
    uint32_t t_pattern_id = 0;
    EXPECT_TRUE(t_button->getPatternId(1, t_pattern_id));
    stack->update();
    t_button->close();
    TQObjectRemovePatternSeams();
}

}  // namespace
