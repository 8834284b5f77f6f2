// Object references resolved over a stack built in code: three cards, a
// background shared by the first two, a card group, buttons as test
// controls, a substack and a second main stack.

#include "tests/engine/objects/card-fixture.h"

#include "engine/exec/engine-info.h"
#include "engine/exec/object-sources.h"
#include "engine/objects/object/chunk-objects.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/object-text.h"
#include "engine/script/error-list.h"
#include "engine/script/lexer.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/object-chunks.h"
#include "engine/syntax/property.h"

#include <string>

namespace
{

class ChunkObjects : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        stack->setId(1000);
        c1 = NewCard(stack, "c1");
        c2 = NewCard(stack, "c2");
        c3 = NewCard(stack, "c3");
        c1->setName(TQNAME("one"));
        c3->setName(TQNAME("three"));
        c3->setMark(true);

        bg = Background(c1, "bg");
        bg->setName(TQNAME("bg"));
        c2->addObject(bg);
        b3 = Child(bg, "b3");
        b1 = Button(c1, "b1");
        b2 = Button(c1, "b2");
        cg = Place(new TQGroup, c1, "cg");
        cg->setName(TQNAME("cg"));
        inner = Child(cg, "inner");
        f1 = Place(new HiliteControl(kTQObjectTypeField), c2, "f1");
        f1->setName(TQNAME("f1"));
        (void)stack->setCurrentCard(c1, false, false);

        sub = new TQStack;
        sub->setName(TQNAME("Sub"));
        sub->setAltId(77);
        stack->appendSubstack(sub);
        tags[sub] = "sub";
        other = NewStack("Other", "other");
        other->setId(5000);
        o1 = NewCard(other, "o1");
        TQSyntaxInstallObjectText();
    }

    void TearDown() override
    {
        TQObjectTextSetSeam(nullptr);
        CardFixture::TearDown();
    }

    HiliteControl *Button(TQCard *card, const char *name)
    {
        HiliteControl *t_button = Place(new HiliteControl, card, name);
        t_button->setName(TQNAME(name));
        return t_button;
    }
    HiliteControl *Child(TQGroup *group, const char *name)
    {
        HiliteControl *t_button = new HiliteControl;
        t_button->setName(TQNAME(name));
        t_button->setId(stack->allocateObjectId());
        group->appendChild(t_button);
        tags[t_button] = name;
        return t_button;
    }

    // Ids written as {c3}, {b1}, {f1} in the chunk texts.
    std::string Expand(std::string text)
    {
        const std::pair<const char *, TQObject *> kIds[] = {{"{c3}", c3}, {"{b1}", b1}, {"{f1}", f1}, {"{cg}", cg}};
        for (const auto &t_id : kIds)
            for (size_t at; (at = text.find(t_id.first)) != std::string::npos;)
                text.replace(at, std::strlen(t_id.first), std::to_string(t_id.second->getId()));
        return text;
    }

    TQChunk *Parse(const std::string &text)
    {
        TQStringRef t_text = MakeString(text.c_str());
        TQScriptLexer t_lexer;
        EXPECT_TRUE(t_lexer.initWithString(t_text));
        TQValueRelease(t_text);
        TQChunk *t_chunk = new TQChunk(kTQChunkKindObject);
        EXPECT_EQ(t_chunk->parse(t_lexer, false), 1u) << text;
        t_lexer.finalize();
        return t_chunk;
    }

    // "tag@card" for the object and the card its part id names, else the
    // codes recorded ("89"); the list is emptied.
    std::string Resolve(const std::string &text)
    {
        TQChunk *t_chunk = Parse(Expand(text));
        TQExecContext t_ctxt;
        TQObjectPart t_object;
        t_chunk->getObject(t_ctxt, t_object, true);
        delete t_chunk;
        std::string t_out;
        if (t_object.object != nullptr)
        {
            t_out = Tag(t_object.object);
            if (t_object.part_id != 0)
                t_out += "@" + PartCard(t_object.part_id);
            EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal) << text;
        }
        else
            EXPECT_EQ(t_ctxt.status, kTQExecStatusError) << text;
        std::string t_errors = ErrorText();
        for (size_t at = 0; at < t_errors.size();)
        {
            size_t t_end = t_errors.find('\n', at);
            std::string t_line = t_errors.substr(at, t_end == std::string::npos ? std::string::npos : t_end - at);
            t_out += (t_out.empty() ? "" : " ") + t_line.substr(0, t_line.find(','));
            at = t_end == std::string::npos ? t_errors.size() : t_end + 1;
        }
        TQExecErrors->clear();
        return t_out;
    }
    std::string PartCard(uint32_t id)
    {
        for (TQObject *t_card : {static_cast<TQObject *>(c1), static_cast<TQObject *>(c2), static_cast<TQObject *>(c3)})
            if (t_card->getId() == id)
                return Tag(t_card);
        return "id" + std::to_string(id);
    }

    TQCard *c1 = nullptr, *c2 = nullptr, *c3 = nullptr, *o1 = nullptr;
    TQGroup *bg = nullptr, *cg = nullptr;
    HiliteControl *b1 = nullptr, *b2 = nullptr, *b3 = nullptr, *inner = nullptr, *f1 = nullptr;
    TQStack *sub = nullptr, *other = nullptr;
};

TEST_F(ChunkObjects, EachSourceFormResolvesToItsObjectOrCode)
{
    const struct
    {
        const char *text;
        const char *expected;
    } kCases[] = {
        // Cards, by every selector form, of the default stack (current: c1).
        {"this card", "c1@c1"},
        {"card 2", "c2@c2"},
        {"card id {c3}", "c3@c3"},
        {"card \"three\"", "c3@c3"},
        {"card \"window\"", "c1@c1"},
        {"card \"WINDOW\"", "88"},
        {"the last card", "c3@c3"},
        {"next card", "c2@c2"},
        {"the first marked card", "c3@c3"},
        {"card 0", "88"},
        {"card 4", "88"},
        {"card \"nope\"", "88"},
        {"recent card", "88"},
        // Backgrounds, and cards restricted to one.
        {"background 1", "bg"},
        {"background \"bg\"", "bg"},
        {"background \"nope\"", "87"},
        {"this background", "bg"},
        {"next background", "cg"},
        {"card 2 of this background", "c2@c2"},
        {"card 2 of background \"bg\"", "c2@c2"},
        {"card 3 of background \"bg\"", "88"},
        {"card 3", "c3@c3"},
        // Controls on the current card, by layer; the background's child
        // counts first.
        {"button 1", "b3@c1"},
        {"button 2", "b1@c1"},
        {"card button 1", "b1@c1"},
        {"background button 1", "b3@c1"},
        {"button \"b2\"", "b2@c1"},
        {"the last button", "inner@c1"},
        {"button 5", "89"},
        {"button id {b1}", "b1@c1"},
        // A shared background's control is meant for the card named.
        {"button \"b3\" of card 2", "b3@c2"},
        {"button \"b1\" of card 2", "89"},
        {"card button 1 of card 2", "89"},
        {"button 1 of background 1", "b3"},
        {"button id {b1} of card 2", "89"},
        // Without a card part an id off the card is found in the stack.
        {"field id {f1}", "f1@c1"},
        {"field 1", "89"},
        {"field 1 of card 2", "f1@c2"},
        // Groups on a card and controls inside them.
        {"group 2 of card 1", "cg@c1"},
        {"group \"cg\"", "cg@c1"},
        {"group id {cg}", "cg@c1"},
        {"group 3", "87"},
        {"button 1 of group \"cg\"", "inner@c1"},
        {"button 2 of group \"cg\"", "89"},
        {"button \"b3\" of group 1 of card 2", "b3@c2"},
        // Stacks, substacks, and the chain below them.
        {"this stack", "stack"},
        {"stack \"Sub\"", "sub"},
        {"stack id 77", "sub"},
        {"stack id 78", "91"},
        {"stack \"Nope\"", "91"},
        {"card 1 of stack \"Other\"", "o1@id5001"},
        {"button \"b1\" of card 1 of stack \"Main\"", "b1@c1"},
        {"button \"b1\" of card 1 of stack \"Nope\"", "91"},
        // Owners, things below a button, clips and menus.
        {"owner of button \"b1\"", "c1"},
        {"owner of button \"inner\"", "cg"},
        {"the owner of card 2", "stack"},
        // A main stack has no owner; a substack's is its main stack.
        {"the owner of this stack", "92"},
        {"the owner of stack \"Sub\"", "stack"},
        {"field 1 of button \"b1\"", "94"},
        {"audioclip 1", "89"},
        {"videoclip \"v\"", "89"},
        {"menu 1", "87"},
    };
    tags[o1] = "o1";
    for (const auto &t_case : kCases)
        EXPECT_EQ(Resolve(t_case.text), t_case.expected) << t_case.text;
    // "recent" is one step back in the recent cards, which stay as they are.
    g_recent_cards.addCard(c2);
    g_recent_cards.addCard(c3);
    EXPECT_EQ(Resolve("recent card"), "c2@c2");
    EXPECT_EQ(Resolve("recent card"), "c2@c2");

    // Sources kept by the message path and the object classes: the target
    // with its part id, the templates that exist.
    EXPECT_EQ(Resolve("the target"), "92");
    TQTarget.set(b3->getHandle(), c2->getId());
    EXPECT_EQ(Resolve("the target"), "b3@c2");
    EXPECT_EQ(Resolve("button \"inner\" of the target"), "b3@c2");
    TQTarget.set(nullptr, 0);
    EXPECT_EQ(Resolve("the templateButton"), "92");
    TQGroup *t_template = g_template_group;
    g_template_group = cg;
    EXPECT_EQ(Resolve("button 1 of the templateGroup"), "inner");
    g_template_group = t_template;
    // Menus are buttons of the menu bar.
    TQObjectHandleAssign(g_defaultmenubar, cg);
    EXPECT_EQ(Resolve("menu 1"), "inner@c1");
    EXPECT_EQ(Resolve("menu \"b1\""), "89");
    TQObjectHandleAssign(g_defaultmenubar, nullptr);
    // No lookup leaves a filter behind.
    EXPECT_EQ(stack->findCard(kTQChunkByNameOrNumber, TQSTR("3"), kTQObjectTypeCard), c3);
    EXPECT_EQ(stack->getState() & kTQStackStateMarkedOnly, 0u);
}

// An object text resolves when its chunk parses (wholly, when strict);
// otherwise it names no object, and the resolving form records 69.
TEST_F(ChunkObjects, ObjectTextsResolveWhenTheirChunkParses)
{
    const struct
    {
        const char *text;
        bool strict;
        const char *expected;  // the tag, or the codes recorded
        bool parsed;
    } kCases[] = {
        {"stack \"Other\"", true, "other", true},
        {"card \"three\"", true, "c3", true},
        {"button \"b2\"", true, "b2", true},
        {"stack \"Other\" and more", true, "69", true},
        {"stack \"Other\" and more", false, "other", true},
        {"stack \"Nope\"", true, "69", true},
        {"", true, "69", false},
        {"of", true, "69", false},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_text = MakeString(t_case.text);
        TQObjectPart t_object;
        bool t_parsed = false;
        TQEngineParseObjectString(t_text, t_case.strict, t_object, t_parsed);
        EXPECT_EQ(t_parsed, t_case.parsed) << t_case.text;
        std::string t_out = t_object.object != nullptr ? Tag(t_object.object) : "";
        EXPECT_EQ(ErrorText(), "") << t_case.text;
        if (t_case.strict)
        {
            TQExecContext t_ctxt;
            TQObjectPart t_resolved;
            TQEngineResolveObjectString(t_ctxt, t_text, t_resolved);
            EXPECT_EQ(t_resolved.object, t_object.object) << t_case.text;
            if (t_resolved.object == nullptr)
                t_out = ErrorText().substr(0, 2);
            TQExecErrors->clear();
        }
        EXPECT_EQ(t_out, t_case.expected) << t_case.text;
        TQValueRelease(t_text);
    }
}

// "me" is a field's or a button's text and any other object's name.
TEST_F(ChunkObjects, MeIsTheTextOfAFieldOrButtonElseTheName)
{
    const std::pair<TQObject *, const char *> kCases[] = {
        {c1, "card \"one\""}, {stack, "stack \"Main\""}, {f1, ""}, {b1, ""}, {nullptr, ""}};
    for (const auto &t_case : kCases)
    {
        TQExecContext t_ctxt;
        t_ctxt.object = t_case.first != nullptr ? t_case.first->getHandle() : nullptr;
        TQStringRef t_me = nullptr;
        TQEngineEvalMe(t_ctxt, t_me);
        ASSERT_FALSE(t_ctxt.isFailed()) << t_case.second << ErrorText();
        EXPECT_EQ(NativeText(t_me), t_case.second);
        TQValueRelease(t_me);
    }
}

// "the target" names the target; the bare word gives a field target's text.
TEST_F(ChunkObjects, TargetFunctionForms)
{
    auto t_eval = [](const char *text) -> std::string {
        TQStringRef t_text = MakeString(text);
        TQScriptLexer t_lexer;
        EXPECT_TRUE(t_lexer.initWithString(t_text));
        TQValueRelease(t_text);
        TQExpression *t_root = nullptr;
        uint32_t t_parsed = t_lexer.parseExpression(false, false, t_root);
        t_lexer.finalize();
        if (t_parsed == 0)
        {
            delete t_root;
            return "<parse>";
        }
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        t_root->eval(t_ctxt, t_value);
        delete t_root;
        std::string t_out = "<failed>";
        if (!t_ctxt.isFailed() && t_value.type == kTQExecTypeString)
            t_out = NativeText(t_value.payload.stringref);
        TQExecValueFree(t_value);
        return t_out;
    };
    const struct
    {
        TQObject *target;
        const char *text;
        const char *expected;
    } kCases[] = {
        {f1, "the target", "field \"f1\""}, {f1, "target()", "field \"f1\""}, {f1, "target", ""},
        {c1, "target", "card \"one\""},     {nullptr, "the target", ""},         {c1, "target(1)", "<parse>"},
    };
    for (const auto &t_case : kCases)
    {
        TQTarget.set(t_case.target != nullptr ? t_case.target->getHandle() : nullptr, 0);
        EXPECT_EQ(t_eval(t_case.text), t_case.expected) << t_case.text;
    }
    TQTarget.set(nullptr, 0);
}

TEST_F(ChunkObjects, CountsObjectsOfTheObjectNamed)
{
    const struct
    {
        const char *text;
        uint32_t type;
        uint32_t layer;
        uindex_t count;
    } kCases[] = {
        {"this stack", kTQChunkCard, 0, 3},
        {"this stack", kTQChunkMarked, 0, 1},
        {"stack \"Main\"", kTQChunkStack, 0, 1},
        {"stack \"Main\"", kTQChunkButton, 0, 4},
        {"card 1", kTQChunkButton, 0, 4},
        {"card 1", kTQChunkButton, kTQChunkCard, 3},
        {"card 1", kTQChunkButton, kTQChunkBackground, 1},
        {"card 1", kTQChunkGroup, 0, 2},
        {"card 1", kTQChunkControl, 0, 6},
        {"card 2", kTQChunkField, 0, 1},
        {"group \"cg\"", kTQChunkButton, 0, 1},
        {"group \"cg\"", kTQChunkGroup, 0, 0},
        {"background 1", kTQChunkCard, 0, 2},
        {"card 1 of stack \"Other\"", kTQChunkButton, 0, 0},
    };
    for (const auto &t_case : kCases)
    {
        TQChunk *t_chunk = Parse(t_case.text);
        TQExecContext t_ctxt;
        uindex_t t_count = 99;
        EXPECT_TRUE(t_chunk->count(t_ctxt, t_case.type, t_count, t_case.layer)) << t_case.text;
        EXPECT_EQ(t_count, t_case.count) << t_case.text << " type " << t_case.type;
        delete t_chunk;
    }

    // A chunk without object parts counts in the default stack.
    TQChunk t_empty(kTQChunkKindObject);
    TQExecContext t_ctxt;
    uindex_t t_count = 0;
    EXPECT_TRUE(t_empty.count(t_ctxt, kTQChunkCard, t_count));
    EXPECT_EQ(t_count, 3u);

    // A stack that is not there fails the count with its code.
    TQChunk *t_missing = Parse("stack \"Nope\"");
    EXPECT_FALSE(t_missing->count(t_ctxt, kTQChunkCard, t_count));
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    EXPECT_EQ(ErrorText(), "91,0,0");
    delete t_missing;
}

// 'the number of <plural> [of <container>]' counts through the chunk; the
// words after "the" are what the property node parses.
TEST_F(ChunkObjects, TheNumberOfCountsObjectsAndText)
{
    const struct
    {
        const char *text;
        const char *value;
        const char *parse_errors;
    } kCases[] = {
        {"number of cards", "3", ""},
        {"number of marked cards", "1", ""},
        {"number of buttons", "4", ""},
        {"number of buttons of card 2", "1", ""},
        {"number of card buttons of card 1", "3", ""},
        {"number of background buttons of card 1", "1", ""},
        {"number of fields in the card 2", "1", ""},
        {"number of cards of stack \"Other\"", "1", ""},
        {"number of lines of (\"a\" & return & \"b\")", "2", ""},
        {"number of items of \"a,b,c\"", "3", ""},
        {"number of words on \"one two\"", "2", ""},
        {"number of bytes of \"abc\"", "3", ""},
        // Text has no default container.
        {"number of lines", nullptr, "293"},
        {"number of lines to 3", nullptr, "298"},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_text = MakeString(t_case.text);
        TQScriptLexer t_lexer;
        ASSERT_TRUE(t_lexer.initWithString(t_text));
        TQValueRelease(t_text);
        TQProperty t_property;
        uint32_t t_parsed = t_property.parse(t_lexer, true);
        t_lexer.finalize();
        TQStringRef t_errors = nullptr;
        ASSERT_TRUE(TQParseErrors->copyText(t_errors));
        std::string t_codes = NativeText(t_errors);
        TQValueRelease(t_errors);
        TQParseErrors->clear();
        EXPECT_EQ(t_codes.substr(0, t_codes.find(',')), t_case.parse_errors) << t_case.text;
        if (t_case.value == nullptr)
        {
            EXPECT_EQ(t_parsed, 0u) << t_case.text;
            continue;
        }
        ASSERT_EQ(t_parsed, 1u) << t_case.text;
        EXPECT_EQ(t_property.getPropertyId(), kTQPropertyNumber);
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        t_property.eval(t_ctxt, t_value);
        ASSERT_FALSE(t_ctxt.isFailed()) << t_case.text << ": " << ErrorText();
        EXPECT_EQ(t_value.type, kTQExecTypeUInt) << t_case.text;
        EXPECT_EQ(std::to_string(t_value.payload.uint), t_case.value) << t_case.text;
        TQExecValueFree(t_value);
    }
}

TEST_F(ChunkObjects, ThereIsAnObjectRecordsNothing)
{
    const struct
    {
        const char *text;
        bool result;
    } kCases[] = {
        {"there is a button \"b1\"", true},
        {"there is a button 99", false},
        {"there is not a button 99", true},
        {"there is a card id {c3}", true},
        {"there is a stack \"Nope\"", false},
        {"there is a field 1 of button 1", false},
        {"there is not a stack \"Sub\"", false},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_text = MakeString(Expand(t_case.text).c_str());
        TQScriptLexer t_lexer;
        ASSERT_TRUE(t_lexer.initWithString(t_text));
        TQValueRelease(t_text);
        TQExpression *t_expression = nullptr;
        ASSERT_EQ(t_lexer.parseExpression(false, false, t_expression), 1u) << t_case.text;
        t_lexer.finalize();
        TQExecContext t_ctxt;
        bool t_result = !t_case.result;
        EXPECT_TRUE(t_ctxt.evalAsBoolean(t_expression, 1, t_result)) << t_case.text;
        EXPECT_EQ(t_result, t_case.result) << t_case.text;
        EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal) << t_case.text;
        delete t_expression;
    }
    EXPECT_EQ(ErrorText(), "");
}

// Object sources the engine can answer: the focused object falls back to
// the default stack's card; a control source gives the card it lies on.
TEST_F(ChunkObjects, FocusedObjectIsTheCardWithoutFocus)
{
    TQExecContext t_ctxt;
    TQObjectPart t_object;
    TQChunkGetFocusedObject(t_ctxt, t_object);
    EXPECT_EQ(t_object.object, c1);
    TQChunkGetFirstStack(t_ctxt, t_object);
    EXPECT_EQ(t_object.object, stack);
    EXPECT_EQ(TQChunkGetCardIdOf(inner), c1->getId());
    EXPECT_EQ(TQChunkGetCardIdOf(f1), c2->getId());
    EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
}

}  // namespace
