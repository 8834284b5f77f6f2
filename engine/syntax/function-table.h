// The built-in functions of the three families: id, operation, types and
// codes of each. The factory instantiates one class per row.
#pragma once

#include "engine/script/function-ids.h"

// X(id, operation, result type)
#define TQ_NULLARY_FUNCTIONS(X) \
    X(kTQFunctionAlternateLanguages, TQSecurityEvalAlternateLanguages, TQStringRef) \
    X(kTQFunctionBuildNumber, TQEngineEvalBuildNumber, int32_t) \
    X(kTQFunctionCachedUrls, TQEvalCachedUrls, TQStringRef) \
    X(kTQFunctionCapsLockKey, TQInterfaceEvalCapsLockKey, TQNameRef) \
    X(kTQFunctionCipherNames, TQSecurityEvalCipherNames, TQStringRef) \
    X(kTQFunctionClickChar, TQInterfaceEvalClickChar, TQStringRef) \
    X(kTQFunctionClickCharChunk, TQInterfaceEvalClickCharChunk, TQStringRef) \
    X(kTQFunctionClickChunk, TQInterfaceEvalClickChunk, TQStringRef) \
    X(kTQFunctionClickField, TQInterfaceEvalClickField, TQStringRef) \
    X(kTQFunctionClickH, TQInterfaceEvalClickH, int32_t) \
    X(kTQFunctionClickLine, TQInterfaceEvalClickLine, TQStringRef) \
    X(kTQFunctionClickLoc, TQInterfaceEvalClickLoc, TQStringRef) \
    X(kTQFunctionClickStack, TQInterfaceEvalClickStack, TQStringRef) \
    X(kTQFunctionClickText, TQInterfaceEvalClickText, TQStringRef) \
    X(kTQFunctionClickV, TQInterfaceEvalClickV, int32_t) \
    X(kTQFunctionClipboard, TQEvalClipboard, TQNameRef) \
    X(kTQFunctionColorNames, TQInterfaceEvalColorNames, TQStringRef) \
    X(kTQFunctionCommandKey, TQInterfaceEvalCommandKey, TQNameRef) \
    X(kTQFunctionCommandName, TQEngineEvalCommandName, TQStringRef) \
    X(kTQFunctionCommandNames, TQEngineEvalCommandNames, TQStringRef) \
    X(kTQFunctionConstantNames, TQEngineEvalConstantNames, TQStringRef) \
    X(kTQFunctionControlKey, TQInterfaceEvalControlKey, TQNameRef) \
    X(kTQFunctionDate, TQDateTimeEvalDate, TQStringRef) \
    X(kTQFunctionDateFormat, TQDateTimeEvalDateFormat, TQStringRef) \
    X(kTQFunctionDiskSpace, TQFilesEvalDiskSpace, double) \
    X(kTQFunctionDnsServers, TQEvalDnsServers, TQStringRef) \
    X(kTQFunctionDragDestination, TQPasteboardEvalDragDestination, TQStringRef) \
    X(kTQFunctionDragSource, TQPasteboardEvalDragSource, TQStringRef) \
    X(kTQFunctionDropChunk, TQPasteboardEvalDropChunk, TQStringRef) \
    X(kTQFunctionEnvironment, TQEngineEvalEnvironment, TQNameRef) \
    X(kTQFunctionFocusedObject, TQInterfaceEvalFocusedObject, TQStringRef) \
    X(kTQFunctionFoundChunk, TQInterfaceEvalFoundChunk, TQStringRef) \
    X(kTQFunctionFoundField, TQInterfaceEvalFoundField, TQStringRef) \
    X(kTQFunctionFoundLine, TQInterfaceEvalFoundLine, TQStringRef) \
    X(kTQFunctionFoundLoc, TQInterfaceEvalFoundLoc, TQStringRef) \
    X(kTQFunctionFoundText, TQInterfaceEvalFoundText, TQStringRef) \
    X(kTQFunctionFunctionNames, TQEngineEvalFunctionNames, TQStringRef) \
    X(kTQFunctionGlobalNames, TQEngineEvalGlobalNames, TQStringRef) \
    X(kTQFunctionHeapSpace, TQEvalHeapSpace, int32_t) \
    X(kTQFunctionHostName, TQEvalHostName, TQStringRef) \
    X(kTQFunctionInterrupt, TQEngineEvalInterrupt, bool) \
    X(kTQFunctionKeysDown, TQInterfaceEvalKeysDown, TQStringRef) \
    X(kTQFunctionLocalNames, TQEngineEvalLocalNames, TQStringRef) \
    X(kTQFunctionMachine, TQEngineEvalMachine, TQStringRef) \
    X(kTQFunctionMainStacks, TQInterfaceEvalMainStacks, TQStringRef) \
    X(kTQFunctionMenuButton, TQEvalMenuButton, TQStringRef) \
    X(kTQFunctionMenus, TQEvalMenus, TQStringRef) \
    X(kTQFunctionMilliseconds, TQDateTimeEvalMilliseconds, double) \
    X(kTQFunctionMonthNames, TQDateTimeEvalMonthNames, TQStringRef) \
    X(kTQFunctionMouseChar, TQInterfaceEvalMouseChar, TQStringRef) \
    X(kTQFunctionMouseCharChunk, TQInterfaceEvalMouseCharChunk, TQStringRef) \
    X(kTQFunctionMouseChunk, TQInterfaceEvalMouseChunk, TQStringRef) \
    X(kTQFunctionMouseClick, TQInterfaceEvalMouseClick, bool) \
    X(kTQFunctionMouseColor, TQInterfaceEvalMouseColor, TQColor) \
    X(kTQFunctionMouseControl, TQInterfaceEvalMouseControl, TQStringRef) \
    X(kTQFunctionMouseH, TQInterfaceEvalMouseH, int32_t) \
    X(kTQFunctionMouseLine, TQInterfaceEvalMouseLine, TQStringRef) \
    X(kTQFunctionMouseLoc, TQInterfaceEvalMouseLoc, TQStringRef) \
    X(kTQFunctionMouseStack, TQInterfaceEvalMouseStack, TQStringRef) \
    X(kTQFunctionMouseText, TQInterfaceEvalMouseText, TQStringRef) \
    X(kTQFunctionMouseV, TQInterfaceEvalMouseV, int32_t) \
    X(kTQFunctionMovie, TQEvalMovie, TQStringRef) \
    X(kTQFunctionMovingControls, TQInterfaceEvalMovingControls, TQStringRef) \
    X(kTQFunctionOpenFiles, TQFilesEvalOpenFiles, TQStringRef) \
    X(kTQFunctionOpenProcesses, TQFilesEvalOpenProcesses, TQStringRef) \
    X(kTQFunctionOpenProcessIds, TQFilesEvalOpenProcessIds, TQStringRef) \
    X(kTQFunctionOpenSockets, TQEvalOpenSockets, TQStringRef) \
    X(kTQFunctionOpenStacks, TQInterfaceEvalOpenStacks, TQStringRef) \
    X(kTQFunctionOptionKey, TQInterfaceEvalOptionKey, TQNameRef) \
    X(kTQFunctionParams, TQEngineEvalParams, TQStringRef) \
    X(kTQFunctionParamCount, TQEngineEvalParamCount, int32_t) \
    X(kTQFunctionPendingMessages, TQEngineEvalPendingMessages, TQStringRef) \
    X(kTQFunctionPlatform, TQEngineEvalPlatform, TQNameRef) \
    X(kTQFunctionProcessId, TQFilesEvalProcessId, int32_t) \
    X(kTQFunctionProcessor, TQEngineEvalProcessor, TQStringRef) \
    X(kTQFunctionPropertyNames, TQEngineEvalPropertyNames, TQStringRef) \
    X(kTQFunctionQtEffects, TQEvalQtEffects, TQStringRef) \
    X(kTQFunctionQtVersion, TQEvalQtVersion, TQStringRef) \
    X(kTQFunctionRecordCompressionTypes, TQEvalRecordCompressionTypes, TQStringRef) \
    X(kTQFunctionRecordFormats, TQEvalRecordFormats, TQStringRef) \
    X(kTQFunctionRecordLoudness, TQEvalRecordLoudness, int32_t) \
    X(kTQFunctionResult, TQEngineEvalResult, TQValueRef) \
    X(kTQFunctionScreenColors, TQInterfaceEvalScreenColors, double) \
    X(kTQFunctionScreenDepth, TQInterfaceEvalScreenDepth, int32_t) \
    X(kTQFunctionScreenLoc, TQInterfaceEvalScreenLoc, TQStringRef) \
    X(kTQFunctionScreenName, TQInterfaceEvalScreenName, TQNameRef) \
    X(kTQFunctionScreenType, TQEvalScreenType, TQNameRef) \
    X(kTQFunctionScreenVendor, TQEvalScreenVendor, TQNameRef) \
    X(kTQFunctionSeconds, TQDateTimeEvalSeconds, double) \
    X(kTQFunctionSelectedField, TQInterfaceEvalSelectedField, TQStringRef) \
    X(kTQFunctionSelectedImage, TQInterfaceEvalSelectedImage, TQStringRef) \
    X(kTQFunctionSelectedObject, TQInterfaceEvalSelectedObject, TQStringRef) \
    X(kTQFunctionShiftKey, TQInterfaceEvalShiftKey, TQNameRef) \
    X(kTQFunctionSound, TQMultimediaEvalSound, TQStringRef) \
    X(kTQFunctionStacks, TQInterfaceEvalStacks, TQStringRef) \
    X(kTQFunctionStackSpace, TQEvalStackSpace, int32_t) \
    X(kTQFunctionSysError, TQEngineEvalSysError, uint32_t) \
    X(kTQFunctionSystemVersion, TQEngineEvalSystemVersion, TQStringRef) \
    X(kTQFunctionTempName, TQFilesEvalTempName, TQStringRef) \
    X(kTQFunctionTicks, TQDateTimeEvalTicks, double) \
    X(kTQFunctionTime, TQDateTimeEvalTime, TQStringRef) \
    X(kTQFunctionVariableNames, TQEngineEvalVariableNames, TQStringRef) \
    X(kTQFunctionVersion, TQEngineEvalVersion, TQNameRef) \
    X(kTQFunctionWaitDepth, TQInterfaceEvalWaitDepth, int32_t) \
    X(kTQFunctionWeekdayNames, TQDateTimeEvalWeekdayNames, TQStringRef) \
    X(kTQFunctionEventCapsLockKey, TQInterfaceEvalEventCapsLockKey, TQNameRef) \
    X(kTQFunctionEventCommandKey, TQInterfaceEvalEventCommandKey, TQNameRef) \
    X(kTQFunctionEventControlKey, TQInterfaceEvalEventControlKey, TQNameRef) \
    X(kTQFunctionEventOptionKey, TQInterfaceEvalEventOptionKey, TQNameRef) \
    X(kTQFunctionEventShiftKey, TQInterfaceEvalEventShiftKey, TQNameRef)

// X(id, operation, parameter type, parameter error, parse error, result type)
#define TQ_UNARY_FUNCTIONS(X) \
    X(kTQFunctionAbs, TQEvalAbs, double, 3, 3, double) \
    X(kTQFunctionAcos, TQEvalAcos, double, 6, 5, double) \
    X(kTQFunctionAliasReference, TQFilesEvalAliasReference, TQStringRef, 13, 9, TQStringRef) \
    X(kTQFunctionAsin, TQEvalAsin, double, 26, 18, double) \
    X(kTQFunctionAtan, TQEvalAtan, double, 34, 23, double) \
    X(kTQFunctionBase64Decode, TQFiltersEvalBase64Decode, TQStringRef, 37, 25, TQDataRef) \
    X(kTQFunctionBase64Encode, TQFiltersEvalBase64Encode, TQDataRef, 38, 26, TQStringRef) \
    X(kTQFunctionBidiDirection, TQStringsEvalBidiDirection, TQStringRef, 844, 552, TQStringRef) \
    X(kTQFunctionByteToNum, TQStringsEvalByteToNum, TQStringRef, 667, 475, int32_t) \
    X(kTQFunctionCeil, TQEvalCeil, double, 861, 554, double) \
    X(kTQFunctionCharToNum, TQStringsEvalCharToNum, TQValueRef, 59, 31, TQValueRef) \
    X(kTQFunctionCompress, TQFiltersEvalCompress, TQDataRef, 114, 54, TQDataRef) \
    X(kTQFunctionCos, TQEvalCos, double, 129, 64, double) \
    X(kTQFunctionDecompress, TQFiltersEvalDecompress, TQDataRef, 140, 74, TQDataRef) \
    X(kTQFunctionEncrypt, TQSecurityEvalEncrypt, TQStringRef, 180, 96, TQStringRef) \
    X(kTQFunctionExp, TQEvalExp, double, 195, 120, double) \
    X(kTQFunctionExp1, TQEvalExp1, double, 184, 100, double) \
    X(kTQFunctionExp10, TQEvalExp10, double, 182, 99, double) \
    X(kTQFunctionExp2, TQEvalExp2, double, 186, 101, double) \
    X(kTQFunctionExtents, TQArraysEvalExtents, TQArrayRef, 197, 121, TQStringRef) \
    X(kTQFunctionFlushEvents, TQInterfaceExecFlushEvents, TQNameRef, 212, 135, TQStringRef) \
    X(kTQFunctionFloor, TQEvalFloor, double, 860, 553, double) \
    X(kTQFunctionFontLanguage, TQTextEvalFontLanguage, TQStringRef, 908, 583, TQNameRef) \
    X(kTQFunctionFontSizes, TQTextEvalFontSizes, TQStringRef, 215, 138, TQStringRef) \
    X(kTQFunctionGlobalLoc, TQInterfaceEvalGlobalLoc, TQPoint, 225, 149, TQPoint) \
    X(kTQFunctionHasMemory, TQEvalHasMemory, uint32_t, 244, 177, bool) \
    X(kTQFunctionHostAddress, TQEvalHostAddress, TQNameRef, 247, 180, TQStringRef) \
    X(kTQFunctionHostAddressToName, TQEvalHostAddressToName, TQStringRef, 248, 181, TQStringRef) \
    X(kTQFunctionIsNumber, TQEvalIsNumber, TQStringRef, 273, 207, bool) \
    X(kTQFunctionIsoToMac, TQFiltersEvalIsoToMac, TQDataRef, 274, 208, TQDataRef) \
    X(kTQFunctionLength, TQStringsEvalLength, TQStringRef, 281, 213, int32_t) \
    X(kTQFunctionLn, TQEvalLn, double, 286, 215, double) \
    X(kTQFunctionLn1, TQEvalLn1, double, 284, 214, double) \
    X(kTQFunctionLocalLoc, TQInterfaceEvalLocalLoc, TQPoint, 290, 221, TQPoint) \
    X(kTQFunctionLog10, TQEvalLog10, double, 291, 224, double) \
    X(kTQFunctionLog2, TQEvalLog2, double, 293, 225, double) \
    X(kTQFunctionLongFilePath, TQFilesEvalLongFilePath, TQStringRef, 295, 226, TQStringRef) \
    X(kTQFunctionMacToIso, TQFiltersEvalMacToIso, TQDataRef, 296, 227, TQDataRef) \
    X(kTQFunctionMd5Digest, TQDigestEvalMD5, TQDataRef, 308, 241, TQDataRef) \
    X(kTQFunctionMerge, TQStringsEvalMerge, TQStringRef, 310, 244, TQStringRef) \
    X(kTQFunctionNativeCharToNum, TQStringsEvalNativeCharToNum, TQStringRef, 59, 31, uint32_t) \
    X(kTQFunctionNumToChar, TQStringsEvalNumToChar, uint32_t, 341, 257, TQValueRef) \
    X(kTQFunctionNumToNativeChar, TQStringsEvalNumToNativeChar, uint32_t, 341, 257, TQStringRef) \
    X(kTQFunctionNumToCodepoint, TQStringsEvalNumToCodepoint, uint32_t, 341, 257, TQStringRef) \
    X(kTQFunctionNumToByte, TQStringsEvalNumToByte, int32_t, 668, 474, TQDataRef) \
    X(kTQFunctionPeerAddress, TQEvalPeerAddress, TQNameRef, 247, 271, TQStringRef) \
    X(kTQFunctionParam, TQEngineEvalParam, int32_t, 381, 266, TQValueRef) \
    X(kTQFunctionRandom, TQEvalRandom, double, 469, 304, double) \
    X(kTQFunctionShell, TQFilesEvalShell, TQStringRef, 540, 377, TQStringRef) \
    X(kTQFunctionShortFilePath, TQFilesEvalShortFilePath, TQStringRef, 542, 378, TQStringRef) \
    X(kTQFunctionSin, TQEvalSin, double, 548, 382, double) \
    X(kTQFunctionSpecialFolderPath, TQFilesEvalSpecialFolderPath, TQStringRef, 553, 386, TQStringRef) \
    X(kTQFunctionSqrt, TQEvalSqrt, double, 554, 387, double) \
    X(kTQFunctionTan, TQEvalTan, double, 588, 415, double) \
    X(kTQFunctionToLower, TQStringsEvalToLower, TQStringRef, 597, 420, TQStringRef) \
    X(kTQFunctionToUpper, TQStringsEvalToUpper, TQStringRef, 599, 422, TQStringRef) \
    X(kTQFunctionTranspose, TQArraysEvalTranspose, TQArrayRef, 600, 423, TQArrayRef) \
    X(kTQFunctionTrunc, TQEvalTrunc, double, 602, 424, double) \
    X(kTQFunctionCodepointToNum, TQStringsEvalCodepointToNum, TQStringRef, 59, 31, uint32_t) \
    X(kTQFunctionUrlDecode, TQFiltersEvalUrlDecode, TQStringRef, 614, 437, TQStringRef) \
    X(kTQFunctionUrlEncode, TQFiltersEvalUrlEncode, TQStringRef, 615, 438, TQStringRef) \
    X(kTQFunctionUrlStatus, TQEvalUrlStatus, TQStringRef, 616, 439, TQStringRef) \
    X(kTQFunctionDeleteRegistry, TQFilesEvalDeleteRegistry, TQStringRef, 537, 376, bool) \
    X(kTQFunctionListRegistry, TQFilesEvalListRegistry, TQStringRef, 537, 376, TQStringRef) \
    X(kTQFunctionArrayDecode, TQArraysEvalArrayDecode, TQDataRef, 671, 476, TQValueRef) \
    X(kTQFunctionRandomBytes, TQSecurityEvalRandomBytes, uint32_t, 717, 497, TQDataRef) \
    X(kTQFunctionSha1Digest, TQDigestEvalSHA1, TQDataRef, 718, 498, TQDataRef)

// X(id, operation, parse error, list error)
#define TQ_NUMBER_LIST_FUNCTIONS(X) \
    X(kTQFunctionArithmeticMean, TQEvalArithmeticMean, 24, 36) \
    X(kTQFunctionAverageDeviation, TQEvalAverageDeviation, 24, 36) \
    X(kTQFunctionGeometricMean, TQEvalGeometricMean, 526, 791) \
    X(kTQFunctionHarmonicMean, TQEvalHarmonicMean, 527, 792) \
    X(kTQFunctionMax, TQEvalMax, 239, 306) \
    X(kTQFunctionMedian, TQEvalMedian, 243, 309) \
    X(kTQFunctionMin, TQEvalMin, 245, 316) \
    X(kTQFunctionPopulationStandardDeviation, TQEvalPopulationStandardDeviation, 528, 793) \
    X(kTQFunctionPopulationVariance, TQEvalPopulationVariance, 529, 794) \
    X(kTQFunctionSampleStandardDeviation, TQEvalSampleStandardDeviation, 400, 574) \
    X(kTQFunctionSampleVariance, TQEvalSampleVariance, 530, 795) \
    X(kTQFunctionSum, TQEvalSum, 408, 584)
