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
    X(kTQFunctionAbs, TQEvalAbs, double, kTQExecErrorAbsParameter, kTQParseErrorAbsParameters, double) \
    X(kTQFunctionAcos, TQEvalAcos, double, kTQExecErrorAcosParameter, kTQParseErrorAcosParameters, double) \
    X(kTQFunctionAliasReference, TQFilesEvalAliasReference, TQStringRef, kTQExecErrorAliasReferenceParameter, kTQParseErrorAliasOrProxyParameters, TQStringRef) \
    X(kTQFunctionAsin, TQEvalAsin, double, kTQExecErrorAsinParameter, kTQParseErrorAsinParameters, double) \
    X(kTQFunctionAtan, TQEvalAtan, double, kTQExecErrorAtanParameter, kTQParseErrorAtanParameters, double) \
    X(kTQFunctionBase64Decode, TQFiltersEvalBase64Decode, TQStringRef, kTQExecErrorBase64DecodeParameter, kTQParseErrorBase64DecodeParameters, TQDataRef) \
    X(kTQFunctionBase64Encode, TQFiltersEvalBase64Encode, TQDataRef, kTQExecErrorBase64EncodeParameter, kTQParseErrorBase64EncodeParameters, TQStringRef) \
    X(kTQFunctionBidiDirection, TQStringsEvalBidiDirection, TQStringRef, kTQExecErrorBidiDirectionParameter, kTQParseErrorBidiDirectionParameters, TQStringRef) \
    X(kTQFunctionByteToNum, TQStringsEvalByteToNum, TQStringRef, kTQExecErrorByteToNumParameter, kTQParseErrorByteToNumParameters, int32_t) \
    X(kTQFunctionCeil, TQEvalCeil, double, kTQExecErrorCeilParameter, kTQParseErrorCeilParameters, double) \
    X(kTQFunctionCharToNum, TQStringsEvalCharToNum, TQValueRef, kTQExecErrorCharToNumParameter, kTQParseErrorCharToNumParameters, TQValueRef) \
    X(kTQFunctionCompress, TQFiltersEvalCompress, TQDataRef, kTQExecErrorCompressParameter, kTQParseErrorCompressParameters, TQDataRef) \
    X(kTQFunctionCos, TQEvalCos, double, kTQExecErrorCosParameter, kTQParseErrorCosParameters, double) \
    X(kTQFunctionDecompress, TQFiltersEvalDecompress, TQDataRef, kTQExecErrorDecompressParameter, kTQParseErrorDecompressParameters, TQDataRef) \
    X(kTQFunctionEncrypt, TQSecurityEvalEncrypt, TQStringRef, kTQExecErrorEncryptParameter, kTQParseErrorEncryptParameters, TQStringRef) \
    X(kTQFunctionExp, TQEvalExp, double, kTQExecErrorExpParameter, kTQParseErrorExpParameters, double) \
    X(kTQFunctionExp1, TQEvalExp1, double, kTQExecErrorExp1Parameter, kTQParseErrorExp1Parameters, double) \
    X(kTQFunctionExp10, TQEvalExp10, double, kTQExecErrorExp10Parameter, kTQParseErrorExp10Parameters, double) \
    X(kTQFunctionExp2, TQEvalExp2, double, kTQExecErrorExp2Parameter, kTQParseErrorExp2Parameters, double) \
    X(kTQFunctionExtents, TQArraysEvalExtents, TQArrayRef, kTQExecErrorExtentsParameter, kTQParseErrorExtentsParameters, TQStringRef) \
    X(kTQFunctionFlushEvents, TQInterfaceExecFlushEvents, TQNameRef, kTQExecErrorFlushEventsParameter, kTQParseErrorFlushEventsParameters, TQStringRef) \
    X(kTQFunctionFloor, TQEvalFloor, double, kTQExecErrorFloorParameter, kTQParseErrorFloorParameters, double) \
    X(kTQFunctionFontLanguage, TQTextEvalFontLanguage, TQStringRef, kTQExecErrorFontLanguageParameter, kTQParseErrorFontLanguageParameters, TQNameRef) \
    X(kTQFunctionFontSizes, TQTextEvalFontSizes, TQStringRef, kTQExecErrorFontSizesParameter, kTQParseErrorFontSizesParameters, TQStringRef) \
    X(kTQFunctionGlobalLoc, TQInterfaceEvalGlobalLoc, TQPoint, kTQExecErrorGlobalLocParameter, kTQParseErrorGlobalLocParameters, TQPoint) \
    X(kTQFunctionHasMemory, TQEvalHasMemory, uint32_t, kTQExecErrorHasMemoryParameter, kTQParseErrorHasMemoryParameters, bool) \
    X(kTQFunctionHostAddress, TQEvalHostAddress, TQNameRef, kTQExecErrorAddressParameter, kTQParseErrorHostAddressParameters, TQStringRef) \
    X(kTQFunctionHostAddressToName, TQEvalHostAddressToName, TQStringRef, kTQExecErrorHostAddressToNameParameter, kTQParseErrorHostAddressToNameParameters, TQStringRef) \
    X(kTQFunctionIsNumber, TQEvalIsNumber, TQStringRef, kTQExecErrorIsNumberParameter, kTQParseErrorIsNumberParameters, bool) \
    X(kTQFunctionIsoToMac, TQFiltersEvalIsoToMac, TQDataRef, kTQExecErrorIsoToMacParameter, kTQParseErrorIsoToMacParameters, TQDataRef) \
    X(kTQFunctionLength, TQStringsEvalLength, TQStringRef, kTQExecErrorLengthParameter, kTQParseErrorLengthParameters, int32_t) \
    X(kTQFunctionLn, TQEvalLn, double, kTQExecErrorLnParameter, kTQParseErrorLnParameters, double) \
    X(kTQFunctionLn1, TQEvalLn1, double, kTQExecErrorLn1Parameter, kTQParseErrorLn1Parameters, double) \
    X(kTQFunctionLocalLoc, TQInterfaceEvalLocalLoc, TQPoint, kTQExecErrorLocalLocParameter, kTQParseErrorLocalLocParameters, TQPoint) \
    X(kTQFunctionLog10, TQEvalLog10, double, kTQExecErrorLog10Parameter, kTQParseErrorLog10Parameters, double) \
    X(kTQFunctionLog2, TQEvalLog2, double, kTQExecErrorLog2Parameter, kTQParseErrorLog2Parameters, double) \
    X(kTQFunctionLongFilePath, TQFilesEvalLongFilePath, TQStringRef, kTQExecErrorLongFilePathParameter, kTQParseErrorLongFilePathParameters, TQStringRef) \
    X(kTQFunctionMacToIso, TQFiltersEvalMacToIso, TQDataRef, kTQExecErrorMacToIsoParameter, kTQParseErrorMacToIsoParameters, TQDataRef) \
    X(kTQFunctionMd5Digest, TQDigestEvalMD5, TQDataRef, kTQExecErrorMd5DigestParameter, kTQParseErrorMd5DigestParameters, TQDataRef) \
    X(kTQFunctionMerge, TQStringsEvalMerge, TQStringRef, kTQExecErrorMergeParameter, kTQParseErrorMergeParameters, TQStringRef) \
    X(kTQFunctionNativeCharToNum, TQStringsEvalNativeCharToNum, TQStringRef, kTQExecErrorCharToNumParameter, kTQParseErrorCharToNumParameters, uint32_t) \
    X(kTQFunctionNumToChar, TQStringsEvalNumToChar, uint32_t, kTQExecErrorNumToCharParameter, kTQParseErrorNumToCharParameters, TQValueRef) \
    X(kTQFunctionNumToNativeChar, TQStringsEvalNumToNativeChar, uint32_t, kTQExecErrorNumToCharParameter, kTQParseErrorNumToCharParameters, TQStringRef) \
    X(kTQFunctionNumToCodepoint, TQStringsEvalNumToCodepoint, uint32_t, kTQExecErrorNumToCharParameter, kTQParseErrorNumToCharParameters, TQStringRef) \
    X(kTQFunctionNumToByte, TQStringsEvalNumToByte, int32_t, kTQExecErrorNumToByteParameter, kTQParseErrorNumToByteParameters, TQDataRef) \
    X(kTQFunctionPeerAddress, TQEvalPeerAddress, TQNameRef, kTQExecErrorAddressParameter, kTQParseErrorPeerAddressParameters, TQStringRef) \
    X(kTQFunctionParam, TQEngineEvalParam, int32_t, kTQExecErrorParamParameter, kTQParseErrorParamParameters, TQValueRef) \
    X(kTQFunctionRandom, TQEvalRandom, double, kTQExecErrorRandomOrRoundBadNumber, kTQParseErrorRandomParameters, double) \
    X(kTQFunctionShell, TQFilesEvalShell, TQStringRef, kTQExecErrorShellParameter, kTQParseErrorShellParameters, TQStringRef) \
    X(kTQFunctionShortFilePath, TQFilesEvalShortFilePath, TQStringRef, kTQExecErrorShortFilePathParameter, kTQParseErrorShortFilePathParameters, TQStringRef) \
    X(kTQFunctionSin, TQEvalSin, double, kTQExecErrorSinParameter, kTQParseErrorSinParameters, double) \
    X(kTQFunctionSpecialFolderPath, TQFilesEvalSpecialFolderPath, TQStringRef, kTQExecErrorSpecialFolderPathParameter, kTQParseErrorSpecialFolderPathParameters, TQStringRef) \
    X(kTQFunctionSqrt, TQEvalSqrt, double, kTQExecErrorSqrtParameter, kTQParseErrorSqrtParameters, double) \
    X(kTQFunctionTan, TQEvalTan, double, kTQExecErrorTanParameter, kTQParseErrorTanParameters, double) \
    X(kTQFunctionToLower, TQStringsEvalToLower, TQStringRef, kTQExecErrorToLowerParameter, kTQParseErrorToLowerParameters, TQStringRef) \
    X(kTQFunctionToUpper, TQStringsEvalToUpper, TQStringRef, kTQExecErrorToUpperParameter, kTQParseErrorToUpperParameters, TQStringRef) \
    X(kTQFunctionTranspose, TQArraysEvalTranspose, TQArrayRef, kTQExecErrorTransposeParameter, kTQParseErrorTransposeParameters, TQArrayRef) \
    X(kTQFunctionTrunc, TQEvalTrunc, double, kTQExecErrorTruncParameter, kTQParseErrorTruncParameters, double) \
    X(kTQFunctionCodepointToNum, TQStringsEvalCodepointToNum, TQStringRef, kTQExecErrorCharToNumParameter, kTQParseErrorCharToNumParameters, uint32_t) \
    X(kTQFunctionUrlDecode, TQFiltersEvalUrlDecode, TQStringRef, kTQExecErrorUrlDecodeParameter, kTQParseErrorUrlDecodeParameters, TQStringRef) \
    X(kTQFunctionUrlEncode, TQFiltersEvalUrlEncode, TQStringRef, kTQExecErrorUrlEncodeParameter, kTQParseErrorUrlEncodeParameters, TQStringRef) \
    X(kTQFunctionUrlStatus, TQEvalUrlStatus, TQStringRef, kTQExecErrorUrlStatusParameter, kTQParseErrorUrlStatusParameters, TQStringRef) \
    X(kTQFunctionDeleteRegistry, TQFilesEvalDeleteRegistry, TQStringRef, kTQExecErrorRegistryParameter, kTQParseErrorRegistryParameters, bool) \
    X(kTQFunctionListRegistry, TQFilesEvalListRegistry, TQStringRef, kTQExecErrorRegistryParameter, kTQParseErrorRegistryParameters, TQStringRef) \
    X(kTQFunctionArrayDecode, TQArraysEvalArrayDecode, TQDataRef, kTQExecErrorArrayDecodeParameter, kTQParseErrorArrayDecodeParameters, TQValueRef) \
    X(kTQFunctionRandomBytes, TQSecurityEvalRandomBytes, uint32_t, kTQExecErrorRandomBytesParameter, kTQParseErrorRandomBytesParameters, TQDataRef) \
    X(kTQFunctionSha1Digest, TQDigestEvalSHA1, TQDataRef, kTQExecErrorSha1DigestParameter, kTQParseErrorSha1DigestParameters, TQDataRef)

// X(id, operation, parse error, list error)
#define TQ_NUMBER_LIST_FUNCTIONS(X) \
    X(kTQFunctionArithmeticMean, TQEvalArithmeticMean, kTQParseErrorAverageParameters, kTQExecErrorAverageNumbers) \
    X(kTQFunctionAverageDeviation, TQEvalAverageDeviation, kTQParseErrorAverageParameters, kTQExecErrorAverageNumbers) \
    X(kTQFunctionGeometricMean, TQEvalGeometricMean, kTQParseErrorGeometricMeanParameters, kTQExecErrorGeometricMeanNumbers) \
    X(kTQFunctionHarmonicMean, TQEvalHarmonicMean, kTQParseErrorHarmonicMeanParameters, kTQExecErrorHarmonicMeanNumbers) \
    X(kTQFunctionMax, TQEvalMax, kTQParseErrorMaxParameters, kTQExecErrorMaxNumbers) \
    X(kTQFunctionMedian, TQEvalMedian, kTQParseErrorMedianParameters, kTQExecErrorMedianNumbers) \
    X(kTQFunctionMin, TQEvalMin, kTQParseErrorMinParameters, kTQExecErrorMinNumbers) \
    X(kTQFunctionPopulationStandardDeviation, TQEvalPopulationStandardDeviation, kTQParseErrorPopulationStandardDeviationParameters, kTQExecErrorPopulationStandardDeviationNumbers) \
    X(kTQFunctionPopulationVariance, TQEvalPopulationVariance, kTQParseErrorPopulationVarianceParameters, kTQExecErrorPopulationVarianceNumbers) \
    X(kTQFunctionSampleStandardDeviation, TQEvalSampleStandardDeviation, kTQParseErrorSampleStandardDeviationParameters, kTQExecErrorSampleStandardDeviationNumbers) \
    X(kTQFunctionSampleVariance, TQEvalSampleVariance, kTQParseErrorSampleVarianceParameters, kTQExecErrorSampleVarianceNumbers) \
    X(kTQFunctionSum, TQEvalSum, kTQParseErrorSumParameters, kTQExecErrorSumNumbers)
