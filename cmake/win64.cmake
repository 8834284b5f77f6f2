# The Windows x64 configuration, after the libraries that build for Windows.
# What is not ported yet stays out: the engine's floors and the program.

# The Windows system libraries the foundation's system layer calls. Cairo's
# win32 font code checks its copies (-lssp) and draws through GDI.
target_link_libraries(foundation PUBLIC advapi32 shell32 ole32 oleaut32 ws2_32)
target_link_libraries(graphics PUBLIC ssp msimg32 gdi32 user32)

# The virtual machine with the built-in modules' byte code.
runvane_add_library(script_vm DIRS script-vm DEPS foundation)
include(cmake/builtin-modules.cmake)

# The Windows layer's pieces that need no engine yet.
runvane_add_library(platform_windows DIRS platform/windows
    DEPS foundation OpenSSL::SSL OpenSSL::Crypto shlwapi advapi32 iphlpapi crypt32 ws2_32 ole32 oleaut32 uuid winmm)

# Tests of the POSIX side of the system layer; system_windows_test.cpp is
# Windows's.
if(TARGET foundation_tests)
    get_target_property(_sources foundation_tests SOURCES)
    list(FILTER _sources EXCLUDE REGEX "tests/foundation/(system|system_file)_test\\.cpp$")
    set_property(TARGET foundation_tests PROPERTY SOURCES ${_sources})
endif()

# Text on Windows is a stand-in without Pango: the tests that make Pango fonts
# stay out.
if(TARGET graphics_tests)
    get_target_property(_sources graphics_tests SOURCES)
    list(FILTER _sources EXCLUDE REGEX "tests/graphics/(context_drawing|text_cache)_test\\.cpp$")
    set_property(TARGET graphics_tests PROPERTY SOURCES ${_sources})
endif()

# The layering check reads the archives with the cross nm.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${RUNVANE_LAYERS}")
if(BUILD_TESTING)
    add_test(NAME layers COMMAND ${PROJECT_SOURCE_DIR}/tools/check-layers ${CMAKE_BINARY_DIR}/layers.txt ${PROJECT_SOURCE_DIR})
    set_tests_properties(layers PROPERTIES ENVIRONMENT "NM=${CMAKE_NM}")
endif()

# The notification queue is the engine's; until its runtime floor is a
# library here, the Windows layer's tests build it themselves.
if(TARGET platform_windows_tests AND NOT TARGET engine_runtime)
    target_sources(platform_windows_tests PRIVATE engine/runtime/notify.cpp)
endif()

# The single-instance relay's tests run copies of a small peer program.
if(TARGET platform_windows_tests)
    add_executable(windows_relay_peer tests/support/windows-relay-peer.cpp)
    target_link_libraries(windows_relay_peer PRIVATE platform_windows runvane_warnings)
    add_dependencies(platform_windows_tests windows_relay_peer)
endif()
