// The fixed names' globals and the table that makes them.

#include "engine/runtime/predefined-names.h"

#include <cstring>

// Each global starts as null and gets its name only when TQPredefinedNamesCreate walks
// kTQPredefinedNames, whose rows hold the globals' addresses. Code that reads one earlier, such as
// a static initializer, sees null, and so does code that runs after TQPredefinedNamesRelease. The
// definitions follow the table's order, which makes the two lists easy to compare, but only the
// table decides when a name is made. A new name needs a definition here, a row in the table and a
// value of kTQPredefinedNameCount that agrees with the number of rows.
TQNameRef kTQMsgName = nullptr;
// A global defined here without a row in the table still compiles, but it stays null through
// Create and Release, because both functions reach the globals through the table alone.
TQNameRef kTQEachName = nullptr;
// The compiler can't check that a row pairs the right text with the right global, since all rows
// have the same types. If the "it" row pointed at kTQEachName, that global would end up holding
// "it", the reference made for "each" would be lost, and this one would stay null.
TQNameRef kTQItName = nullptr;
// The text is "Cancel" with a capital C, unlike most single words in the table.
// TQPrinter::reportJobStatus sends its own "Cancel" literal and doesn't read this name, so a
// change to one spelling has to be made in the other by hand.
TQNameRef kTQCancelName = nullptr;
TQNameRef kTQHelveticaName = nullptr;
TQNameRef kTQLinuxName = nullptr;
// This is the one name whose text isn't a literal in the table: its row takes
// kTQEngineVersionText. The length is measured when the name is made, so a longer or shorter
// version text needs no change here.
TQNameRef kTQEngineVersionName = nullptr;
TQNameRef kTQMetadataName = nullptr;
TQNameRef kTQRunsName = nullptr;
TQNameRef kTQStyleName = nullptr;
TQNameRef kTQDownName = nullptr;
TQNameRef kTQUpName = nullptr;
// This holds the five-letter word "empty", not a name of zero length. Create measures 5 characters
// for it, so it can't stand in for a name without characters.
TQNameRef kTQEmptyWordName = nullptr;
// Singular and plural words are separate names with separate globals: "files" is here and "file"
// is kTQFileName, and the same goes for "folder" and "folders" and for "style" and "styles".
// Neither is derived from the other, so picking the wrong global compiles and silently gives
// another word.
TQNameRef kTQFilesName = nullptr;
TQNameRef kTQImageName = nullptr;
TQNameRef kTQObjectsName = nullptr;
TQNameRef kTQPrivateName = nullptr;
TQNameRef kTQTextName = nullptr;
TQNameRef kTQStylesName = nullptr;
// The text is "styledtext", one lower-case word without a space, as are "rtftext" and "htmltext"
// after it. kTQParenStyledTextName is made from "(Styled Text)", with a space, capitals and
// parentheses, so the two globals can't be exchanged.
TQNameRef kTQStyledtextName = nullptr;
TQNameRef kTQRtftextName = nullptr;
TQNameRef kTQHtmltextName = nullptr;
TQNameRef kTQPngName = nullptr;
TQNameRef kTQGifName = nullptr;
TQNameRef kTQJpegName = nullptr;
// The three names that start with "windows" contain real spaces, which the identifiers can't show.
// Create takes the whole literal up to its terminator, so "windows enhanced metafile" becomes one
// name of 7 + 1 + 8 + 1 + 8 = 25 characters, not three words.
TQNameRef kTQWindowsBitmapName = nullptr;
TQNameRef kTQWindowsMetafileName = nullptr;
TQNameRef kTQWindowsEnhancedMetafileName = nullptr;
TQNameRef kTQRtfName = nullptr;
TQNameRef kTQHtmlName = nullptr;
TQNameRef kTQBrowserName = nullptr;
TQNameRef kTQCommandLineName = nullptr;
TQNameRef kTQDevelopmentName = nullptr;
// The text is the whole phrase "development command line", 24 characters long. It isn't assembled
// from kTQDevelopmentName and kTQCommandLineName, so a change to the text of either leaves this
// one as it was. The installer pair works the same way.
TQNameRef kTQDevelopmentCommandLineName = nullptr;
TQNameRef kTQHelperApplicationName = nullptr;
TQNameRef kTQInstallerName = nullptr;
TQNameRef kTQInstallerCommandLineName = nullptr;
TQNameRef kTQMobileName = nullptr;
TQNameRef kTQPlayerName = nullptr;
TQNameRef kTQServerName = nullptr;
TQNameRef kTQStandaloneApplicationName = nullptr;
TQNameRef kTQAllName = nullptr;
TQNameRef kTQAutokeyName = nullptr;
TQNameRef kTQDiskName = nullptr;
TQNameRef kTQActivateName = nullptr;
TQNameRef kTQHighlevelName = nullptr;
// This is the bare word "system". kTQParenSystemName holds "(System)", which differs in its
// capital letter as well as in the parentheses, so trimming the parentheses from one doesn't give
// the other.
TQNameRef kTQSystemName = nullptr;
TQNameRef kTQAnsiName = nullptr;
TQNameRef kTQArabicName = nullptr;
TQNameRef kTQBulgarianName = nullptr;
TQNameRef kTQChineseName = nullptr;
TQNameRef kTQEnglishName = nullptr;
TQNameRef kTQGreekName = nullptr;
TQNameRef kTQHebrewName = nullptr;
TQNameRef kTQJapaneseName = nullptr;
TQNameRef kTQKoreanName = nullptr;
TQNameRef kTQLithuanianName = nullptr;
TQNameRef kTQPolishName = nullptr;
TQNameRef kTQRomanName = nullptr;
TQNameRef kTQRussianName = nullptr;
// "simpleChinese" is the one language or script name in this run with a capital inside it; its
// neighbours, such as "chinese" and "japanese", are all lower case. Text compared byte by byte
// with this name has to keep that capital.
TQNameRef kTQSimpleChineseName = nullptr;
TQNameRef kTQThaiName = nullptr;
TQNameRef kTQTurkishName = nullptr;
TQNameRef kTQUkrainianName = nullptr;
TQNameRef kTQUnicodeName = nullptr;
TQNameRef kTQUtf8Name = nullptr;
TQNameRef kTQVietnameseName = nullptr;
// A single letter "w" is the whole text, so the length passed on is 1.
TQNameRef kTQWName = nullptr;
// The identifier spells out a character that C++ doesn't allow in a name: the text is just "*",
// one character long. Nothing in Create treats it as a pattern, so it is made like the words
// around it.
TQNameRef kTQAsteriskName = nullptr;
TQNameRef kTQPlainName = nullptr;
TQNameRef kTQBoldName = nullptr;
TQNameRef kTQItalicName = nullptr;
// The text joins the words with a hyphen, "bold-italic", and is 11 characters long. It is a name
// of its own beside "bold" and "italic", so code that tests for either of those alone won't match
// it by identity.
TQNameRef kTQBoldItalicName = nullptr;
TQNameRef kTQUnknownName = nullptr;
// "local Mac" and kTQMacOSName's "Mac OS" are different texts, and neither contains the other.
// Deriving one from the other by adding or dropping "local " would therefore fail here, although
// it would work for the Win32 pair.
TQNameRef kTQLocalMacName = nullptr;
// "local Win32" is 11 characters including its space, while kTQWin32Name is the 5 characters
// "Win32". Both keep the capital W, unlike the lower-case "android", "iphone" and "wince".
TQNameRef kTQLocalWin32Name = nullptr;
TQNameRef kTQAndroidName = nullptr;
TQNameRef kTQIphoneName = nullptr;
TQNameRef kTQWinceName = nullptr;
TQNameRef kTQMacOSName = nullptr;
TQNameRef kTQWin32Name = nullptr;
TQNameRef kTQDoneName = nullptr;
// The six names from here to kTQDirectColorName are spelled like the X11 visual classes: each word
// has a capital and there are no spaces. Lower-casing them to match the names around them would
// change the text that other code sees.
TQNameRef kTQStaticGrayName = nullptr;
TQNameRef kTQGrayScaleName = nullptr;
TQNameRef kTQStaticColorName = nullptr;
TQNameRef kTQPseudoColorName = nullptr;
TQNameRef kTQTrueColorName = nullptr;
TQNameRef kTQDirectColorName = nullptr;
TQNameRef kTQBoundsName = nullptr;
TQNameRef kTQPixelsName = nullptr;
// The text is "opaque pixels" with a space, so it has 13 characters. kTQPixelsName is a separate
// name and isn't a part of this one.
TQNameRef kTQOpaquePixelsName = nullptr;
TQNameRef kTQDesktopName = nullptr;
TQNameRef kTQDocumentsName = nullptr;
TQNameRef kTQEngineName = nullptr;
TQNameRef kTQResourcesName = nullptr;
TQNameRef kTQFontsName = nullptr;
TQNameRef kTQHomeName = nullptr;
TQNameRef kTQStartName = nullptr;
TQNameRef kTQTemporaryName = nullptr;
TQNameRef kTQSupportName = nullptr;
TQNameRef kTQAppleName = nullptr;
// "Control" has a capital here, as do "Apple", "Extension" and "Preferences", while "home",
// "start" and "temporary" just above are lower case. The identifiers all look alike, so the table
// is the place to check the exact spelling.
TQNameRef kTQControlName = nullptr;
TQNameRef kTQExtensionName = nullptr;
TQNameRef kTQPreferencesName = nullptr;
TQNameRef kTQUnhandledName = nullptr;
// This is the single word "handled". kTQMessageHandledName holds "messageHandled", and the
// negative forms differ too: "unhandled" here, but "messageNotHandled" there.
TQNameRef kTQHandledName = nullptr;
TQNameRef kTQPassedName = nullptr;
// The dialog's name and the short word come in pairs: "Page Setup Dialog" is 17 characters with
// spaces and capitals, while kTQPagesetupName is the 9 characters "pagesetup". The next rows do
// the same with "Print Dialog" and "printer", "Color Chooser" and "color", and "File Selector" and
// "file".
TQNameRef kTQPageSetupDialogName = nullptr;
TQNameRef kTQPagesetupName = nullptr;
TQNameRef kTQPrintDialogName = nullptr;
TQNameRef kTQPrinterName = nullptr;
TQNameRef kTQColorChooserName = nullptr;
TQNameRef kTQColorName = nullptr;
TQNameRef kTQFileSelectorName = nullptr;
TQNameRef kTQFileName = nullptr;
TQNameRef kTQFolderName = nullptr;
TQNameRef kTQFoldersName = nullptr;
TQNameRef kTQAnswerDialogName = nullptr;
TQNameRef kTQAskDialogName = nullptr;
TQNameRef kTQClearName = nullptr;
TQNameRef kTQEffectName = nullptr;
TQNameRef kTQErrorName = nullptr;
TQNameRef kTQInformationName = nullptr;
TQNameRef kTQPasswordName = nullptr;
TQNameRef kTQProgramName = nullptr;
TQNameRef kTQQuestionName = nullptr;
TQNameRef kTQRecordName = nullptr;
TQNameRef kTQTitledName = nullptr;
TQNameRef kTQWarningName = nullptr;
TQNameRef kTQMessageBoxName = nullptr;
// "msgchanged" is entirely lower case, whereas later names with the same ending, such as
// "colorChanged" and "textChanged", capitalise it. The spelling can't be inferred from the pattern
// of the others.
TQNameRef kTQMsgchangedName = nullptr;
TQNameRef kTQHyperCardImportStatusName = nullptr;
TQNameRef kTQAppleEventName = nullptr;
// From here to kTQNewVideoclipName the texts mostly start with a small letter and capitalise each
// later word. Exceptions such as "_mainStacksChanged" and "QTDebugStr" mean that a text can't be
// worked out reliably from its identifier.
TQNameRef kTQArrowKeyName = nullptr;
TQNameRef kTQAssertErrorName = nullptr;
TQNameRef kTQBackspaceKeyName = nullptr;
TQNameRef kTQCloseBackgroundName = nullptr;
TQNameRef kTQCloseCardName = nullptr;
TQNameRef kTQCloseControlName = nullptr;
TQNameRef kTQCloseFieldName = nullptr;
TQNameRef kTQCloseStackName = nullptr;
TQNameRef kTQCloseStackRequestName = nullptr;
TQNameRef kTQColorChangedName = nullptr;
TQNameRef kTQCommandKeyDownName = nullptr;
TQNameRef kTQControlKeyDownName = nullptr;
TQNameRef kTQCopyKeyName = nullptr;
TQNameRef kTQCurrentTimeChangedName = nullptr;
TQNameRef kTQCutKeyName = nullptr;
TQNameRef kTQDebugStrName = nullptr;
TQNameRef kTQDeleteBackgroundName = nullptr;
TQNameRef kTQDeleteButtonName = nullptr;
TQNameRef kTQDeleteCardName = nullptr;
TQNameRef kTQDeleteEPSName = nullptr;
TQNameRef kTQDeleteFieldName = nullptr;
TQNameRef kTQDeleteGraphicName = nullptr;
TQNameRef kTQDeleteGroupName = nullptr;
TQNameRef kTQDeleteImageName = nullptr;
// "deleteKey" stands among names such as "deleteImage" and "deleteStack" but ends like
// "backspaceKey", "returnKey" and "tabKey". Code that picks out names by the prefix "delete" would
// take it in along with them.
TQNameRef kTQDeleteKeyName = nullptr;
TQNameRef kTQDeleteScrollbarName = nullptr;
TQNameRef kTQDeletePlayerName = nullptr;
TQNameRef kTQDeleteStackName = nullptr;
TQNameRef kTQDeleteWidgetName = nullptr;
TQNameRef kTQDeleteURLName = nullptr;
TQNameRef kTQDesktopChangedName = nullptr;
TQNameRef kTQDragDropName = nullptr;
TQNameRef kTQDragEndName = nullptr;
TQNameRef kTQDragEnterName = nullptr;
TQNameRef kTQDragLeaveName = nullptr;
TQNameRef kTQDragMoveName = nullptr;
TQNameRef kTQDragStartName = nullptr;
TQNameRef kTQEditScriptName = nullptr;
TQNameRef kTQEnterInFieldName = nullptr;
TQNameRef kTQEnterKeyName = nullptr;
TQNameRef kTQErrorDialogName = nullptr;
TQNameRef kTQEscapeKeyName = nullptr;
TQNameRef kTQEvalName = nullptr;
TQNameRef kTQExitFieldName = nullptr;
TQNameRef kTQFocusInName = nullptr;
TQNameRef kTQFocusOutName = nullptr;
TQNameRef kTQFunctionKeyName = nullptr;
TQNameRef kTQGetCachedURLsName = nullptr;
TQNameRef kTQGetURLName = nullptr;
TQNameRef kTQGetURLStatusName = nullptr;
TQNameRef kTQGradientEditEndedName = nullptr;
TQNameRef kTQGradientEditStartedName = nullptr;
TQNameRef kTQHelpName = nullptr;
TQNameRef kTQHotSpotClickedName = nullptr;
TQNameRef kTQIconMenuPickName = nullptr;
TQNameRef kTQIconMenuOpeningName = nullptr;
TQNameRef kTQStatusIconMenuPickName = nullptr;
TQNameRef kTQStatusIconMenuOpeningName = nullptr;
TQNameRef kTQStatusIconClickName = nullptr;
TQNameRef kTQStatusIconDoubleClickName = nullptr;
TQNameRef kTQIconifyStackName = nullptr;
TQNameRef kTQIdChangedName = nullptr;
TQNameRef kTQIdleName = nullptr;
TQNameRef kTQInternalName = nullptr;
// The digits are part of the text: "internal", "internal2" and "internal3" are three unrelated
// names as far as the table is concerned. No row is generated from a number, so a fourth would
// need its own global and row.
TQNameRef kTQInternal2Name = nullptr;
TQNameRef kTQInternal3Name = nullptr;
TQNameRef kTQKeyDownName = nullptr;
TQNameRef kTQKeyUpName = nullptr;
TQNameRef kTQKeyboardActivatedName = nullptr;
TQNameRef kTQKeyboardDeactivatedName = nullptr;
TQNameRef kTQLibraryStackName = nullptr;
TQNameRef kTQLinkClickedName = nullptr;
TQNameRef kTQLoadURLName = nullptr;
TQNameRef kTQMainStackChangedName = nullptr;
// The text starts with an underscore and has a plural: "_mainStacksChanged", 18 characters.
// kTQMainStackChangedName holds "mainStackChanged", 16 characters, so the two differ in the inner
// "s" as well as in the underscore.
TQNameRef kTQUnderscoreMainStacksChangedName = nullptr;
TQNameRef kTQMenuPickName = nullptr;
TQNameRef kTQMessageName = nullptr;
TQNameRef kTQMessageHandledName = nullptr;
TQNameRef kTQMessageNotHandledName = nullptr;
TQNameRef kTQMouseDoubleDownName = nullptr;
TQNameRef kTQMouseDoubleUpName = nullptr;
TQNameRef kTQMouseDownName = nullptr;
TQNameRef kTQMouseDownInBackdropName = nullptr;
TQNameRef kTQMouseEnterName = nullptr;
TQNameRef kTQMouseLeaveName = nullptr;
TQNameRef kTQMouseMoveName = nullptr;
TQNameRef kTQMouseReleaseName = nullptr;
TQNameRef kTQMouseStillDownName = nullptr;
TQNameRef kTQMouseUpName = nullptr;
TQNameRef kTQMouseUpInBackdropName = nullptr;
TQNameRef kTQMouseWithinName = nullptr;
TQNameRef kTQMoveControlName = nullptr;
TQNameRef kTQMoveStackName = nullptr;
TQNameRef kTQMoveStoppedName = nullptr;
TQNameRef kTQMovieTouchedName = nullptr;
TQNameRef kTQNameChangedName = nullptr;
TQNameRef kTQNewBackgroundName = nullptr;
TQNameRef kTQNewCardName = nullptr;
TQNameRef kTQNewStackName = nullptr;
TQNameRef kTQNewToolName = nullptr;
TQNameRef kTQNodeChangedName = nullptr;
TQNameRef kTQObjectSelectionEndedName = nullptr;
TQNameRef kTQObjectSelectionStartedName = nullptr;
TQNameRef kTQOpenBackgroundName = nullptr;
TQNameRef kTQOpenCardName = nullptr;
TQNameRef kTQOpenControlName = nullptr;
TQNameRef kTQOpenFieldName = nullptr;
TQNameRef kTQOpenStackName = nullptr;
TQNameRef kTQOptionKeyDownName = nullptr;
TQNameRef kTQPasteKeyName = nullptr;
TQNameRef kTQPlayPausedName = nullptr;
TQNameRef kTQPlayRateChangedName = nullptr;
TQNameRef kTQPlayStartedName = nullptr;
TQNameRef kTQPlayStoppedName = nullptr;
TQNameRef kTQPostURLName = nullptr;
TQNameRef kTQPreOpenBackgroundName = nullptr;
TQNameRef kTQPreOpenCardName = nullptr;
TQNameRef kTQPreOpenControlName = nullptr;
TQNameRef kTQPreOpenStackName = nullptr;
TQNameRef kTQPropertyChangedName = nullptr;
TQNameRef kTQPutURLName = nullptr;
// The doubled Q isn't a slip: the prefix kTQ is followed by the text "QTDebugStr". kTQDebugStrName
// holds "debugStr" with a small d, so the shorter text isn't a byte-for-byte tail of this one.
TQNameRef kTQQTDebugStrName = nullptr;
TQNameRef kTQRawKeyDownName = nullptr;
TQNameRef kTQRawKeyUpName = nullptr;
TQNameRef kTQRelaunchName = nullptr;
TQNameRef kTQReleaseStackName = nullptr;
TQNameRef kTQReloadStackName = nullptr;
TQNameRef kTQResizeControlName = nullptr;
TQNameRef kTQResizeControlEndedName = nullptr;
TQNameRef kTQResizeControlStartedName = nullptr;
TQNameRef kTQResizeStackName = nullptr;
TQNameRef kTQResolutionErrorName = nullptr;
TQNameRef kTQResumeName = nullptr;
TQNameRef kTQResumeStackName = nullptr;
TQNameRef kTQReturnInFieldName = nullptr;
TQNameRef kTQReturnKeyName = nullptr;
TQNameRef kTQSaveStackRequestName = nullptr;
TQNameRef kTQScriptParsingErrorName = nullptr;
TQNameRef kTQScriptExecutionErrorName = nullptr;
TQNameRef kTQScrollbarBeginningName = nullptr;
TQNameRef kTQScrollbarDragName = nullptr;
TQNameRef kTQScrollbarEndName = nullptr;
TQNameRef kTQScrollbarLineDecName = nullptr;
TQNameRef kTQScrollbarLineIncName = nullptr;
TQNameRef kTQScrollbarPageDecName = nullptr;
TQNameRef kTQScrollbarPageIncName = nullptr;
TQNameRef kTQSelectedObjectChangedName = nullptr;
TQNameRef kTQSelectionChangedName = nullptr;
TQNameRef kTQShellName = nullptr;
TQNameRef kTQSignalName = nullptr;
// "shutDown" has a capital D, just as kTQStartUpName has "startUp" with a capital U. kTQStartName
// is the separate word "start".
TQNameRef kTQShutDownName = nullptr;
TQNameRef kTQShutDownRequestName = nullptr;
TQNameRef kTQSocketErrorName = nullptr;
TQNameRef kTQSocketClosedName = nullptr;
TQNameRef kTQSocketTimeoutName = nullptr;
TQNameRef kTQStartUpName = nullptr;
TQNameRef kTQSuspendName = nullptr;
TQNameRef kTQSuspendStackName = nullptr;
TQNameRef kTQTabKeyName = nullptr;
TQNameRef kTQTextChangedName = nullptr;
TQNameRef kTQTraceName = nullptr;
TQNameRef kTQTraceBreakName = nullptr;
TQNameRef kTQTraceDoneName = nullptr;
TQNameRef kTQTraceErrorName = nullptr;
TQNameRef kTQUndoChangedName = nullptr;
TQNameRef kTQUndoKeyName = nullptr;
TQNameRef kTQUniconifyStackName = nullptr;
TQNameRef kTQUnloadURLName = nullptr;
TQNameRef kTQUpdateScreenName = nullptr;
TQNameRef kTQUpdateVariableName = nullptr;
TQNameRef kTQSystemAppearanceChangedName = nullptr;
TQNameRef kTQDeleteAudioclipName = nullptr;
TQNameRef kTQDeleteVideoclipName = nullptr;
TQNameRef kTQNewAudioclipName = nullptr;
TQNameRef kTQNewVideoclipName = nullptr;
// In the seven names from here to the end of the list the parentheses belong to the text, and the
// word Paren in the identifier stands for them. "(Default)" is therefore 9 characters long, and a
// lookup for "Default" would be for a different text.
TQNameRef kTQParenDefaultName = nullptr;
TQNameRef kTQParenStyledTextName = nullptr;
TQNameRef kTQParenMenuName = nullptr;
TQNameRef kTQParenTextName = nullptr;
TQNameRef kTQParenMessageName = nullptr;
TQNameRef kTQParenTooltipName = nullptr;
// A row added after this one leaves the creation order of the existing names as it is; one
// inserted higher up moves all later names back by a place. Raising kTQPredefinedNameCount without
// adding a row still compiles, but the spare element is filled with null pointers, and Create
// would then pass a null text to strlen. Too many rows for the count is a compile error.
TQNameRef kTQParenSystemName = nullptr;

// Creation order is table order.
const TQPredefinedName kTQPredefinedNames[kTQPredefinedNameCount] = {
    {"msg", &kTQMsgName},
    {"each", &kTQEachName},
    {"it", &kTQItName},
    {"Cancel", &kTQCancelName},
    {"Helvetica", &kTQHelveticaName},
    {"Linux", &kTQLinuxName},
    {kTQEngineVersionText, &kTQEngineVersionName},
    {"metadata", &kTQMetadataName},
    {"runs", &kTQRunsName},
    {"style", &kTQStyleName},
    {"down", &kTQDownName},
    {"up", &kTQUpName},
    {"empty", &kTQEmptyWordName},
    {"files", &kTQFilesName},
    {"image", &kTQImageName},
    {"objects", &kTQObjectsName},
    {"private", &kTQPrivateName},
    {"text", &kTQTextName},
    {"styles", &kTQStylesName},
    {"styledtext", &kTQStyledtextName},
    {"rtftext", &kTQRtftextName},
    {"htmltext", &kTQHtmltextName},
    {"png", &kTQPngName},
    {"gif", &kTQGifName},
    {"jpeg", &kTQJpegName},
    {"windows bitmap", &kTQWindowsBitmapName},
    {"windows metafile", &kTQWindowsMetafileName},
    {"windows enhanced metafile", &kTQWindowsEnhancedMetafileName},
    {"rtf", &kTQRtfName},
    {"html", &kTQHtmlName},
    {"browser", &kTQBrowserName},
    {"command line", &kTQCommandLineName},
    {"development", &kTQDevelopmentName},
    {"development command line", &kTQDevelopmentCommandLineName},
    {"helper application", &kTQHelperApplicationName},
    {"installer", &kTQInstallerName},
    {"installer command line", &kTQInstallerCommandLineName},
    {"mobile", &kTQMobileName},
    {"player", &kTQPlayerName},
    {"server", &kTQServerName},
    {"standalone application", &kTQStandaloneApplicationName},
    {"all", &kTQAllName},
    {"autokey", &kTQAutokeyName},
    {"disk", &kTQDiskName},
    {"activate", &kTQActivateName},
    {"highlevel", &kTQHighlevelName},
    {"system", &kTQSystemName},
    {"ansi", &kTQAnsiName},
    {"arabic", &kTQArabicName},
    {"bulgarian", &kTQBulgarianName},
    {"chinese", &kTQChineseName},
    {"english", &kTQEnglishName},
    {"greek", &kTQGreekName},
    {"hebrew", &kTQHebrewName},
    {"japanese", &kTQJapaneseName},
    {"korean", &kTQKoreanName},
    {"lithuanian", &kTQLithuanianName},
    {"polish", &kTQPolishName},
    {"roman", &kTQRomanName},
    {"russian", &kTQRussianName},
    {"simpleChinese", &kTQSimpleChineseName},
    {"thai", &kTQThaiName},
    {"turkish", &kTQTurkishName},
    {"ukrainian", &kTQUkrainianName},
    {"unicode", &kTQUnicodeName},
    {"utf8", &kTQUtf8Name},
    {"vietnamese", &kTQVietnameseName},
    {"w", &kTQWName},
    {"*", &kTQAsteriskName},
    {"plain", &kTQPlainName},
    {"bold", &kTQBoldName},
    {"italic", &kTQItalicName},
    {"bold-italic", &kTQBoldItalicName},
    {"unknown", &kTQUnknownName},
    {"local Mac", &kTQLocalMacName},
    {"local Win32", &kTQLocalWin32Name},
    {"android", &kTQAndroidName},
    {"iphone", &kTQIphoneName},
    {"wince", &kTQWinceName},
    {"Mac OS", &kTQMacOSName},
    {"Win32", &kTQWin32Name},
    {"done", &kTQDoneName},
    {"StaticGray", &kTQStaticGrayName},
    {"GrayScale", &kTQGrayScaleName},
    {"StaticColor", &kTQStaticColorName},
    {"PseudoColor", &kTQPseudoColorName},
    {"TrueColor", &kTQTrueColorName},
    {"DirectColor", &kTQDirectColorName},
    {"bounds", &kTQBoundsName},
    {"pixels", &kTQPixelsName},
    {"opaque pixels", &kTQOpaquePixelsName},
    {"desktop", &kTQDesktopName},
    {"documents", &kTQDocumentsName},
    {"engine", &kTQEngineName},
    {"resources", &kTQResourcesName},
    {"fonts", &kTQFontsName},
    {"home", &kTQHomeName},
    {"start", &kTQStartName},
    {"temporary", &kTQTemporaryName},
    {"support", &kTQSupportName},
    {"Apple", &kTQAppleName},
    {"Control", &kTQControlName},
    {"Extension", &kTQExtensionName},
    {"Preferences", &kTQPreferencesName},
    {"unhandled", &kTQUnhandledName},
    {"handled", &kTQHandledName},
    {"passed", &kTQPassedName},
    {"Page Setup Dialog", &kTQPageSetupDialogName},
    {"pagesetup", &kTQPagesetupName},
    {"Print Dialog", &kTQPrintDialogName},
    {"printer", &kTQPrinterName},
    {"Color Chooser", &kTQColorChooserName},
    {"color", &kTQColorName},
    {"File Selector", &kTQFileSelectorName},
    {"file", &kTQFileName},
    {"folder", &kTQFolderName},
    {"folders", &kTQFoldersName},
    {"Answer Dialog", &kTQAnswerDialogName},
    {"Ask Dialog", &kTQAskDialogName},
    {"clear", &kTQClearName},
    {"effect", &kTQEffectName},
    {"error", &kTQErrorName},
    {"information", &kTQInformationName},
    {"password", &kTQPasswordName},
    {"program", &kTQProgramName},
    {"question", &kTQQuestionName},
    {"record", &kTQRecordName},
    {"titled", &kTQTitledName},
    {"warning", &kTQWarningName},
    {"Message Box", &kTQMessageBoxName},
    {"msgchanged", &kTQMsgchangedName},
    {"HyperCard Import Status", &kTQHyperCardImportStatusName},
    {"appleEvent", &kTQAppleEventName},
    {"arrowKey", &kTQArrowKeyName},
    {"assertError", &kTQAssertErrorName},
    {"backspaceKey", &kTQBackspaceKeyName},
    {"closeBackground", &kTQCloseBackgroundName},
    {"closeCard", &kTQCloseCardName},
    {"closeControl", &kTQCloseControlName},
    {"closeField", &kTQCloseFieldName},
    {"closeStack", &kTQCloseStackName},
    {"closeStackRequest", &kTQCloseStackRequestName},
    {"colorChanged", &kTQColorChangedName},
    {"commandKeyDown", &kTQCommandKeyDownName},
    {"controlKeyDown", &kTQControlKeyDownName},
    {"copyKey", &kTQCopyKeyName},
    {"currentTimeChanged", &kTQCurrentTimeChangedName},
    {"cutKey", &kTQCutKeyName},
    {"debugStr", &kTQDebugStrName},
    {"deleteBackground", &kTQDeleteBackgroundName},
    {"deleteButton", &kTQDeleteButtonName},
    {"deleteCard", &kTQDeleteCardName},
    {"deleteEPS", &kTQDeleteEPSName},
    {"deleteField", &kTQDeleteFieldName},
    {"deleteGraphic", &kTQDeleteGraphicName},
    {"deleteGroup", &kTQDeleteGroupName},
    {"deleteImage", &kTQDeleteImageName},
    {"deleteKey", &kTQDeleteKeyName},
    {"deleteScrollbar", &kTQDeleteScrollbarName},
    {"deletePlayer", &kTQDeletePlayerName},
    {"deleteStack", &kTQDeleteStackName},
    {"deleteWidget", &kTQDeleteWidgetName},
    {"deleteURL", &kTQDeleteURLName},
    {"desktopChanged", &kTQDesktopChangedName},
    {"dragDrop", &kTQDragDropName},
    {"dragEnd", &kTQDragEndName},
    {"dragEnter", &kTQDragEnterName},
    {"dragLeave", &kTQDragLeaveName},
    {"dragMove", &kTQDragMoveName},
    {"dragStart", &kTQDragStartName},
    {"editScript", &kTQEditScriptName},
    {"enterInField", &kTQEnterInFieldName},
    {"enterKey", &kTQEnterKeyName},
    {"errorDialog", &kTQErrorDialogName},
    {"escapeKey", &kTQEscapeKeyName},
    {"eval", &kTQEvalName},
    {"exitField", &kTQExitFieldName},
    {"focusIn", &kTQFocusInName},
    {"focusOut", &kTQFocusOutName},
    {"functionKey", &kTQFunctionKeyName},
    {"getCachedURLs", &kTQGetCachedURLsName},
    {"getURL", &kTQGetURLName},
    {"getURLStatus", &kTQGetURLStatusName},
    {"gradientEditEnded", &kTQGradientEditEndedName},
    {"gradientEditStarted", &kTQGradientEditStartedName},
    {"help", &kTQHelpName},
    {"hotSpotClicked", &kTQHotSpotClickedName},
    {"iconMenuPick", &kTQIconMenuPickName},
    {"iconMenuOpening", &kTQIconMenuOpeningName},
    {"statusIconMenuPick", &kTQStatusIconMenuPickName},
    {"statusIconMenuOpening", &kTQStatusIconMenuOpeningName},
    {"statusIconClick", &kTQStatusIconClickName},
    {"statusIconDoubleClick", &kTQStatusIconDoubleClickName},
    {"iconifyStack", &kTQIconifyStackName},
    {"idChanged", &kTQIdChangedName},
    {"idle", &kTQIdleName},
    {"internal", &kTQInternalName},
    {"internal2", &kTQInternal2Name},
    {"internal3", &kTQInternal3Name},
    {"keyDown", &kTQKeyDownName},
    {"keyUp", &kTQKeyUpName},
    {"keyboardActivated", &kTQKeyboardActivatedName},
    {"keyboardDeactivated", &kTQKeyboardDeactivatedName},
    {"libraryStack", &kTQLibraryStackName},
    {"linkClicked", &kTQLinkClickedName},
    {"loadURL", &kTQLoadURLName},
    {"mainStackChanged", &kTQMainStackChangedName},
    {"_mainStacksChanged", &kTQUnderscoreMainStacksChangedName},
    {"menuPick", &kTQMenuPickName},
    {"message", &kTQMessageName},
    {"messageHandled", &kTQMessageHandledName},
    {"messageNotHandled", &kTQMessageNotHandledName},
    {"mouseDoubleDown", &kTQMouseDoubleDownName},
    {"mouseDoubleUp", &kTQMouseDoubleUpName},
    {"mouseDown", &kTQMouseDownName},
    {"mouseDownInBackdrop", &kTQMouseDownInBackdropName},
    {"mouseEnter", &kTQMouseEnterName},
    {"mouseLeave", &kTQMouseLeaveName},
    {"mouseMove", &kTQMouseMoveName},
    {"mouseRelease", &kTQMouseReleaseName},
    {"mouseStillDown", &kTQMouseStillDownName},
    {"mouseUp", &kTQMouseUpName},
    {"mouseUpInBackdrop", &kTQMouseUpInBackdropName},
    {"mouseWithin", &kTQMouseWithinName},
    {"moveControl", &kTQMoveControlName},
    {"moveStack", &kTQMoveStackName},
    {"moveStopped", &kTQMoveStoppedName},
    {"movieTouched", &kTQMovieTouchedName},
    {"nameChanged", &kTQNameChangedName},
    {"newBackground", &kTQNewBackgroundName},
    {"newCard", &kTQNewCardName},
    {"newStack", &kTQNewStackName},
    {"newTool", &kTQNewToolName},
    {"nodeChanged", &kTQNodeChangedName},
    {"objectSelectionEnded", &kTQObjectSelectionEndedName},
    {"objectSelectionStarted", &kTQObjectSelectionStartedName},
    {"openBackground", &kTQOpenBackgroundName},
    {"openCard", &kTQOpenCardName},
    {"openControl", &kTQOpenControlName},
    {"openField", &kTQOpenFieldName},
    {"openStack", &kTQOpenStackName},
    {"optionKeyDown", &kTQOptionKeyDownName},
    {"pasteKey", &kTQPasteKeyName},
    {"playPaused", &kTQPlayPausedName},
    {"playRateChanged", &kTQPlayRateChangedName},
    {"playStarted", &kTQPlayStartedName},
    {"playStopped", &kTQPlayStoppedName},
    {"postURL", &kTQPostURLName},
    {"preOpenBackground", &kTQPreOpenBackgroundName},
    {"preOpenCard", &kTQPreOpenCardName},
    {"preOpenControl", &kTQPreOpenControlName},
    {"preOpenStack", &kTQPreOpenStackName},
    {"propertyChanged", &kTQPropertyChangedName},
    {"putURL", &kTQPutURLName},
    {"QTDebugStr", &kTQQTDebugStrName},
    {"rawKeyDown", &kTQRawKeyDownName},
    {"rawKeyUp", &kTQRawKeyUpName},
    {"relaunch", &kTQRelaunchName},
    {"releaseStack", &kTQReleaseStackName},
    {"reloadStack", &kTQReloadStackName},
    {"resizeControl", &kTQResizeControlName},
    {"resizeControlEnded", &kTQResizeControlEndedName},
    {"resizeControlStarted", &kTQResizeControlStartedName},
    {"resizeStack", &kTQResizeStackName},
    {"resolutionError", &kTQResolutionErrorName},
    {"resume", &kTQResumeName},
    {"resumeStack", &kTQResumeStackName},
    {"returnInField", &kTQReturnInFieldName},
    {"returnKey", &kTQReturnKeyName},
    {"saveStackRequest", &kTQSaveStackRequestName},
    {"scriptParsingError", &kTQScriptParsingErrorName},
    {"scriptExecutionError", &kTQScriptExecutionErrorName},
    {"scrollbarBeginning", &kTQScrollbarBeginningName},
    {"scrollbarDrag", &kTQScrollbarDragName},
    {"scrollbarEnd", &kTQScrollbarEndName},
    {"scrollbarLineDec", &kTQScrollbarLineDecName},
    {"scrollbarLineInc", &kTQScrollbarLineIncName},
    {"scrollbarPageDec", &kTQScrollbarPageDecName},
    {"scrollbarPageInc", &kTQScrollbarPageIncName},
    {"selectedObjectChanged", &kTQSelectedObjectChangedName},
    {"selectionChanged", &kTQSelectionChangedName},
    {"shell", &kTQShellName},
    {"signal", &kTQSignalName},
    {"shutDown", &kTQShutDownName},
    {"shutDownRequest", &kTQShutDownRequestName},
    {"socketError", &kTQSocketErrorName},
    {"socketClosed", &kTQSocketClosedName},
    {"socketTimeout", &kTQSocketTimeoutName},
    {"startUp", &kTQStartUpName},
    {"suspend", &kTQSuspendName},
    {"suspendStack", &kTQSuspendStackName},
    {"tabKey", &kTQTabKeyName},
    {"textChanged", &kTQTextChangedName},
    {"trace", &kTQTraceName},
    {"traceBreak", &kTQTraceBreakName},
    {"traceDone", &kTQTraceDoneName},
    {"traceError", &kTQTraceErrorName},
    {"undoChanged", &kTQUndoChangedName},
    {"undoKey", &kTQUndoKeyName},
    {"uniconifyStack", &kTQUniconifyStackName},
    {"unloadURL", &kTQUnloadURLName},
    {"updateScreen", &kTQUpdateScreenName},
    {"updateVariable", &kTQUpdateVariableName},
    {"systemAppearanceChanged", &kTQSystemAppearanceChangedName},
    {"deleteAudioclip", &kTQDeleteAudioclipName},
    {"deleteVideoclip", &kTQDeleteVideoclipName},
    {"newAudioclip", &kTQNewAudioclipName},
    {"newVideoclip", &kTQNewVideoclipName},
    {"(Default)", &kTQParenDefaultName},
    {"(Styled Text)", &kTQParenStyledTextName},
    {"(Menu)", &kTQParenMenuName},
    {"(Text)", &kTQParenTextName},
    {"(Message)", &kTQParenMessageName},
    {"(Tooltip)", &kTQParenTooltipName},
    {"(System)", &kTQParenSystemName},
};

// Makes one name per row, in table order, and stores each through the row's pointer to its global.
// A failure doesn't stop the walk: the result turns false, the failed global is null and the
// remaining rows are still tried. Names made before or after the failure stay in their globals, so
// a false result doesn't mean that nothing was created. Each global is written without releasing
// what it held, so a second call needs a TQPredefinedNamesRelease before it.
bool TQPredefinedNamesCreate()
{
    // Starts true and can only go to false inside the loop, so one failure among many successes is
    // enough to decide the result.
    bool t_success = true;
    for (const TQPredefinedName &t_entry : kTQPredefinedNames)
    {
        // The length leaves out the terminating zero: "msg" gives 3 and "Mac OS" gives 6, with its
        // space counted. Because strlen stops at the first zero byte, a text with a zero inside it
        // would be cut short there.
        uindex_t t_length = uindex_t(strlen(t_entry.text));
        // The global itself is the output argument, so a successful call needs no further store.
        // The cast only changes the character type of the pointer; the bytes are those of the
        // table's text.
        if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_entry.text), t_length, *t_entry.global))
        {
            *t_entry.global = nullptr;
            // The global was set to null just before this, so whatever the failed call may have
            // left in it isn't taken for a name. The loop then goes on to the next row.
            t_success = false;
        }
    }
    // True means that each row's call succeeded. False doesn't say which one failed; a caller can
    // find that out by looking for globals that are null.
    return t_success;
}

// Gives up the reference that each global holds and sets the global back to null, which is the
// state before Create. Code that still uses one of these globals has to finish first, since it
// would read null afterwards.
void TQPredefinedNamesRelease()
{
    // The walk uses the same table as Create and runs in the same direction, so names are released
    // in the order they were made, not in reverse.
    for (const TQPredefinedName &t_entry : kTQPredefinedNames)
    {
        // The release has to come before the null is stored, because the global is the only place
        // here that holds the reference.
        TQValueRelease(*t_entry.global);
        *t_entry.global = nullptr;
    }
}
