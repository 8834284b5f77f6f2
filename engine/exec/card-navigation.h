// The operations behind going to cards, the card histories, locks, marking,
// relayering, closing and saving stacks and the lists of open stacks. Each
// takes the running context first; failures are recorded there.
#pragma once

#include "engine/runtime/geometry.h"
#include "engine/script/function-ids.h"
#include "engine/script/exec-context.h"
#include "foundation/value.h"

#include <cstdint>

class TQCard;
class TQExpression;
class TQObject;
class TQStack;
class TQStatement;

// Visibility of a go: 0 unchanged, 1 shown, 2 hidden ("invisibly").
constexpr uint32_t kTQGoVisibilityUnchanged = 0;
constexpr uint32_t kTQGoVisibilityVisible = 1;
constexpr uint32_t kTQGoVisibilityInvisible = 2;

// Relations of relayer: 0 none written, 1 before, 2 after, 3 to front of,
// 4 to back of.
constexpr uint32_t kTQRelayerNone = 0;
constexpr uint32_t kTQRelayerBefore = 1;
constexpr uint32_t kTQRelayerAfter = 2;
constexpr uint32_t kTQRelayerFront = 3;
constexpr uint32_t kTQRelayerBack = 4;

// ---- go ----
// A null card leaves "No such card" in an empty result and nothing else.
void TQInterfaceExecGoCardAsMode(TQExecContext &ctxt, TQCard *card, int32_t mode, uint32_t visibility,
                                 bool this_window);
// Into the window of another stack: that needs windows, so a window that is
// not the card's own stack's records kTQExecErrorGoWindow.
void TQInterfaceExecGoCardInWindow(TQExecContext &ctxt, TQCard *card, TQStringRef window, uint32_t visibility,
                                   bool this_window);
void TQInterfaceExecGoRecentCard(TQExecContext &ctxt);
// The count is truncated to a 16-bit integer.
void TQInterfaceExecGoInHistory(TQExecContext &ctxt, bool forward, double count);
void TQInterfaceExecGoHistoryEnd(TQExecContext &ctxt, bool start);
void TQInterfaceExecGoHome(TQExecContext &ctxt, TQCard *card);

// A stack from stack text (stack-file data or a script-only stack's text),
// added to the stacks as a file's would be; false with the reason in the
// result.
[[nodiscard]] bool TQInterfaceLoadStackFromText(TQExecContext &ctxt, TQStringRef text, TQStack *&r_stack);

// Loads the stack again from its file and opens it in the mode it was in;
// the home stack cannot be reverted (kTQExecErrorRevertHome).
void TQStackRevert(TQExecContext &ctxt, TQStack *stack);

// ---- pushed cards ----
void TQInterfaceExecPushRecentCard(TQExecContext &ctxt);
void TQInterfaceExecPushCurrentCard(TQExecContext &ctxt);
void TQInterfaceExecPushCard(TQExecContext &ctxt, TQCard *card);
void TQInterfaceExecPopToLast(TQExecContext &ctxt);
void TQInterfaceEvalPoppedCard(TQExecContext &ctxt, TQStringRef &r_long_id);

// ---- stacks ----
// "closeStackRequest" to the stack's current card may refuse (handled).
void TQInterfaceExecCloseStack(TQExecContext &ctxt, TQStack *stack);
void TQInterfaceExecCloseDefaultStack(TQExecContext &ctxt);
// "%d.%d[.%d]" as first x 1000 + second x 100 + third x 10; false when it
// does not read or lies outside 2400-8098 and is not 8100.
[[nodiscard]] bool TQStackParseSaveVersion(TQStringRef text, int32_t &r_version);
void TQInterfaceExecSaveStack(TQExecContext &ctxt, TQStack *stack);
void TQInterfaceExecSaveStackAs(TQExecContext &ctxt, TQStack *stack, TQStringRef path);
void TQInterfaceExecSaveStackWithVersion(TQExecContext &ctxt, TQStack *stack, TQStringRef version);
void TQInterfaceExecSaveStackAsWithVersion(TQExecContext &ctxt, TQStack *stack, TQStringRef path,
                                           TQStringRef version);
void TQInterfaceExecSaveStackWithNewestFormat(TQExecContext &ctxt, TQStack *stack);
void TQInterfaceExecSaveStackAsWithNewestFormat(TQExecContext &ctxt, TQStack *stack, TQStringRef path);
void TQInterfaceExecShowAllCards(TQExecContext &ctxt);
void TQInterfaceExecShowMarkedCards(TQExecContext &ctxt);
void TQInterfaceExecShowCards(TQExecContext &ctxt, uint32_t count);
// The open stacks' short names, front first.
void TQInterfaceEvalOpenStacks(TQExecContext &ctxt, TQStringRef &r_result);
// The top stack's long name; empty without one.
void TQInterfaceEvalTopStack(TQExecContext &ctxt, TQStringRef &r_result);

// ---- moving and hiding ----
// Duration units: the ids of "milliseconds", "seconds" and "ticks".
constexpr uint32_t kTQMoveUnitMilliseconds = kTQFunctionMilliseconds;
constexpr uint32_t kTQMoveUnitSeconds = kTQFunctionSeconds;
constexpr uint32_t kTQMoveUnitTicks = kTQFunctionTicks;
void TQInterfaceExecMoveObjectBetween(TQExecContext &ctxt, TQObject *object, TQPoint start, TQPoint end,
                                      double duration, uint32_t unit, bool wait, bool messages);
// One point: from the object's centre to it (relative: by it); more: the
// path as given; none: nothing.
void TQInterfaceExecMoveObjectAlong(TQExecContext &ctxt, TQObject *object, const TQPoint *points, uindex_t count,
                                    bool relative, double duration, uint32_t unit, bool wait, bool messages);
// Background editing: the group's stack starts editing it
// (kTQExecErrorEditCannotModify when the stack may not be changed); stopping
// ends it in the group's stack or the default stack.
void TQInterfaceExecStartEditingGroup(TQExecContext &ctxt, TQObject *group);
void TQInterfaceExecStopEditingGroup(TQExecContext &ctxt, TQObject *group);
void TQInterfaceExecStopEditingDefaultStack(TQExecContext &ctxt);
// Stops the object's move where it is; nothing when it is not moving.
void TQInterfaceExecStopMovingObject(TQExecContext &ctxt, TQObject *object);
void TQInterfaceExecHideObject(TQExecContext &ctxt, TQObject *object, uint32_t part);
// While the screen is locked the object is only hidden; otherwise the effect
// statement queues its effect first (kTQExecErrorBadEffect when it fails).
void TQInterfaceExecHideObjectWithEffect(TQExecContext &ctxt, TQObject *object, uint32_t part,
                                         TQStatement *effect);
// With a location the object moves there first; a location it cannot take
// fails the status without a code.
void TQInterfaceExecShowObject(TQExecContext &ctxt, TQObject *object, uint32_t part, const TQPoint *location);
// While the screen is locked the effect is ignored; otherwise the effect
// statement queues its effect after the move (kTQExecErrorShowEffectFailed
// when it fails).
void TQInterfaceExecShowObjectWithEffect(TQExecContext &ctxt, TQObject *object, uint32_t part,
                                         const TQPoint *location, TQStatement *effect);
void TQInterfaceExecHideGroups(TQExecContext &ctxt);
void TQInterfaceExecShowGroups(TQExecContext &ctxt);
void TQInterfaceExecHideMenubar(TQExecContext &ctxt);
void TQInterfaceExecHideTaskbar(TQExecContext &ctxt);
void TQInterfaceExecShowMenubar(TQExecContext &ctxt);
void TQInterfaceExecShowTaskbar(TQExecContext &ctxt);
// The stack named "Message Box" closes, or opens as a palette; without one
// nothing happens.
void TQInterfaceExecHideMessageBox(TQExecContext &ctxt);
void TQInterfaceExecShowMessageBox(TQExecContext &ctxt);
// Group outlines are drawn while this is on.
extern bool g_show_groups;

// The locks are in locks.h.

// ---- marking ----
void TQMarkCard(TQExecContext &ctxt, TQObject *card, uint32_t part, bool mark);
void TQMarkCardsWhere(TQExecContext &ctxt, TQExpression *condition, bool mark);
void TQMarkAllCards(TQExecContext &ctxt, bool mark);
void TQUnmarkCard(TQExecContext &ctxt, TQObject *card, uint32_t part);
void TQUnmarkCardsWhere(TQExecContext &ctxt, TQExpression *condition);
void TQUnmarkAllCards(TQExecContext &ctxt);
// Marks or unmarks the cards whose fields hold the text in the find mode,
// searching only the field when one is given.
void TQMarkCardsByFinding(TQExecContext &ctxt, uint32_t mode, TQStringRef text, TQObject *field, bool mark);

// ---- relayering ----
void TQRelayerToLayer(TQExecContext &ctxt, uint32_t relation, TQObject *control, uint32_t part, uint32_t layer);
void TQRelayerRelativeTo(TQExecContext &ctxt, uint32_t relation, TQObject *control, uint32_t part, TQObject *target,
                         uint32_t target_part);
void TQRelayerRelativeToOwner(TQExecContext &ctxt, uint32_t relation, TQObject *control, uint32_t part);
void TQRelayerControl(TQExecContext &ctxt, uint32_t relation, TQObject *control, uint32_t part, TQObject *target,
                      uint32_t target_part);

// The stack of the object whose handler runs; null when none.
TQStack *TQExecRunningStack(TQExecContext &ctxt);
// Whether the result holds nothing (cleared or empty).
bool TQResultIsEmpty();
