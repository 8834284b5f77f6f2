# ThreadSanitizer tests of the structures that threads share, for the
# sanitizer configuration.

# The notification queue is the engine's one structure shared between threads,
# so the sanitizer configuration also runs it under ThreadSanitizer. TSan cannot
# share a program with ASan, and every library and GoogleTest here is built with
# ASan: the queue's source is compiled straight into a plain test program, and
# the configuration's sanitizers are switched off for this target alone.
if(RUNVANE_CONFIG STREQUAL "x86_64-asan" AND BUILD_TESTING)
    find_package(Threads REQUIRED)
    add_executable(notify_tsan_test
        engine/runtime/notify.cpp
        tests/engine/runtime/tsan/notify_tsan_test.cpp)
    target_include_directories(notify_tsan_test PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(notify_tsan_test PRIVATE -fno-sanitize=all -fsanitize=thread)
    target_link_options(notify_tsan_test PRIVATE -fno-sanitize=all -fsanitize=thread)
    target_link_libraries(notify_tsan_test PRIVATE Threads::Threads runvane_warnings)
    add_test(NAME notify_tsan COMMAND notify_tsan_test)
    set_tests_properties(notify_tsan PROPERTIES ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
endif()

# The socket polling thread shares its watch list and its batches with the
# main thread, so the sanitizer configuration also runs it under
# ThreadSanitizer: its source and the notification queue's are compiled
# straight into a plain test program without the configuration's sanitizers.
if(RUNVANE_CONFIG STREQUAL "x86_64-asan" AND BUILD_TESTING)
    find_package(Threads REQUIRED)
    add_executable(socket_poll_tsan_test
        engine/runtime/socket-poll.cpp
        engine/runtime/notify.cpp
        tests/engine/runtime/tsan/socket_poll_tsan_test.cpp)
    target_include_directories(socket_poll_tsan_test PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(socket_poll_tsan_test PRIVATE -fno-sanitize=all -fsanitize=thread)
    target_link_options(socket_poll_tsan_test PRIVATE -fno-sanitize=all -fsanitize=thread)
    target_link_libraries(socket_poll_tsan_test PRIVATE Threads::Threads runvane_warnings)
    add_test(NAME socket_poll_tsan COMMAND socket_poll_tsan_test)
    set_tests_properties(socket_poll_tsan PROPERTIES ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
endif()
