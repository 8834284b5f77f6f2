// The answer and ask dialogs. Each shows either the platform's own chooser
// (files, folders, colours) or a dialog stack of the application found by
// name: "Answer Dialog", "Ask Dialog", "File Selector", "Color Chooser". A
// dialog stack reads its request from the global "TQdialogdata" and puts
// the answer back there before it closes. The operations leave the answer
// in "it" and "Cancel" or a file type in the result.
#pragma once

#include "engine/runtime/colour.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"

#include <cstdint>

// The platform's own choosers, registered at start-up by a platform that
// has them. Each answers false when it could not show its dialog.
struct TQDialogNativeChoosers
{
    enum FileKind : uint32_t
    {
        kAnswerFile = 0,
        kAnswerFolder = 1,
        kAskFile = 2,
    };
    // Options: bit 0 sheet, bit 1 several. Chosen paths one per line, empty
    // for no choice; the type chosen or null.
    bool (*choose_file)(FileKind kind, TQStringRef title, TQStringRef prompt, TQStringRef filter,
                        const TQStringRef *types, uindex_t type_count, TQStringRef initial, uint32_t options,
                        TQStringRef &r_chosen, TQStringRef &r_type);
    bool (*choose_color)(TQStringRef title, const TQColor &initial, bool sheet, bool &r_chosen, TQColor &r_colour);
    // The 16 custom colours of the colour chooser; a count of 0 when the
    // chooser keeps none.
    void (*get_custom_colors)(TQColor *r_colours, uindex_t &r_count);
    void (*set_custom_colors)(const TQColor *colours, uindex_t count);
};

// Null withdraws them. The record must outlive the registration.
void TQDialogSetNativeChoosers(const TQDialogNativeChoosers *choosers);
// The window the platform's own dialogs stay above: the default stack's
// while it is open in one, else the top stack's; 0 when neither is.
TQWindowId TQDialogOwnerWindow();

// The request built from the kind word and values, the stack run modally
// (or as a sheet), the answer read back. False when the open failed (the
// status is then an error). A missing stack gives an empty text and, for
// ask, cancelled.
bool TQDialogRunAnswerStack(TQExecContext &ctxt, const char *stack_name, const char *kind_word, bool sheet,
                            const TQStringRef *values, uindex_t count, TQStringRef &r_text);
// The same, saying whether a stack of that name was found and run.
bool TQDialogRunAnswerStack(TQExecContext &ctxt, const char *stack_name, const char *kind_word, bool sheet,
                            const TQStringRef *values, uindex_t count, bool &r_found, TQStringRef &r_text);
bool TQDialogRunAskStack(TQExecContext &ctxt, const char *stack_name, const char *kind_word, bool sheet,
                         const TQStringRef *values, uindex_t count, bool &r_cancelled, TQStringRef &r_text);

// Null prompts, defaults and paths are absent values.
void TQDialogExecAnswerNotify(TQExecContext &ctxt, uint32_t kind, TQStringRef prompt, const TQStringRef *buttons,
                              uindex_t count, TQStringRef title, bool sheet);
void TQDialogExecAnswerColor(TQExecContext &ctxt, const TQColor *initial, TQStringRef title, bool sheet);
void TQDialogExecAnswerFileWithFilter(TQExecContext &ctxt, bool several, TQStringRef prompt, TQStringRef initial,
                                      TQStringRef filter, TQStringRef title, bool sheet);
void TQDialogExecAnswerFileWithTypes(TQExecContext &ctxt, bool several, TQStringRef prompt, TQStringRef initial,
                                     const TQStringRef *types, uindex_t count, TQStringRef title, bool sheet);
void TQDialogExecAnswerFolder(TQExecContext &ctxt, bool several, TQStringRef prompt, TQStringRef initial,
                              TQStringRef title, bool sheet);
void TQDialogExecAskQuestion(TQExecContext &ctxt, uint32_t kind, TQStringRef prompt, TQStringRef answer, bool hint,
                             TQStringRef title, bool sheet);
void TQDialogExecAskPassword(TQExecContext &ctxt, bool clear, TQStringRef prompt, TQStringRef answer, bool hint,
                             TQStringRef title, bool sheet);
void TQDialogExecAskFile(TQExecContext &ctxt, TQStringRef prompt, TQStringRef initial, TQStringRef title,
                         bool sheet);
void TQDialogExecAskFileWithFilter(TQExecContext &ctxt, TQStringRef prompt, TQStringRef initial, TQStringRef filter,
                                   TQStringRef title, bool sheet);
void TQDialogExecAskFileWithTypes(TQExecContext &ctxt, TQStringRef prompt, TQStringRef initial,
                                  const TQStringRef *types, uindex_t count, TQStringRef title, bool sheet);
