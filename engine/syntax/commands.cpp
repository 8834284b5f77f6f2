#include "engine/syntax/commands.h"

TQStatement *TQCommandStatementCreate(uint16_t id)
{
    switch (id)
    {
    case 5:
        return new TQAssertCommand;
    case 8:
        return new TQBreakpointCommand;
    case 9:
        return new TQCallCommand;
    case 10:
        return new TQCancelCommand;
    case 23:
        return new TQDebugDoCommand;
    case 29:
        return new TQDispatchCommand;
    case 31:
        return new TQDoCommand;
    case 45:
        return new TQGetCommand;
    case 54:
        return new TQIncludeCommand;
    case 55:
        return new TQInsertScriptCommand;
    case 60:
        return new TQStartCommand(8);
    case 63:
        return new TQLockCommand;
    case 64:
        return new TQLogCommand;
    case 85:
        return new TQPutCommand;
    case 86:
        return new TQQuitCommand;
    case 98:
        return new TQRequireCommand;
    case 101:
        return new TQReturnCommand;
    case 106:
        return new TQHandlerKeywordCommand;
    case 110:
        return new TQSendCommand;
    case 111:
        return new TQSetCommand;
    case 116:
        return new TQStartCommand;
    case 117:
        return new TQStopCommand;
    case 132:
        return new TQUnlockCommand;
    case 135:
        return new TQWaitCommand;
    case 2:
        return new TQAddCommand;
    case 118:
        return new TQSubtractCommand;
    case 69:
        return new TQMultiplyCommand;
    case 30:
        return new TQDivideCommand;
    case 15:
        return new TQCombineCommand;
    case 115:
        return new TQSplitCommand;
    case 130:
        return new TQUnionCommand(1);
    case 57:
        return new TQUnionCommand(3);
    case 27:
        return new TQUnionCommand(5);
    case 119:
        return new TQUnionCommand(6);
    case 3:
        return new TQAnswerCommand;
    case 4:
        return new TQAskCommand;
    case 113:
        return new TQShowCommand;
    case 50:
        return new TQHideCommand;
    case 6:
        return new TQBeepCommand;
    case 12:
        return new TQClickCommand;
    case 33:
        return new TQDragCommand;
    case 44:
        return new TQFocusCommand;
    case 68:
        return new TQMoveCommand;
    case 125:
        return new TQTypeCommand;
    case 11:
        return new TQChooseCommand;
    case 32:
        return new TQDomenuCommand;
    case 36:
        return new TQEditCommand;
    case 99:
        return new TQResetCommand;
    case 100:
        return new TQResolveCommand;
    case 47:
        return new TQGoCommand;
    case 78:
        return new TQPopCommand;
    case 84:
        return new TQPushCommand;
    case 13:
        return new TQCloneCommand;
    case 19:
        return new TQCopyCommand;
    case 20:
        return new TQCreateCommand;
    case 22:
        return new TQCutCommand;
    case 26:
        return new TQDeleteCommand;
    case 75:
        return new TQPasteCommand;
    case 122:
        return new TQSubwindowCommand(1);
    case 67:
        return new TQSubwindowCommand(3);
    case 73:
        return new TQSubwindowCommand(4);
    case 66:
        return new TQSubwindowCommand(5);
    case 112:
        return new TQSubwindowCommand(6);
    case 83:
        return new TQSubwindowCommand(7);
    case 79:
        return new TQSubwindowCommand(8);
    case 72:
        return new TQSubwindowCommand(9);
    case 34:
        return new TQSubwindowCommand(13);
    case 109:
        return new TQSelectCommand;
    case 37:
        return new TQEnableCommand;
    case 28:
        return new TQDisableCommand;
    case 51:
        return new TQHiliteCommand;
    case 129:
        return new TQUnhiliteCommand;
    case 49:
        return new TQGroupCommand;
    case 128:
        return new TQUngroupCommand;
    case 76:
        return new TQPlaceCommand;
    case 92:
        return new TQRemoveCommand;
    case 90:
        return new TQRelayerCommand;
    case 48:
        return new TQGrabCommand;
    case 43:
        return new TQFlipCommand;
    case 104:
        return new TQRotateCommand;
    case 21:
        return new TQCropCommand;
    case 105:
        return new TQSaveCommand;
    case 16:
        return new TQCompactCommand;
    case 102:
        return new TQRevertCommand;
    case 62:
        return new TQLoadCommand(false);
    case 131:
        return new TQUnloadCommand;
    case 59:
        return new TQLaunchCommand;
    case 80:
        return new TQPostCommand;
    case 88:
        return new TQRecordCommand;
    case 93:
        return new TQRenameCommand;
    case 95:
        return new TQReplaceCommand;
    case 127:
        return new TQUndoCommand;
    case 89:
        return new TQRedoCommand;
    case 25:
        return new TQDefineCommand;
    case 126:
        return new TQUndefineCommand;
    case 42:
        return new TQFindCommand;
    case 65:
        return new TQMarkCommand;
    case 133:
        return new TQUnmarkCommand;
    case 114:
        return new TQSortCommand;
    case 18:
        return new TQConvertCommand;
    case 1:
        return new TQAcceptCommand;
    case 96:
        return new TQReplyCommand;
    case 97:
        return new TQRequestCommand;
    case 77:
        return new TQPlayCommand;
    case 81:
        return new TQPrepareCommand;
    case 71:
        return new TQOpenCommand;
    case 14:
        return new TQCloseCommand;
    case 58:
        return new TQKillCommand;
    case 107:
        return new TQSecureCommand;
    case 87:
        return new TQReadCommand;
    case 136:
        return new TQWriteCommand;
    case 108:
        return new TQSeekCommand;
    case 41:
        return new TQFilterCommand;
    case 38:
        return new TQEncryptCommand;
    case 24:
        return new TQDecryptCommand;
    case 82:
        return new TQPrintCommand;
    case 56:
        return new TQInternalCommand;
    case 53:
        return new TQImportCommand;
    case 40:
        return new TQExportCommand;
    default:
        return nullptr;
    }
}
