# ThreadSanitizer tests of the structures that threads share, for the
# sanitizer configuration. TSan cannot share a program with ASan, and every
# library and GoogleTest here is built with ASan: the sources under test are
# compiled straight into a plain test program, and the configuration's
# sanitizers are switched off for that target alone.
if(NOT (RUNVANE_CONFIG STREQUAL "x86_64-asan" AND BUILD_TESTING))
    return()
endif()
find_package(Threads REQUIRED)

# runvane_add_tsan_test(<name> <source>...): the program <name>_test, run as
# the CTest test <name>.
function(runvane_add_tsan_test name)
    add_executable(${name}_test ${ARGN})
    runvane_test_program(${name}_test)
    target_include_directories(${name}_test PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name}_test PRIVATE -fno-sanitize=all -fsanitize=thread)
    target_link_options(${name}_test PRIVATE -fno-sanitize=all -fsanitize=thread)
    target_link_libraries(${name}_test PRIVATE Threads::Threads runvane_warnings)
    add_test(NAME ${name} COMMAND ${name}_test)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
endfunction()

# The notification queue is the engine's one structure shared between threads.
runvane_add_tsan_test(notify_tsan
    engine/runtime/notify.cpp
    foundation/posix/system-wake.cpp
    tests/engine/runtime/tsan/notify_tsan_test.cpp)

# The socket polling thread shares its watch list and its batches with the
# main thread.
runvane_add_tsan_test(socket_poll_tsan
    engine/runtime/socket-poll.cpp
    engine/runtime/notify.cpp
    foundation/posix/system-wake.cpp
    foundation/posix/system-socket.cpp
    tests/engine/runtime/tsan/socket_poll_tsan_test.cpp)
