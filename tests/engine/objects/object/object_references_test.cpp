// Object references and property expressions as scripts write them,
// evaluated in a button's context on a stack built in code.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/messages/behaviors.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/object/object-references.h"
#include "engine/objects/object/property-table.h"
#include "engine/runtime/object-text.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/parse-factories.h"
#include "engine/script/variable.h"
#include "engine/syntax/object-chunks.h"
#include "engine/syntax/property.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class ObjectReferencesTest : public CardFixture
{
protected:
    // Puts a button "OK" on the first card and a background group on the second, then makes the
    // first card current. In the tests "me" is that button, "this card" is the first card and the
    // group is only on the second.
    void SetUp() override
    {
        CardFixture::SetUp();
        first = NewCard(stack, "first");
        second = NewCard(stack, "second");
        second->setName(TQNAME("Second"));
        group = Background(second, "group");
        button = Place(new HiliteControl, first, "btn");
        button->setName(TQNAME("OK"));
        ASSERT_TRUE(stack->setCurrentCard(first, false, false));
        // Building the stack may have logged messages and errors of its own. Both are emptied so
        // that a test finds only what it caused.
        log.clear();
        TQExecErrors->clear();
        TQSyntaxInstallObjectText();
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    }

    // Takes back what SetUp added on top of the fixture before the fixture itself goes, and nulls
    // TQresult so that it does not point at a destroyed variable.
    void TearDown() override
    {
        TQObjectTextSetSeam(nullptr);
        TQresult->destroy();
        TQresult = nullptr;
        CardFixture::TearDown();
    }

    // The value, or "<error N>" with the first error code recorded.
    std::string Eval(TQObject *object, const char *expression)
    {
        // Errors of an earlier expression would otherwise stand first in the list and be reported
        // for this one.
        TQExecErrors->clear();
        TQExecContext t_ctxt;
        TQValueRef t_value = nullptr;
        TQStringRef t_text = MakeString(expression);
        object->evaluate(t_ctxt, t_text, t_value);
        TQValueRelease(t_text);
        std::string t_result;
        if (t_ctxt.status != kTQExecStatusNormal)
        {
            std::string t_errors = ErrorText();
            // Keeps the text up to the first comma, the code of the first error. Without a comma
            // find gives npos and the whole text is kept.
            t_result = "<error " + t_errors.substr(0, t_errors.find(',')) + ">";
        }
        else
        {
            TQStringRef t_string = nullptr;
            t_result = t_ctxt.convertToString(t_value, t_string) ? NativeText(t_string) : "<none>";
            if (t_string != nullptr)
                TQValueRelease(t_string);
        }
        if (t_value != nullptr)
            TQValueRelease(t_value);
        return t_result;
    }

    TQCard *first = nullptr;
    TQCard *second = nullptr;
    TQGroup *group = nullptr;
    HiliteControl *button = nullptr;
};

TEST_F(ObjectReferencesTest, PropertyExpressionsNameObjectsOfTheStack)
{
    // Only the second card gets a size of its own. The first therefore answers with an empty
    // textSize, and its effective textSize falls back to 14.
    second->setFontAttributes(4, nullptr, 18, 0);
    std::string t_group = "group id " + std::to_string(group->getId()) + " of card id " +
                          std::to_string(second->getId()) + " of stack \"Main\"";
    std::string t_by_id = "the long id of group id " + std::to_string(group->getId()) + " of card \"Second\"";
    // The error code depends on the step that fails: 88 for a card, 89 for a button, 87 for a
    // group or menu, and 94 for a text chunk of an object. The card name "window" gives the
    // current card, but only in lower case. The first card has no name, so its short name is its
    // id.
    struct
    {
        std::string expression;
        std::string value;
    } t_cases[] = {
        {"the textSize of card 2", "18"},
        {"the textSize of this card", ""},
        {"the effective textSize of this card", "14"},
        {"the short name of me", "OK"},
        {"the long id of group 1 of card 2", t_group},
        {t_by_id, t_group},
        {"the short name of card \"window\"", "card id " + std::to_string(first->getId())},
        {"the short name of card \"Window\"", "<error 88>"},
        {"the short name of recent card", "<error 88>"},
        {"the short name of marked card 1", "<error 88>"},
        {"the name of button 2", "<error 89>"},
        {"the name of group 2 of card 2", "<error 87>"},
        {"the name of menu 1", "<error 87>"},
        {"the name of button \"OK\"", "button \"OK\""},
        {"char 1 of card 1", "<error 94>"},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Eval(button, t_case.expression.c_str()), t_case.value) << t_case.expression;
    // Marked-only counting ended with the search.
    EXPECT_EQ(stack->getState() & kTQStackStateMarkedOnly, 0u);
}

TEST_F(ObjectReferencesTest, ABackgroundFilterIsClearedAfterTheCardStep)
{
    TQExecContext t_ctxt;
    TQObjectPart t_context;
    TQReferenceCardContext(group, 0, t_context);
    EXPECT_EQ(t_context.object, stack);
    TQObjectPart t_card;
    // This call uses up the filter that the group's context set. If the filter stayed, the call
    // after it would count only cards with the group and answer with the second card.
    TQReferenceCardOfBackgroundByOrdinal(t_ctxt, stack, 0, false, kTQChunkFirst, t_card);
    // Without the filter card 1 is the first card again.
    TQReferenceCardOfBackgroundByOrdinal(t_ctxt, stack, 0, false, kTQChunkFirst, t_card);
    EXPECT_EQ(t_card.object, first);
}

TEST_F(ObjectReferencesTest, AControlByIdWithOnlyAStackGivenIsFoundAnywhere)
{
    TQExecContext t_ctxt;
    TQObjectPart t_found;
    TQReferenceControlOfCardOrStackById(t_ctxt, first, 0, kTQObjectTypeButton, 0, button->getId(), t_found);
    EXPECT_EQ(t_found.object, button);
    // When the button is on the card asked for, the part id names that card.
    EXPECT_EQ(t_found.part_id, first->getId());
    TQReferenceControlOfCardOrStackById(t_ctxt, second, 0, kTQObjectTypeButton, 0, button->getId(), t_found);
    EXPECT_EQ(t_found.object, button);
    // From the second card the same button is still found through the stack, but the part id is 0
    // because it does not lie on that card.
    EXPECT_EQ(t_found.part_id, 0u);
}

TEST_F(ObjectReferencesTest, CustomPropertiesGoThroughGetPropHandlers)
{
    TQExecContext t_ctxt;
    TQExecValue t_value = TQExecValueMakeNone();
    t_value.type = kTQExecTypeValue;
    t_value.payload.valueref = MakeString("v");
    ASSERT_TRUE(button->setCustomProperty(t_ctxt, kTQEmptyName, TQNAME("cX"), nullptr, t_value));
    EXPECT_EQ(Eval(button, "the cX of me"), "v");
    EXPECT_EQ(Eval(first, "the cX of button 1"), "v");
    // A custom property that was never set reads as empty and raises no error.
    EXPECT_EQ(Eval(button, "the cNone of me"), "");
    // The handlers' steps saw the messages, named by the property.
    EXPECT_NE(log.find("btn:cX|"), std::string::npos);

    // A getProp handler reading its own property gets the stored value.
    TQStringRef t_script = MakeString("getProp cX\nreturn the cX of me & \"!\"\nend cX\n");
    button->setScript(t_script);
    TQValueRelease(t_script);
    // The handler adds a single "!" to the stored "v". If reading the property inside the handler
    // called the handler again, the answer could not be "v!".
    EXPECT_EQ(Eval(first, "the cX of button 1"), "v!");
    // With messages locked the stored value is read directly.
    g_lockmessages = true;
    EXPECT_EQ(Eval(first, "the cX of button 1"), "v");
    // The lock is a global, so it has to be released before other tests run.
    g_lockmessages = false;
}

}  // namespace

namespace
{

// Sets a script that parses and one whose end names another handler. Both have to be stored, and
// only the second may raise the failure flag and report "error".
TEST_F(ObjectReferencesTest, AScriptThatDoesNotParseIsKept)
{
    struct
    {
        const char *script;
        bool reported;
    } t_cases[] = {{"on mouseUp\nend mouseUp", false}, {"on mouseUp\nend mouseDown", true}};
    for (const auto &t_case : t_cases)
    {
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        t_value.type = kTQExecTypeValue;
        t_value.payload.valueref = MakeString(t_case.script);
        // Setting the script succeeds even when it does not parse. The failure shows only in the
        // handler flags and in the status property read below.
        ASSERT_TRUE(button->setProperty(t_ctxt, 0, 319, nullptr, false, t_value));
        // The stored script has gained a line break at its end, in both cases.
        EXPECT_EQ(NativeText(button->getScript()), std::string(t_case.script) + "\n");
        EXPECT_EQ((button->getHandlerFlags() & kTQObjectHandlerParseFailed) != 0, t_case.reported);
        TQExecValue t_status = TQExecValueMakeNone();
        ASSERT_TRUE(button->getProperty(t_ctxt, 0, 742, nullptr, false, t_status));
        TQValueRef t_status_ref = nullptr;
        ASSERT_TRUE(t_ctxt.convertExecValueToValue(t_status.type, t_status.payload, t_status_ref));
        // The exec value is freed before the converted one is read, so t_status_ref has to hold a
        // reference of its own. It is released separately below.
        TQExecValueFree(t_status);
        TQStringRef t_status_text = nullptr;
        ASSERT_TRUE(t_ctxt.convertToString(t_status_ref, t_status_text));
        EXPECT_EQ(NativeText(t_status_text), t_case.reported ? "error" : "compiled");
        TQValueRelease(t_status_text);
        TQValueRelease(t_status_ref);
        TQValueRef t_result = nullptr;
        ASSERT_TRUE(TQresult->copyValue(t_result));
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(t_ctxt.convertToString(t_result, t_text));
        // A script that parses must leave the result empty. For the other one the text is not
        // compared.
        if (!t_case.reported)
        {
            EXPECT_EQ(NativeText(t_text), "");
        }
        TQValueRelease(t_text);
        TQValueRelease(t_result);
    }
}

}  // namespace

namespace
{

// The property number t_set writes through; the tests read the same property back as "the
// behavior".
constexpr uint32_t kBehavior = 620;

TEST_F(ObjectReferencesTest, ABehaviorIsAButtonOrStackThatDoesNotLoopBack)
{
    HiliteControl *t_parent = Place(new HiliteControl, first, "parent");
    t_parent->setName(TQNAME("Parent"));
    // Sets the behaviour from text and reports "ok" or the first error code. Both the return value
    // and the context are checked, so a failure noted in only one of them still counts.
    auto t_set = [&](TQObject *object, const char *text) {
        TQExecErrors->clear();
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        t_value.type = kTQExecTypeValue;
        t_value.payload.valueref = MakeString(text);
        bool t_ok = object->setProperty(t_ctxt, 0, kBehavior, nullptr, false, t_value) && !t_ctxt.isFailed();
        std::string t_errors = ErrorText();
        return t_ok ? std::string("ok") : "<error " + t_errors.substr(0, t_errors.find(',')) + ">";
    };
    EXPECT_EQ(t_set(button, "button \"Parent\""), "ok");
    // The behaviour was given by name but is reported by id and stack.
    EXPECT_EQ(Eval(button, "the behavior of me"),
              "button id " + std::to_string(t_parent->getId()) + " of stack \"Main\"");
    EXPECT_EQ(button->getBehavior()->getObject(), t_parent);
    // The button already has Parent as its behaviour, so this would close a circle from Parent to
    // the button and back. It depends on the first assignment above having worked.
    EXPECT_EQ(t_set(t_parent, "button \"OK\""), "<error 678>");
    // A card exists but cannot be a behaviour, and it fails with the same code as the button below
    // that does not exist.
    EXPECT_EQ(t_set(t_parent, "card 1"), "<error 673>");
    EXPECT_EQ(t_set(t_parent, "button \"Missing\""), "<error 673>");
    EXPECT_EQ(t_set(button, "stack \"Main\""), "ok");
    EXPECT_EQ(Eval(button, "the behavior of me"), "stack \"Main\"");
    // Empty text removes the behaviour and is not treated as an object that cannot be found.
    EXPECT_EQ(t_set(button, ""), "ok");
    EXPECT_EQ(Eval(button, "the behavior of me"), "");
}

}  // namespace
