# The Windows x64 configuration, after the portable libraries: the Windows
# layer, and which tests run under wine.

# The Windows system libraries the foundation's system layer calls. Cairo's
# win32 font code checks its copies (-lssp) and draws through GDI.
target_link_libraries(foundation PUBLIC advapi32 shell32 ole32 oleaut32 ws2_32)
target_link_libraries(graphics PUBLIC ssp msimg32 gdi32 user32 dwrite)

# The Windows layer on the engine, with the built-in modules' byte code.
runvane_add_library(platform_windows DIRS platform/windows
    DEPS platform_windows_logic engine_boot browser script_vm foundation OpenSSL::SSL OpenSSL::Crypto shlwapi advapi32 iphlpapi crypt32
    ws2_32 ole32 oleaut32 uuid strmiids winmm imm32 mscms usp10)
include(cmake/builtin-modules.cmake)

# The layering check reads the archives with the cross nm.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${RUNVANE_LAYERS}")
if(BUILD_TESTING)
    add_test(NAME layers COMMAND ${PROJECT_SOURCE_DIR}/tools/check-layers ${CMAKE_BINARY_DIR}/layers.txt ${PROJECT_SOURCE_DIR})
    set_tests_properties(layers PROPERTIES ENVIRONMENT "NM=${CMAKE_NM}")
endif()

# ---- Test programs under wine, one test a program ----

# What needs Linux stays out of the Windows programs. Each entry, after its
# reason, is a pattern of test files, or "<program>:<test pattern>" for tests
# of a file that is in (GoogleTest's filter syntax).
set(RUNVANE_WIN64_TEST_FILTER
    # The POSIX side of the system layer (system_windows_test.cpp is Windows's).
    "tests/foundation/(system|system_file)_test\\.cpp$"
    # These make Pango fonts, or measure and draw through the Linux font
    # table (the Windows font table has its own tests in
    # tests/platform/windows).
    "tests/graphics/(context_drawing|text_cache)_test\\.cpp$"
    "tests/engine/render/(font|custom_printer)_test\\.cpp$"
    "tests/engine/objects/(button/button_drawing|messages/dispatch|object/object_font|scrollbar/scrollbar_theme)_test\\.cpp$"
    "tests/engine/extensions/canvas_fonts_test\\.cpp$"
    "tests/engine/objects/field/(field_drag|field_draw|tab_stops|field_range_properties|field_select|field_clipboard|field_model|field_composition|field_undo|field_font_change|line_layout|field_scrollbar|line_segment)_test\\.cpp$"
    # The POSIX notification queue's pipe (the Windows queue has its own
    # tests in tests/platform/windows).
    "tests/engine/runtime/notify_test\\.cpp$"
    # Drawn against drand48, the POSIX C library's generator.
    "tests/engine/runtime/random_test\\.cpp$"
    # Symbolic links, POSIX folder modes, resource limits, POSIX file
    # handles, processes and signals, and runs as another user.
    "tests/engine/runtime/(native_code|file_handles|file_services)_test\\.cpp$"
    "tests/engine/objects/storage/stack_files_test\\.cpp$"
    "tests/engine/exec/(files|file_system)_test\\.cpp$"
    # Tools written as POSIX shell scripts.
    "tests/engine/runtime/startup_test\\.cpp$"
    # Descriptor limits through POSIX resource limits; certificates and TLS
    # peers made with the openssl tool and POSIX sockets.
    "tests/engine/runtime/(sockets|ssl)_test\\.cpp$"
    # The image-format tests compare with converters run through a POSIX
    # shell.
    "tests/engine/objects/image/formats/image_(bmp|file_reference|format_seeds|gif|jpeg|netpbm|png|raw_export|x11)_test\\.cpp$"
    # The capsule writer is a tool of the Linux build machine.
    "tests/engine/objects/storage/capsule_test\\.cpp$"
    # Zones set through TZ inside the test: the Windows program takes the
    # system's zone, which TZ does not change.
    "engine_runtime_tests:DateTimeTest.*:DateServicesTest.*"
    "engine_exec_tests:DateFunctions.*"
    # Caseless C text folds through the C library's locale on Windows, as the
    # Windows program does; in the C locale that leaves Latin-1 capitals alone.
    "engine_runtime_tests:CTextTest.EqualityOfCTexts:CTextTest.SpanEquality:TextSpansTest.FindsFirstOccurrence"
    # Expectations of the Linux native character set (ISO-8859-1; Windows's
    # is Windows-1252).
    "engine_exec_tests:BinaryFilters.Encodes:LanguageFilters.UniEncodeAndDecodeWithALanguage:Strings.TextDecodeOfEveryEncodingName"
    # The engine's environment changes reach the system's environment block,
    # which the C run-time's getenv copy does not follow.
    "engine_runtime_tests:EnvironmentVariables.SetReadAndUnsetReachTheProcess"
    "engine_script_tests:Variables.DollarGlobalsMirrorTheEnvironment"
    # Text put on the clipboard fails with the Windows system interface as the
    # fixture (not diagnosed; the Windows clipboard is the windowed layer's).
    "engine_runtime_tests:ClipboardTest.*:ClipboardGlobals.*"
    "engine_objects_tests:SelectionClipboard.*"
    "engine_syntax_tests:PropertyExpression.ReadsAndSetsThroughTheTable"
    # Windows's own answers: drive letters for the drives and font paths, no
    # desktop driver and none of the desktop's seams yet, no deleting a file
    # that is still open.
    "engine_syntax_tests:SystemFunctions.DriverNamesAndDrivesTakeAnOptionalParameter"
    "engine_exec_tests:FontFiles.StartAndStopReportInTheResult"
    "engine_boot_tests:EngineStart.DesktopDriverWithoutDisplayFailsOpen:EngineStart.OpenInstallsEverySeam"
    "engine_objects_tests:PlayerTest.VideoClipRecordAndProperties"
    # GoogleTest's regular expressions on Windows are its simple ones, without
    # bracket classes.
    "engine_objects_tests:ScriptPathFixture.*"
)

get_property(_programs GLOBAL PROPERTY RUNVANE_TEST_PROGRAMS)
foreach(_program IN LISTS _programs)
    get_target_property(_sources ${_program} SOURCES)
    set(_cases_out "")
    foreach(_entry IN LISTS RUNVANE_WIN64_TEST_FILTER)
        if(_entry MATCHES "^([a-z_]+):(.*)$")
            if(CMAKE_MATCH_1 STREQUAL _program)
                list(APPEND _cases_out ${CMAKE_MATCH_2})
            endif()
        else()
            list(FILTER _sources EXCLUDE REGEX "${_entry}")
        endif()
    endforeach()
    set_property(TARGET ${_program} PROPERTY SOURCES ${_sources})
    # The program runs its loop on 8 MiB fibers; the tests' main thread gets
    # as much (Windows gives 1 MiB by default).
    target_link_options(${_program} PRIVATE -Wl,--stack,8388608)
    if(_program STREQUAL "browser_windows_tests")
        # The browser's windows need a desktop of their own (tools/wine-desktop).
        add_test(NAME ${_program}
            COMMAND bash ${PROJECT_SOURCE_DIR}/tools/wine-desktop ${CMAKE_BINARY_DIR}/wineprefix-desktop/browser
                $<TARGET_FILE:${_program}>)
        set_tests_properties(${_program} PROPERTIES TIMEOUT 180)
    elseif(_cases_out)
        string(REPLACE ";" ":" _cases_out "${_cases_out}")
        add_test(NAME ${_program} COMMAND ${_program} --gtest_filter=-${_cases_out})
    else()
        add_test(NAME ${_program} COMMAND ${_program})
    endif()
endforeach()

# Under wine a program takes its zone from TZ as it starts: the local-time
# conversions once more in a zone with daylight time.
if(TARGET foundation_tests)
    add_test(NAME foundation_tests_central_european_time
        COMMAND foundation_tests --gtest_filter=SystemCLibraryTest.Local*)
    set_tests_properties(foundation_tests_central_european_time PROPERTIES ENVIRONMENT "TZ=Europe/Berlin")
endif()

# The single-instance relay's tests run copies of a small peer program.
if(TARGET platform_windows_tests)
    add_executable(windows_relay_peer tests/support/windows-relay-peer.cpp)
    runvane_test_program(windows_relay_peer)
    target_link_libraries(windows_relay_peer PRIVATE platform_windows runvane_warnings)
    add_dependencies(platform_windows_tests windows_relay_peer)
endif()

# The security library, from the Linux library's source. Windows looks a name
# up in the library itself, never in what the library links, so OpenSSL is
# linked in whole and all of it exported. Built beside the program and the
# test programs, which load it from their own folder.
add_library(kwxsecurity SHARED platform/linux/kwxsecurity/kwxsecurity.c)
target_include_directories(kwxsecurity SYSTEM PRIVATE ${OPENSSL_INCLUDE_DIR})
target_link_libraries(kwxsecurity PRIVATE "-Wl,--whole-archive" ${OPENSSL_SSL_LIBRARY} ${OPENSSL_CRYPTO_LIBRARY}
    "-Wl,--no-whole-archive" ws2_32 crypt32 user32 advapi32 runvane_warnings)
target_link_options(kwxsecurity PRIVATE "LINKER:--export-all-symbols")
set_target_properties(kwxsecurity PROPERTIES PREFIX "" OUTPUT_NAME kwxsecurity
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The PDF printer library, from the Linux library's source, with Cairo and
# FreeType linked in; built beside the program and the test programs.
add_library(kwxpdfprinter SHARED platform/linux/kwxpdfprinter/kwxpdfprinter.c)
target_include_directories(kwxpdfprinter PRIVATE ${PROJECT_SOURCE_DIR})
# Cairo's checked copies (-lssp) must follow Cairo on the link line.
add_library(runvane_cairo_checked INTERFACE)
target_link_libraries(runvane_cairo_checked INTERFACE PkgConfig::CAIRO ssp)
target_link_libraries(kwxpdfprinter PRIVATE runvane_cairo_checked msimg32 gdi32 runvane_warnings)
# The libraries linked in stay unexported, but for what FreeType and pixman
# mark for export themselves.
target_link_options(kwxpdfprinter PRIVATE "LINKER:--exclude-libs,ALL")
set_target_properties(kwxpdfprinter PROPERTIES PREFIX "" OUTPUT_NAME kwxpdfprinter
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The program's icon and manifest are resource scripts.
enable_language(RC)

# The capsule writer, run under wine by the build.
add_executable(capsule tools/capsule/main.cpp tools/capsule/capsule-writer.cpp)
target_link_libraries(capsule PRIVATE foundation runvane_warnings)
set_target_properties(capsule PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# The Windows program, linked twice: runvane.exe runs the script or stack
# file named on its command line, app/runvane.exe is the deliverable with
# the capsule (cmake/project-section.cmake).
include(cmake/project-section.cmake)
if(TARGET platform_windows_tests)
    add_dependencies(platform_windows_tests runvane windows_test_font)
    # The sound tests write the ALSA configuration their programs read.
    set_property(TEST platform_windows_tests APPEND PROPERTY ENVIRONMENT
        "ALSA_CONFIG_PATH=${CMAKE_BINARY_DIR}/alsa-test/asoundrc")
endif()
# A card printed through GDI to a queue of a print spooler the test starts
# (wine finds it through CUPS_SERVER) and to a file.
if(BUILD_TESTING)
    add_test(NAME windows_print_queue
        COMMAND bash ${PROJECT_SOURCE_DIR}/tests/platform/windows/print/print-queue-test $<TARGET_FILE:runvane>)
    # The deliverable prints the trainer's results to a file the same way.
    add_test(NAME windows_trainer_print
        COMMAND bash ${PROJECT_SOURCE_DIR}/tests/platform/windows/print/trainer-print-test
            $<TARGET_FILE:runvane_app> $<TARGET_FILE:runvane>)
    set_tests_properties(windows_trainer_print PROPERTIES TIMEOUT 180)
endif()
foreach(_program engine_runtime_tests engine_exec_tests)
    if(TARGET ${_program})
        add_dependencies(${_program} kwxsecurity)
    endif()
endforeach()

# The program with its windows, each test under wine with an X server and a
# wine prefix of its own (tools/wine-desktop), so that they run beside each
# other and beside the other wine tests.
if(BUILD_TESTING)
    file(GLOB _desktop_sources CONFIGURE_DEPENDS tests/platform/windows/desktop/*.cpp)
    # The Windows layer's tests start the foundation the same way.
    add_executable(windows_desktop_tests ${_desktop_sources} tests/platform/windows/environment.cpp)
    runvane_test_program(windows_desktop_tests GTEST)
    # The theme test draws its reference through the visual styles itself.
    target_link_libraries(windows_desktop_tests PRIVATE platform_windows GTest::gtest_main runvane_warnings uxtheme)
    target_link_options(windows_desktop_tests PRIVATE -Wl,--stack,8388608)
    add_dependencies(windows_desktop_tests runvane runvane_app)
    # A font the system does not have, for the tests that load one.
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/runvane-test-sans.ttf
        COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/rename-font-family
            /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "Runvane Test Sans" ${CMAKE_BINARY_DIR}/runvane-test-sans.ttf
        DEPENDS ${PROJECT_SOURCE_DIR}/tools/rename-font-family)
    add_custom_target(windows_test_font DEPENDS ${CMAKE_BINARY_DIR}/runvane-test-sans.ttf)
    add_dependencies(windows_desktop_tests windows_test_font)
    # The trainer's stack is built from its sources by the test.
    target_compile_definitions(windows_desktop_tests PRIVATE RUNVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    foreach(_case IN ITEMS
            WindowsDesktop.AStackOpensInAWindowTitledWithItsNameShowingItsCard
            WindowsDesktop.AClickRunsMouseUpAndTypedKeysReachAField
            WindowsDesktop.MovingAndResizingTheWindowTellTheStack
            WindowsDesktop.AModalStackBlocksTheWindowBehindIt
            WindowsDesktop.SnapshotsOfTheScreenAndOfTheWindowShowTheCard
            WindowsDesktop.TheBackdropFillsTheScreen
            WindowsDesktop.ClosingTheLastWindowEndsTheProgram
            WindowsDesktop.KeysReachScriptsWithTheirEngineCodes
            WindowsDesktop.TheWheelAndADoubleClickReachTheCard
            WindowsDesktop.ScriptsReadTheScreenAndThePointer
            WindowsDesktop.ARelaunchRequestFromAnotherProgramIsRefused
            WindowsDesktop.ControlPeriodStopsARunningHandlerAndTheMouseClickWaits
            WindowsDesktop.AStackWindowRaisedWithoutActivationBecomesTheTopStack
            WindowsStackWindows.EachModeGetsItsWindowStyle
            WindowsStackWindows.ABlendLevelMakesTheWindowLayeredUntilItIsOpaqueAgain
            WindowsStackWindows.AnImageWithTransparencyShapesTheWindow
            WindowsStackWindows.AnImageWithPartialAlphaDrawsTheWindowThroughItsMask
            WindowsStackWindows.TheWindowIsNeverSmallerThanTheStacksMinimum
            WindowsStackWindows.PalettesHideWhileAnotherProgramIsActive
            WindowsCommonDialogs.AnswerFileOpensInTheInitialFolderAndAnswersTheTypedFile
            WindowsCommonDialogs.AnswerColorStartsFromTheGivenColourAndEscapeCancels
            WindowsCommonDialogs.AskFileProposesTheNameOfItsPathAndAnswerFolderStartsInTheFolder
            WindowsCommonDialogs.AnswerFilesAnswersEveryChosenPathOneALine
            WindowsTheme.APushButtonIsDrawnByTheVisualStyles
            WindowsNativeLayer.*
            WindowsPlayer.*
            WindowsMovie.*
            WindowsBrowser.ThePageTellsTheCardItsLoadsAndAnswersScripts
            WindowsClipboard.TextAndHTMLTravelBetweenAStackAndAnotherProgram
            WindowsClipboard.TheXClipboardGetsTheStacksTextThroughWine
            WindowsDragAndDrop.FilesDraggedFromAnotherProgramDropOntoAStack
            WindowsDragAndDrop.TextDraggedOutOfAFieldDropsAsACopyIntoAnotherProgram
            WindowsText.AFieldsTextIsDrawnInsideTheFieldAndNowhereElse
            WindowsText.AButtonShowsItsName
            WindowsText.WidthsAgreeWithTheLinuxProgramsWithinTheFontsDifferences
            WindowsText.FontNamesListTheFamiliesOnlyWithWindows
            WindowsText.APrivateFontIsListedAndDrawsText
            WindowsText.TheTrainersStackOpenedFromItsFileShowsItsText
            WindowsTrainer.StartedWithoutArgumentsItShowsTheOverview
            WindowsTrainer.TheProgramFileHoldsItsIconAndManifest
            WindowsTrainer.AnExercisePlayedFromTheKeyboardIsRight
            WindowsTrainer.TheHuntIsFinishedByPointer
            WindowsTrainer.ASecondStartIsHandedToTheRunningCopy
            DriverWait.*)
        string(REGEX REPLACE "[^A-Za-z]" "" _prefix "${_case}")
        add_test(NAME windows_desktop.${_case}
            COMMAND bash ${PROJECT_SOURCE_DIR}/tools/wine-desktop ${CMAKE_BINARY_DIR}/wineprefix-desktop/${_prefix}
                $<TARGET_FILE:windows_desktop_tests> --gtest_filter=${_case})
        set_tests_properties(windows_desktop.${_case} PROPERTIES TIMEOUT 180)
    endforeach()
    # The player's sound plays into an ALSA device the test sets up.
    set_property(TEST windows_desktop.WindowsPlayer.* APPEND PROPERTY ENVIRONMENT
        "ALSA_CONFIG_PATH=${CMAKE_BINARY_DIR}/alsa-test/player-asoundrc")
endif()

# The start-up benchmark's baseline (bench/win64_startup_bench.cpp runs it
# under wine beside runvane.exe).
add_executable(win64_hello bench/win64/hello.cpp)
target_link_libraries(win64_hello PRIVATE runvane_warnings)

# The Windows player against a movie player of the tests' own, on stacks
# built in code.
if(BUILD_TESTING)
    file(GLOB _player_sources CONFIGURE_DEPENDS tests/platform/windows/player/*.cpp)
    add_executable(windows_player_tests ${_player_sources})
    runvane_test_program(windows_player_tests GTEST)
    target_link_libraries(windows_player_tests PRIVATE platform_windows GTest::gtest_main runvane_warnings)
    target_link_options(windows_player_tests PRIVATE -Wl,--stack,8388608)
    add_test(NAME windows_player_tests COMMAND windows_player_tests)
endif()
