/*
 * Turns a numeric statement id into a newly allocated command object, using one switch and no
 * state of its own. The result comes back as a TQStatement, so the caller drives it through the
 * virtual parse and exec without knowing the class. A new object holds nothing but its defaults
 * and the constructor arguments given here; the script's words reach it later through parse, which
 * therefore has to come before exec. Keywords that are variants of one command either get a small
 * subclass or share a class and differ by a number passed here. An id outside the switch gives
 * nullptr.
 */
#include "engine/syntax/commands.h"

// Keeps no pointer to what it allocates, so the object belongs to the caller. Deleting it through
// the TQStatement pointer is correct, because the base destructor is virtual: the command classes
// override it.
TQStatement *TQCommandStatementCreate(uint16_t id)
{
    switch (id)
    {
    case kTQStatementAssert:
        return new TQAssertCommand;
    case kTQStatementBreakpoint:
        return new TQBreakpointCommand;
    case kTQStatementCall:
        return new TQCallCommand;
    case kTQStatementCancel:
        return new TQCancelCommand;
    // Shares parse and exec with the plain do command; the subclass differs by starting with the
    // kDebug bit set.
    case kTQStatementDebugDo:
        return new TQDebugDoCommand;
    case kTQStatementDispatch:
        return new TQDispatchCommand;
    case kTQStatementDo:
        return new TQDoCommand;
    case kTQStatementGet:
        return new TQGetCommand;
    case kTQStatementInclude:
        return new TQIncludeCommand;
    case kTQStatementInsert:
        return new TQInsertScriptCommand;
    // Passes kind 8, "using" in the start/stop word table. A nonzero kind also sets m_preset, so
    // this object starts with its kind settled, while kTQStatementStart below builds the same
    // class with kind 0 and m_preset false.
    case kTQStatementLibrary:
        return new TQStartCommand(8);
    case kTQStatementLock:
        return new TQLockCommand;
    case kTQStatementLog:
        return new TQLogCommand;
    case kTQStatementPut:
        return new TQPutCommand;
    case kTQStatementQuit:
        return new TQQuitCommand;
    // An include command whose m_require is 1 instead of 0.
    case kTQStatementRequire:
        return new TQRequireCommand;
    case kTQStatementReturn:
        return new TQReturnCommand;
    case kTQStatementHandlerWord:
        return new TQHandlerKeywordCommand;
    // Has the same base as kTQStatementCall above: send passes true for is_send and call passes
    // false.
    case kTQStatementSend:
        return new TQSendCommand;
    case kTQStatementSet:
        return new TQSetCommand;
    case kTQStatementStart:
        return new TQStartCommand;
    case kTQStatementStop:
        return new TQStopCommand;
    case kTQStatementUnlock:
        return new TQUnlockCommand;
    case kTQStatementWait:
        return new TQWaitCommand;
    // The four arithmetic ids build subclasses that add no code beyond handing a Kind to
    // TQArithmeticCommand.
    case kTQStatementAdd:
        return new TQAddCommand;
    case kTQStatementSubtract:
        return new TQSubtractCommand;
    case kTQStatementMultiply:
        return new TQMultiplyCommand;
    case kTQStatementDivide:
        return new TQDivideCommand;
    case kTQStatementCombine:
        return new TQCombineCommand;
    case kTQStatementSplit:
        return new TQSplitCommand;
    // Four ids share TQUnionCommand, and the number becomes its m_operation. The recursive forms,
    // 2 and 4, have no id in this switch, so an object never starts out recursive.
    case kTQStatementUnion:
        return new TQUnionCommand(1);
    case kTQStatementIntersect:
        return new TQUnionCommand(3);
    case kTQStatementDifference:
        return new TQUnionCommand(5);
    case kTQStatementSymmetric:
        return new TQUnionCommand(6);
    case kTQStatementAnswer:
        return new TQAnswerCommand;
    case kTQStatementAsk:
        return new TQAskCommand;
    case kTQStatementShow:
        return new TQShowCommand;
    case kTQStatementHide:
        return new TQHideCommand;
    case kTQStatementBeep:
        return new TQBeepCommand;
    case kTQStatementClick:
        return new TQClickCommand;
    case kTQStatementDrag:
        return new TQDragCommand;
    case kTQStatementFocus:
        return new TQFocusCommand;
    case kTQStatementMove:
        return new TQMoveCommand;
    case kTQStatementType:
        return new TQTypeCommand;
    case kTQStatementChoose:
        return new TQChooseCommand;
    case kTQStatementDomenu:
        return new TQDomenuCommand;
    case kTQStatementEdit:
        return new TQEditCommand;
    case kTQStatementReset:
        return new TQResetCommand;
    case kTQStatementResolve:
        return new TQResolveCommand;
    case kTQStatementGo:
        return new TQGoCommand;
    case kTQStatementPop:
        return new TQPopCommand;
    case kTQStatementPush:
        return new TQPushCommand;
    case kTQStatementClone:
        return new TQCloneCommand;
    // Copy and cut run the same parse and exec; the object's class alone answers isCut.
    case kTQStatementCopy:
        return new TQCopyCommand;
    case kTQStatementCreate:
        return new TQCreateCommand;
    case kTQStatementCut:
        return new TQCutCommand;
    case kTQStatementDelete:
        return new TQDeleteCommand;
    case kTQStatementPaste:
        return new TQPasteCommand;
    // Nine keywords share TQSubwindowCommand, and the argument is kept as its window mode: a
    // palette, for example, gets 4 and getMode then returns 4. The numbers are not consecutive,
    // jumping from 9 to 13 for drawer, so they can't be derived from the order of the cases.
    case kTQStatementToplevel:
        return new TQSubwindowCommand(1);
    case kTQStatementModeless:
        return new TQSubwindowCommand(3);
    case kTQStatementPalette:
        return new TQSubwindowCommand(4);
    case kTQStatementModal:
        return new TQSubwindowCommand(5);
    case kTQStatementSheet:
        return new TQSubwindowCommand(6);
    case kTQStatementPulldown:
        return new TQSubwindowCommand(7);
    case kTQStatementPopup:
        return new TQSubwindowCommand(8);
    case kTQStatementOption:
        return new TQSubwindowCommand(9);
    case kTQStatementDrawer:
        return new TQSubwindowCommand(13);
    case kTQStatementSelect:
        return new TQSelectCommand;
    // Enable and disable both write the disabled property: enable stores false, disable true.
    case kTQStatementEnable:
        return new TQEnableCommand;
    case kTQStatementDisable:
        return new TQDisableCommand;
    case kTQStatementHilite:
        return new TQHiliteCommand;
    case kTQStatementUnhilite:
        return new TQUnhiliteCommand;
    case kTQStatementGroup:
        return new TQGroupCommand;
    case kTQStatementUngroup:
        return new TQUngroupCommand;
    case kTQStatementPlace:
        return new TQPlaceCommand;
    case kTQStatementRemove:
        return new TQRemoveCommand;
    case kTQStatementRelayer:
        return new TQRelayerCommand;
    case kTQStatementGrab:
        return new TQGrabCommand;
    case kTQStatementFlip:
        return new TQFlipCommand;
    case kTQStatementRotate:
        return new TQRotateCommand;
    case kTQStatementCrop:
        return new TQCropCommand;
    case kTQStatementSave:
        return new TQSaveCommand;
    case kTQStatementCompact:
        return new TQCompactCommand;
    case kTQStatementRevert:
        return new TQRevertCommand;
    // The constructor has no default argument, so false is spelled out here; TQUnloadCommand
    // passes true to the same class.
    case kTQStatementLoad:
        return new TQLoadCommand(false);
    case kTQStatementUnload:
        return new TQUnloadCommand;
    case kTQStatementLaunch:
        return new TQLaunchCommand;
    case kTQStatementPost:
        return new TQPostCommand;
    case kTQStatementRecord:
        return new TQRecordCommand;
    case kTQStatementRename:
        return new TQRenameCommand;
    case kTQStatementReplace:
        return new TQReplaceCommand;
    case kTQStatementUndo:
        return new TQUndoCommand;
    case kTQStatementRedo:
        return new TQRedoCommand;
    case kTQStatementDefine:
        return new TQDefineCommand;
    // Inherits everything from TQDefineCommand, so the two differ in type alone.
    case kTQStatementUndefine:
        return new TQUndefineCommand;
    case kTQStatementFind:
        return new TQFindCommand;
    // Relies on the constructor's default, mark = true; TQUnmarkCommand passes false.
    case kTQStatementMark:
        return new TQMarkCommand;
    case kTQStatementUnmark:
        return new TQUnmarkCommand;
    case kTQStatementSort:
        return new TQSortCommand;
    case kTQStatementConvert:
        return new TQConvertCommand;
    case kTQStatementAccept:
        return new TQAcceptCommand;
    case kTQStatementReply:
        return new TQReplyCommand;
    case kTQStatementRequest:
        return new TQRequestCommand;
    case kTQStatementPlay:
        return new TQPlayCommand;
    case kTQStatementPrepare:
        return new TQPrepareCommand;
    case kTQStatementOpen:
        return new TQOpenCommand;
    case kTQStatementClose:
        return new TQCloseCommand;
    case kTQStatementKill:
        return new TQKillCommand;
    case kTQStatementSecure:
        return new TQSecureCommand;
    case kTQStatementRead:
        return new TQReadCommand;
    case kTQStatementWrite:
        return new TQWriteCommand;
    case kTQStatementSeek:
        return new TQSeekCommand;
    case kTQStatementFilter:
        return new TQFilterCommand;
    // Relies on the default decrypt = false; TQDecryptCommand passes true to the same class.
    case kTQStatementEncrypt:
        return new TQEncryptCommand;
    case kTQStatementDecrypt:
        return new TQDecryptCommand;
    case kTQStatementPrint:
        return new TQPrintCommand;
    case kTQStatementInternal:
        return new TQInternalCommand;
    case kTQStatementImport:
        return new TQImportCommand;
    case kTQStatementExport:
        return new TQExportCommand;
    // Null means that the id is not one of these commands. The caller has to test for it before
    // calling parse.
    default:
        return nullptr;
    }
}
