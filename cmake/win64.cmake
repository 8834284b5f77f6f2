# The Windows x64 configuration, after the portable libraries: the Windows
# layer, and which tests run under wine.

# The Windows system libraries the foundation's system layer calls. Cairo's
# win32 font code checks its copies (-lssp) and draws through GDI.
target_link_libraries(foundation PUBLIC advapi32 shell32 ole32 oleaut32 ws2_32)
target_link_libraries(graphics PUBLIC ssp msimg32 gdi32 user32)

# The Windows layer on the engine, with the built-in modules' byte code.
runvane_add_library(platform_windows DIRS platform/windows
    DEPS engine_boot browser script_vm foundation OpenSSL::SSL OpenSSL::Crypto shlwapi advapi32 iphlpapi crypt32
    ws2_32 ole32 oleaut32 uuid winmm)
include(cmake/builtin-modules.cmake)

# The layering check reads the archives with the cross nm.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${RUNVANE_LAYERS}")
if(BUILD_TESTING)
    add_test(NAME layers COMMAND ${PROJECT_SOURCE_DIR}/tools/check-layers ${CMAKE_BINARY_DIR}/layers.txt ${PROJECT_SOURCE_DIR})
    set_tests_properties(layers PROPERTIES ENVIRONMENT "NM=${CMAKE_NM}")
endif()


# The notification queue builds for Windows once it wakes through the system
# layer (foundation/system-wake.h, the Windows notification queue's work):
# until then it stays out, and so do the engine's test programs, which need it.
set(RUNVANE_WIN64_NOTIFY_MISSING OFF)
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/foundation/system-wake.h)
    get_target_property(_sources engine_runtime SOURCES)
    list(FILTER _sources EXCLUDE REGEX "/engine/runtime/notify\\.cpp$")
    set_property(TARGET engine_runtime PROPERTY SOURCES ${_sources})
    set(RUNVANE_WIN64_NOTIFY_MISSING ON)
endif()

# ---- Test programs under wine, one test a program ----

# Test files that need what only Linux has stay out of the Windows programs.
# Each entry: a pattern of test files, after the reason.
set(RUNVANE_WIN64_TEST_FILTER
    # The POSIX side of the system layer (system_windows_test.cpp is Windows's).
    "tests/foundation/(system|system_file)_test\\.cpp$"
    # Text on Windows is a stand-in without Pango: these make Pango fonts.
    "tests/graphics/(context_drawing|text_cache)_test\\.cpp$"
)

get_property(_programs GLOBAL PROPERTY RUNVANE_TEST_PROGRAMS)
foreach(_program IN LISTS _programs)
    get_target_property(_sources ${_program} SOURCES)
    foreach(_pattern IN LISTS RUNVANE_WIN64_TEST_FILTER)
        list(FILTER _sources EXCLUDE REGEX "${_pattern}")
    endforeach()
    set_property(TARGET ${_program} PROPERTY SOURCES ${_sources})
    if(RUNVANE_WIN64_NOTIFY_MISSING AND _program MATCHES "^engine_")
        set_target_properties(${_program} PROPERTIES EXCLUDE_FROM_ALL ON)
        continue()
    endif()
    add_test(NAME ${_program} COMMAND ${_program})
endforeach()

# The single-instance relay's tests run copies of a small peer program.
if(TARGET platform_windows_tests)
    add_executable(windows_relay_peer tests/support/windows-relay-peer.cpp)
    target_link_libraries(windows_relay_peer PRIVATE platform_windows runvane_warnings)
    add_dependencies(platform_windows_tests windows_relay_peer)
endif()

# The Windows program: word 0 (it runs the script or stack file named on its
# command line). The deliverable with its capsule is the windowed program's.
add_executable(runvane platform/windows/main.cpp)
target_link_libraries(runvane PRIVATE platform_windows runvane_warnings)
if(TARGET platform_windows_tests)
    add_dependencies(platform_windows_tests runvane)
endif()

# The start-up benchmark's baseline (bench/win64_startup_bench.cpp runs it
# under wine beside runvane.exe).
add_executable(win64_hello bench/win64/hello.cpp)
target_link_libraries(win64_hello PRIVATE runvane_warnings)
