# The test programs are built for quick rebuilds, since a change to a common
# header recompiles most of them: their own code at -Og where the libraries
# are optimised (-O2, or -O1 under the sanitizers, which check the test code
# at -Og as well and take twice as long over it at -O1), linked by lld on Linux, and GoogleTest's
# header read once per configuration, precompiled (reading it was about a
# third of a test file's compile at -Og).
set(RUNVANE_TEST_COMPILE_OPTIONS "")
set(RUNVANE_TEST_LINK_OPTIONS "")
if(RUNVANE_CONFIG STREQUAL "i386" OR RUNVANE_CONFIG STREQUAL "win64" OR RUNVANE_CONFIG STREQUAL "x86_64-asan")
    set(RUNVANE_TEST_COMPILE_OPTIONS -Og)
endif()
if(NOT RUNVANE_CONFIG STREQUAL "win64")
    set(RUNVANE_TEST_LINK_OPTIONS -fuse-ld=lld)
endif()

# A precompiled header is used only with the macros it was made with. Some
# test programs compile with -pthread (_REENTRANT), which Pango's and
# pixman's flags bring: all of them do, so that one header serves them all.
set(RUNVANE_TEST_PCH_OPTIONS -pthread)

if(BUILD_TESTING)
    # The precompiled header is made by a target of its own that every test
    # program reuses; ccache caches what uses it only when told that macros
    # and time stamps may hide behind it (no code here reads __DATE__ or
    # __TIME__).
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/test-pch/empty.cpp CONTENT "// Only the precompiled header.\n")
    add_library(runvane_test_pch OBJECT ${CMAKE_BINARY_DIR}/test-pch/empty.cpp)
    target_link_libraries(runvane_test_pch PRIVATE GTest::gtest)
    target_compile_options(runvane_test_pch PRIVATE ${RUNVANE_TEST_COMPILE_OPTIONS} ${RUNVANE_TEST_PCH_OPTIONS})
    target_precompile_headers(runvane_test_pch PRIVATE <gtest/gtest.h>)
    if(CCACHE_PROGRAM)
        set(RUNVANE_TEST_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
        set_target_properties(runvane_test_pch PROPERTIES CXX_COMPILER_LAUNCHER "${RUNVANE_TEST_LAUNCHER}")
    endif()
endif()

# runvane_test_program(<target> [GTEST]): a test program, or a program the
# tests run; GTEST for one built on GoogleTest with the configuration's own
# flags, which takes the precompiled header.
function(runvane_test_program target)
    cmake_parse_arguments(ARG "GTEST" "" "" ${ARGN})
    target_compile_options(${target} PRIVATE ${RUNVANE_TEST_COMPILE_OPTIONS})
    target_link_options(${target} PRIVATE ${RUNVANE_TEST_LINK_OPTIONS})
    if(ARG_GTEST)
        target_compile_options(${target} PRIVATE ${RUNVANE_TEST_PCH_OPTIONS})
        target_precompile_headers(${target} REUSE_FROM runvane_test_pch)
        if(RUNVANE_TEST_LAUNCHER)
            set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${RUNVANE_TEST_LAUNCHER}")
        endif()
    endif()
endfunction()
