// The built-in functions of the three families: id, operation, types and
// codes of each, and the words that name it. The factory instantiates one
// class per row.
#pragma once

// X(id, operation, result type) /* spellings */
#define TQ_NULLARY_FUNCTIONS(X) \
    X(4, TQSecurityEvalAlternateLanguages, TQStringRef) /* "alternatelanguages" */ \
    X(18, TQEngineEvalBuildNumber, int32_t) /* "buildnumber" */ \
    X(20, TQEvalCachedUrls, TQStringRef) /* "cachedurl", "cachedurls" */ \
    X(21, TQInterfaceEvalCapsLockKey, TQNameRef) /* "capslockkey" */ \
    X(25, TQSecurityEvalCipherNames, TQStringRef) /* "ciphernames" */ \
    X(26, TQInterfaceEvalClickChar, TQStringRef) /* "clickchar" */ \
    X(27, TQInterfaceEvalClickCharChunk, TQStringRef) /* "clickcharchunk" */ \
    X(28, TQInterfaceEvalClickChunk, TQStringRef) /* "clickchunk" */ \
    X(29, TQInterfaceEvalClickField, TQStringRef) /* "clickfield" */ \
    X(30, TQInterfaceEvalClickH, int32_t) /* "clickh" */ \
    X(31, TQInterfaceEvalClickLine, TQStringRef) /* "clickline" */ \
    X(32, TQInterfaceEvalClickLoc, TQStringRef) /* "clickloc" */ \
    X(33, TQInterfaceEvalClickStack, TQStringRef) /* "clickstack" */ \
    X(34, TQInterfaceEvalClickText, TQStringRef) /* "clicktext" */ \
    X(35, TQInterfaceEvalClickV, int32_t) /* "clickv" */ \
    X(36, TQEvalClipboard, TQNameRef) /* "clipboard" */ \
    X(39, TQInterfaceEvalColorNames, TQStringRef) /* "colornames" */ \
    X(41, TQInterfaceEvalCommandKey, TQNameRef) /* "cmdkey", "commandkey" */ \
    X(42, TQEngineEvalCommandName, TQStringRef) /* "commandname" */ \
    X(43, TQEngineEvalCommandNames, TQStringRef) /* "commandnames" */ \
    X(46, TQEngineEvalConstantNames, TQStringRef) /* "constantnames" */ \
    X(47, TQInterfaceEvalControlKey, TQNameRef) /* "controlkey", "ctrlkey" */ \
    X(50, TQDateTimeEvalDate, TQStringRef) /* "date" */ \
    X(51, TQDateTimeEvalDateFormat, TQStringRef) /* "dateformat" */ \
    X(55, TQFilesEvalDiskSpace, double) /* "diskspace" */ \
    X(56, TQEvalDnsServers, TQStringRef) /* "dnsservers" */ \
    X(57, TQPasteboardEvalDragDestination, TQStringRef) /* "dragdestination" */ \
    X(58, TQPasteboardEvalDragSource, TQStringRef) /* "dragsource" */ \
    X(61, TQPasteboardEvalDropChunk, TQStringRef) /* "dropchunk" */ \
    X(63, TQEngineEvalEnvironment, TQNameRef) /* "environment" */ \
    X(73, TQInterfaceEvalFocusedObject, TQStringRef) /* "focusedobject" */ \
    X(79, TQInterfaceEvalFoundChunk, TQStringRef) /* "foundchunk" */ \
    X(80, TQInterfaceEvalFoundField, TQStringRef) /* "foundfield" */ \
    X(81, TQInterfaceEvalFoundLine, TQStringRef) /* "foundline" */ \
    X(82, TQInterfaceEvalFoundLoc, TQStringRef) /* "foundloc" */ \
    X(83, TQInterfaceEvalFoundText, TQStringRef) /* "foundtext" */ \
    X(85, TQEngineEvalFunctionNames, TQStringRef) /* "functionnames" */ \
    X(90, TQEngineEvalGlobalNames, TQStringRef) /* "globalnames", "globals" */ \
    X(93, TQEvalHeapSpace, int32_t) /* "heapspace" */ \
    X(96, TQEvalHostName, TQStringRef) /* "hostname" */ \
    X(98, TQEngineEvalInterrupt, bool) /* "interrupt" */ \
    X(104, TQInterfaceEvalKeysDown, TQStringRef) /* "keysdown" */ \
    X(111, TQEngineEvalLocalNames, TQStringRef) /* "localnames" */ \
    X(116, TQEngineEvalMachine, TQStringRef) /* "machine" */ \
    X(117, TQInterfaceEvalMainStacks, TQStringRef) /* "mainstacks" */ \
    X(126, TQEvalMenuButton, TQStringRef) /* "menubutton", "menuobject" */ \
    X(127, TQEvalMenus, TQStringRef) /* "menus" */ \
    X(129, TQDateTimeEvalMilliseconds, double) /* "millisec", "millisecond", "milliseconds", "millisecs" */ \
    X(131, TQDateTimeEvalMonthNames, TQStringRef) /* "monthnames" */ \
    X(133, TQInterfaceEvalMouseChar, TQStringRef) /* "mousechar" */ \
    X(134, TQInterfaceEvalMouseCharChunk, TQStringRef) /* "mousecharchunk" */ \
    X(135, TQInterfaceEvalMouseChunk, TQStringRef) /* "mousechunk" */ \
    X(136, TQInterfaceEvalMouseClick, bool) /* "mouseclick" */ \
    X(137, TQInterfaceEvalMouseColor, TQColor) /* "mousecolor" */ \
    X(138, TQInterfaceEvalMouseControl, TQStringRef) /* "mousecontrol" */ \
    X(139, TQInterfaceEvalMouseH, int32_t) /* "mouseh" */ \
    X(140, TQInterfaceEvalMouseLine, TQStringRef) /* "mouseline" */ \
    X(141, TQInterfaceEvalMouseLoc, TQStringRef) /* "mouseloc" */ \
    X(142, TQInterfaceEvalMouseStack, TQStringRef) /* "mousestack" */ \
    X(143, TQInterfaceEvalMouseText, TQStringRef) /* "mousetext" */ \
    X(144, TQInterfaceEvalMouseV, int32_t) /* "mousev" */ \
    X(145, TQEvalMovie, TQStringRef) /* "movie", "movies" */ \
    X(146, TQInterfaceEvalMovingControls, TQStringRef) /* "movingcontrols" */ \
    X(153, TQFilesEvalOpenFiles, TQStringRef) /* "openfiles" */ \
    X(154, TQFilesEvalOpenProcesses, TQStringRef) /* "openprocesses" */ \
    X(155, TQFilesEvalOpenProcessIds, TQStringRef) /* "openprocessids" */ \
    X(156, TQEvalOpenSockets, TQStringRef) /* "opensockets" */ \
    X(157, TQInterfaceEvalOpenStacks, TQStringRef) /* "openstacks", "windows" */ \
    X(158, TQInterfaceEvalOptionKey, TQNameRef) /* "altkey", "optionkey" */ \
    X(163, TQEngineEvalParams, TQStringRef) /* "params" */ \
    X(164, TQEngineEvalParamCount, int32_t) /* "paramcount" */ \
    X(165, TQEngineEvalPendingMessages, TQStringRef) /* "pendingmessages" */ \
    X(166, TQEngineEvalPlatform, TQNameRef) /* "platform" */ \
    X(169, TQFilesEvalProcessId, int32_t) /* "processid" */ \
    X(170, TQEngineEvalProcessor, TQStringRef) /* "processor" */ \
    X(171, TQEngineEvalPropertyNames, TQStringRef) /* "propertynames" */ \
    X(172, TQEvalQtEffects, TQStringRef) /* "qteffects" */ \
    X(173, TQEvalQtVersion, TQStringRef) /* "qtversion" */ \
    X(176, TQEvalRecordCompressionTypes, TQStringRef) /* "recordcompressiontypes" */ \
    X(177, TQEvalRecordFormats, TQStringRef) /* "recordformats" */ \
    X(178, TQEvalRecordLoudness, int32_t) /* "recordloudness" */ \
    X(180, TQEngineEvalResult, TQValueRef) /* "result" */ \
    X(183, TQInterfaceEvalScreenColors, double) /* "screencolors" */ \
    X(184, TQInterfaceEvalScreenDepth, int32_t) /* "screendepth" */ \
    X(185, TQInterfaceEvalScreenLoc, TQStringRef) /* "screenloc" */ \
    X(186, TQInterfaceEvalScreenName, TQNameRef) /* "screenname" */ \
    X(189, TQEvalScreenType, TQNameRef) /* "screentype" */ \
    X(190, TQEvalScreenVendor, TQNameRef) /* "screenvendor" */ \
    X(192, TQDateTimeEvalSeconds, double) /* "sec", "seconds", "secs" */ \
    X(195, TQInterfaceEvalSelectedField, TQStringRef) /* "selectedfield" */ \
    X(196, TQInterfaceEvalSelectedImage, TQStringRef) /* "selectedimage" */ \
    X(200, TQInterfaceEvalSelectedObject, TQStringRef) /* "selectedgraphic", "selectedobject", "selectedobjects", "selobj", "selobjs" */ \
    X(205, TQInterfaceEvalShiftKey, TQNameRef) /* "shiftkey" */ \
    X(210, TQMultimediaEvalSound, TQStringRef) /* "sound" */ \
    X(213, TQInterfaceEvalStacks, TQStringRef) /* "stacks" */ \
    X(214, TQEvalStackSpace, int32_t) /* "stackspace" */ \
    X(217, TQEngineEvalSysError, uint32_t) /* "syserror" */ \
    X(218, TQEngineEvalSystemVersion, TQStringRef) /* "systemversion" */ \
    X(221, TQFilesEvalTempName, TQStringRef) /* "tempname" */ \
    X(237, TQDateTimeEvalTicks, double) /* "tick", "ticks" */ \
    X(238, TQDateTimeEvalTime, TQStringRef) /* "time" */ \
    X(253, TQEngineEvalVariableNames, TQStringRef) /* "variablenames" */ \
    X(254, TQEngineEvalVersion, TQNameRef) /* "version" */ \
    X(255, TQInterfaceEvalWaitDepth, int32_t) /* "waitdepth" */ \
    X(256, TQDateTimeEvalWeekdayNames, TQStringRef) /* "weekdaynames" */ \
    X(276, TQInterfaceEvalEventCapsLockKey, TQNameRef) /* "eventcapslockkey" */ \
    X(277, TQInterfaceEvalEventCommandKey, TQNameRef) /* "eventcommandkey" */ \
    X(278, TQInterfaceEvalEventControlKey, TQNameRef) /* "eventcontrolkey" */ \
    X(279, TQInterfaceEvalEventOptionKey, TQNameRef) /* "eventaltkey", "eventoptionkey" */ \
    X(280, TQInterfaceEvalEventShiftKey, TQNameRef) /* "eventshiftkey" */

// X(id, operation, parameter type, parameter error, parse error, result type) /* spellings */
#define TQ_UNARY_FUNCTIONS(X) \
    X(1, TQEvalAbs, double, kTQExecErrorAbsParameter, kTQParseErrorAbsParameters, double) /* "abs" */ \
    X(2, TQEvalAcos, double, kTQExecErrorAcosParameter, kTQParseErrorAcosParameters, double) /* "acos" */ \
    X(3, TQFilesEvalAliasReference, TQStringRef, kTQExecErrorAliasReferenceParameter, kTQParseErrorAliasOrProxyParameters, TQStringRef) /* "aliasreference" */ \
    X(7, TQEvalAsin, double, kTQExecErrorAsinParameter, kTQParseErrorAsinParameters, double) /* "asin" */ \
    X(8, TQEvalAtan, double, kTQExecErrorAtanParameter, kTQParseErrorAtanParameters, double) /* "atan" */ \
    X(13, TQFiltersEvalBase64Decode, TQStringRef, kTQExecErrorBase64DecodeParameter, kTQParseErrorBase64DecodeParameters, TQDataRef) /* "base64decode" */ \
    X(14, TQFiltersEvalBase64Encode, TQDataRef, kTQExecErrorBase64EncodeParameter, kTQParseErrorBase64EncodeParameters, TQStringRef) /* "base64encode" */ \
    X(15, TQStringsEvalBidiDirection, TQStringRef, kTQExecErrorBidiDirectionParameter, kTQParseErrorBidiDirectionParameters, TQStringRef) /* "bididirection" */ \
    X(22, TQStringsEvalByteToNum, TQStringRef, kTQExecErrorByteToNumParameter, kTQParseErrorByteToNumParameters, int32_t) /* "bytetonum" */ \
    X(23, TQEvalCeil, double, kTQExecErrorCeilParameter, kTQParseErrorCeilParameters, double) /* "ceil", "ceiling" */ \
    X(24, TQStringsEvalCharToNum, TQValueRef, kTQExecErrorCharToNumParameter, kTQParseErrorCharToNumParameters, TQValueRef) /* "chartonum" */ \
    X(45, TQFiltersEvalCompress, TQDataRef, kTQExecErrorCompressParameter, kTQParseErrorCompressParameters, TQDataRef) /* "compress" */ \
    X(49, TQEvalCos, double, kTQExecErrorCosParameter, kTQParseErrorCosParameters, double) /* "cos" */ \
    X(52, TQFiltersEvalDecompress, TQDataRef, kTQExecErrorDecompressParameter, kTQParseErrorDecompressParameters, TQDataRef) /* "decompress" */ \
    X(62, TQSecurityEvalEncrypt, TQStringRef, kTQExecErrorEncryptParameter, kTQParseErrorEncryptParameters, TQStringRef) /* "tqencrypt" */ \
    X(65, TQEvalExp, double, kTQExecErrorExpParameter, kTQParseErrorExpParameters, double) /* "exp" */ \
    X(66, TQEvalExp1, double, kTQExecErrorExp1Parameter, kTQParseErrorExp1Parameters, double) /* "exp1" */ \
    X(67, TQEvalExp10, double, kTQExecErrorExp10Parameter, kTQParseErrorExp10Parameters, double) /* "exp10" */ \
    X(68, TQEvalExp2, double, kTQExecErrorExp2Parameter, kTQParseErrorExp2Parameters, double) /* "exp2" */ \
    X(69, TQArraysEvalExtents, TQArrayRef, kTQExecErrorExtentsParameter, kTQParseErrorExtentsParameters, TQStringRef) /* "extents" */ \
    X(71, TQInterfaceExecFlushEvents, TQNameRef, kTQExecErrorFlushEventsParameter, kTQParseErrorFlushEventsParameters, TQStringRef) /* "flushevents" */ \
    X(72, TQEvalFloor, double, kTQExecErrorFloorParameter, kTQParseErrorFloorParameters, double) /* "floor" */ \
    X(74, TQTextEvalFontLanguage, TQStringRef, kTQExecErrorFontLanguageParameter, kTQParseErrorFontLanguageParameters, TQNameRef) /* "fontlanguage" */ \
    X(76, TQTextEvalFontSizes, TQStringRef, kTQExecErrorFontSizesParameter, kTQParseErrorFontSizesParameters, TQStringRef) /* "fontsizes" */ \
    X(89, TQInterfaceEvalGlobalLoc, TQPoint, kTQExecErrorGlobalLocParameter, kTQParseErrorGlobalLocParameters, TQPoint) /* "globalloc" */ \
    X(92, TQEvalHasMemory, uint32_t, kTQExecErrorHasMemoryParameter, kTQParseErrorHasMemoryParameters, bool) /* "hasmemory" */ \
    X(94, TQEvalHostAddress, TQNameRef, kTQExecErrorAddressParameter, kTQParseErrorHostAddressParameters, TQStringRef) /* "hostaddress" */ \
    X(95, TQEvalHostAddressToName, TQStringRef, kTQExecErrorHostAddressToNameParameter, kTQParseErrorHostAddressToNameParameters, TQStringRef) /* "hostaddresstoname" */ \
    X(100, TQEvalIsNumber, TQStringRef, kTQExecErrorIsNumberParameter, kTQParseErrorIsNumberParameters, bool) /* "isnumber" */ \
    X(101, TQFiltersEvalIsoToMac, TQDataRef, kTQExecErrorIsoToMacParameter, kTQParseErrorIsoToMacParameters, TQDataRef) /* "isotomac" */ \
    X(105, TQStringsEvalLength, TQStringRef, kTQExecErrorLengthParameter, kTQParseErrorLengthParameters, int32_t) /* "len", "length" */ \
    X(108, TQEvalLn, double, kTQExecErrorLnParameter, kTQParseErrorLnParameters, double) /* "ln" */ \
    X(109, TQEvalLn1, double, kTQExecErrorLn1Parameter, kTQParseErrorLn1Parameters, double) /* "ln1" */ \
    X(110, TQInterfaceEvalLocalLoc, TQPoint, kTQExecErrorLocalLocParameter, kTQParseErrorLocalLocParameters, TQPoint) /* "localloc" */ \
    X(112, TQEvalLog10, double, kTQExecErrorLog10Parameter, kTQParseErrorLog10Parameters, double) /* "log10" */ \
    X(113, TQEvalLog2, double, kTQExecErrorLog2Parameter, kTQParseErrorLog2Parameters, double) /* "log2" */ \
    X(114, TQFilesEvalLongFilePath, TQStringRef, kTQExecErrorLongFilePathParameter, kTQParseErrorLongFilePathParameters, TQStringRef) /* "longfilepath" */ \
    X(115, TQFiltersEvalMacToIso, TQDataRef, kTQExecErrorMacToIsoParameter, kTQParseErrorMacToIsoParameters, TQDataRef) /* "mactoiso" */ \
    X(123, TQDigestEvalMD5, TQDataRef, kTQExecErrorMd5DigestParameter, kTQParseErrorMd5DigestParameters, TQDataRef) /* "md5digest" */ \
    X(128, TQStringsEvalMerge, TQStringRef, kTQExecErrorMergeParameter, kTQParseErrorMergeParameters, TQStringRef) /* "merge" */ \
    X(147, TQStringsEvalNativeCharToNum, TQStringRef, kTQExecErrorCharToNumParameter, kTQParseErrorCharToNumParameters, uint32_t) /* "nativechartonum" */ \
    X(148, TQStringsEvalNumToChar, uint32_t, kTQExecErrorNumToCharParameter, kTQParseErrorNumToCharParameters, TQValueRef) /* "numtochar" */ \
    X(149, TQStringsEvalNumToNativeChar, uint32_t, kTQExecErrorNumToCharParameter, kTQParseErrorNumToCharParameters, TQStringRef) /* "numtonativechar" */ \
    X(150, TQStringsEvalNumToCodepoint, uint32_t, kTQExecErrorNumToCharParameter, kTQParseErrorNumToCharParameters, TQStringRef) /* "numtocodepoint" */ \
    X(151, TQStringsEvalNumToByte, int32_t, kTQExecErrorNumToByteParameter, kTQParseErrorNumToByteParameters, TQDataRef) /* "numtobyte" */ \
    X(160, TQEvalPeerAddress, TQNameRef, kTQExecErrorAddressParameter, kTQParseErrorPeerAddressParameters, TQStringRef) /* "peeraddress" */ \
    X(162, TQEngineEvalParam, int32_t, kTQExecErrorParamParameter, kTQParseErrorParamParameters, TQValueRef) /* "param" */ \
    X(175, TQEvalRandom, double, kTQExecErrorRandomOrRoundBadNumber, kTQParseErrorRandomParameters, double) /* "random" */ \
    X(204, TQFilesEvalShell, TQStringRef, kTQExecErrorShellParameter, kTQParseErrorShellParameters, TQStringRef) /* "shell" */ \
    X(206, TQFilesEvalShortFilePath, TQStringRef, kTQExecErrorShortFilePathParameter, kTQParseErrorShortFilePathParameters, TQStringRef) /* "shortfilepath" */ \
    X(207, TQEvalSin, double, kTQExecErrorSinParameter, kTQParseErrorSinParameters, double) /* "sin" */ \
    X(211, TQFilesEvalSpecialFolderPath, TQStringRef, kTQExecErrorSpecialFolderPathParameter, kTQParseErrorSpecialFolderPathParameters, TQStringRef) /* "specialfolderpath" */ \
    X(212, TQEvalSqrt, double, kTQExecErrorSqrtParameter, kTQParseErrorSqrtParameters, double) /* "sqrt" */ \
    X(219, TQEvalTan, double, kTQExecErrorTanParameter, kTQParseErrorTanParameters, double) /* "tan" */ \
    X(239, TQStringsEvalToLower, TQStringRef, kTQExecErrorToLowerParameter, kTQParseErrorToLowerParameters, TQStringRef) /* "lower", "tolower" */ \
    X(240, TQStringsEvalToUpper, TQStringRef, kTQExecErrorToUpperParameter, kTQParseErrorToUpperParameters, TQStringRef) /* "toupper", "upper" */ \
    X(243, TQArraysEvalTranspose, TQArrayRef, kTQExecErrorTransposeParameter, kTQParseErrorTransposeParameters, TQArrayRef) /* "transpose" */ \
    X(245, TQEvalTrunc, double, kTQExecErrorTruncParameter, kTQParseErrorTruncParameters, double) /* "trunc" */ \
    X(246, TQStringsEvalCodepointToNum, TQStringRef, kTQExecErrorCharToNumParameter, kTQParseErrorCharToNumParameters, uint32_t) /* "codepointtonum" */ \
    X(249, TQFiltersEvalUrlDecode, TQStringRef, kTQExecErrorUrlDecodeParameter, kTQParseErrorUrlDecodeParameters, TQStringRef) /* "urldecode" */ \
    X(250, TQFiltersEvalUrlEncode, TQStringRef, kTQExecErrorUrlEncodeParameter, kTQParseErrorUrlEncodeParameters, TQStringRef) /* "urlencode" */ \
    X(251, TQEvalUrlStatus, TQStringRef, kTQExecErrorUrlStatusParameter, kTQParseErrorUrlStatusParameters, TQStringRef) /* "urlstatus" */ \
    X(260, TQFilesEvalDeleteRegistry, TQStringRef, kTQExecErrorRegistryParameter, kTQParseErrorRegistryParameters, bool) /* "deleteregistry" */ \
    X(261, TQFilesEvalListRegistry, TQStringRef, kTQExecErrorRegistryParameter, kTQParseErrorRegistryParameters, TQStringRef) /* "listregistry" */ \
    X(264, TQArraysEvalArrayDecode, TQDataRef, kTQExecErrorArrayDecodeParameter, kTQParseErrorArrayDecodeParameters, TQValueRef) /* "arraydecode" */ \
    X(265, TQSecurityEvalRandomBytes, uint32_t, kTQExecErrorRandomBytesParameter, kTQParseErrorRandomBytesParameters, TQDataRef) /* "randombytes" */ \
    X(266, TQDigestEvalSHA1, TQDataRef, kTQExecErrorSha1DigestParameter, kTQParseErrorSha1DigestParameters, TQDataRef) /* "sha1digest" */

// X(id, operation, parse error, list error) /* spellings */
#define TQ_NUMBER_LIST_FUNCTIONS(X) \
    X(6, TQEvalArithmeticMean, kTQParseErrorAverageParameters, kTQExecErrorAverageNumbers) /* "arithmeticmean", "average", "avg", "mean" */ \
    X(10, TQEvalAverageDeviation, kTQParseErrorAverageParameters, kTQExecErrorAverageNumbers) /* "averagedeviation", "avgdev" */ \
    X(88, TQEvalGeometricMean, kTQParseErrorGeometricMeanParameters, kTQExecErrorGeometricMeanNumbers) /* "geometricmean" */ \
    X(91, TQEvalHarmonicMean, kTQParseErrorHarmonicMeanParameters, kTQExecErrorHarmonicMeanNumbers) /* "harmonicmean" */ \
    X(121, TQEvalMax, kTQParseErrorMaxParameters, kTQExecErrorMaxNumbers) /* "max" */ \
    X(125, TQEvalMedian, kTQParseErrorMedianParameters, kTQExecErrorMedianNumbers) /* "median" */ \
    X(130, TQEvalMin, kTQParseErrorMinParameters, kTQExecErrorMinNumbers) /* "min" */ \
    X(167, TQEvalPopulationStandardDeviation, kTQParseErrorPopulationStandardDeviationParameters, kTQExecErrorPopulationStandardDeviationNumbers) /* "popstddev", "populationstandarddeviation" */ \
    X(168, TQEvalPopulationVariance, kTQParseErrorPopulationVarianceParameters, kTQExecErrorPopulationVarianceNumbers) /* "populationvariance", "popvariance" */ \
    X(208, TQEvalSampleStandardDeviation, kTQParseErrorSampleStandardDeviationParameters, kTQExecErrorSampleStandardDeviationNumbers) /* "samplestandarddeviation", "sampstddev", "standarddeviation", "stddev" */ \
    X(209, TQEvalSampleVariance, kTQParseErrorSampleVarianceParameters, kTQExecErrorSampleVarianceNumbers) /* "samplevariance", "sampvariance", "variance" */ \
    X(216, TQEvalSum, kTQParseErrorSumParameters, kTQExecErrorSumNumbers) /* "sum" */
