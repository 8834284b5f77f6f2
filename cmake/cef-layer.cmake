# The web runtime behind the browser layer (Linux only): the library that
# the browser layer opens by name, <program folder>/Externals/CEF/libcef.so,
# and the page process it starts, <program folder>/libbrowser-cefprocess,
# which runs WebKitGTK 4.1 (GTK 3) out of the engine's GTK 2 process. Both go
# beside the development program (build/<config>/) and beside the
# deliverable (build/<config>/app/).
set(RUNVANE_CEF_LAYER_SOURCES
    browser/cef-layer/channel.cpp browser/cef-layer/values.cpp browser/cef-layer/runtime.cpp)
add_library(cef_layer_objects OBJECT ${RUNVANE_CEF_LAYER_SOURCES})
set_target_properties(cef_layer_objects PROPERTIES POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(cef_layer_objects PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cef_layer_objects PRIVATE runvane_warnings)
add_library(cef_layer SHARED $<TARGET_OBJECTS:cef_layer_objects>)
set_target_properties(cef_layer PROPERTIES OUTPUT_NAME cef
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/Externals/CEF)
target_link_options(cef_layer PRIVATE -Wl,--no-undefined)

# WebKitGTK's i386 development package cannot be installed beside the native
# one; its headers are the same for both, so the i386 page process takes
# them from the native package and links the i386 libraries by soname.
if(RUNVANE_CONFIG STREQUAL "i386")
    pkg_check_modules(CEF_PROCESS_GTK REQUIRED gtk+-3.0 x11)
    set(CEF_PROCESS_INCLUDES ${CEF_PROCESS_GTK_INCLUDE_DIRS} /usr/include/webkitgtk-4.1 /usr/include/libsoup-3.0)
    set(CEF_PROCESS_LIBRARIES ${CEF_PROCESS_GTK_LINK_LIBRARIES}
        /usr/lib/i386-linux-gnu/libwebkit2gtk-4.1.so.0 /usr/lib/i386-linux-gnu/libjavascriptcoregtk-4.1.so.0)
else()
    pkg_check_modules(CEF_PROCESS_GTK REQUIRED webkit2gtk-4.1 gtk+-3.0 x11)
    set(CEF_PROCESS_INCLUDES ${CEF_PROCESS_GTK_INCLUDE_DIRS})
    set(CEF_PROCESS_LIBRARIES ${CEF_PROCESS_GTK_LINK_LIBRARIES})
endif()
add_executable(cef_process browser/cef-process/main.cpp browser/cef-layer/channel.cpp)
set_target_properties(cef_process PROPERTIES OUTPUT_NAME libbrowser-cefprocess
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_include_directories(cef_process PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(cef_process SYSTEM PRIVATE ${CEF_PROCESS_INCLUDES})
# GLib and GTK's i386 builds use the 32-bit file offsets and times; a
# sanitizer would report the web engine's own leaks as ours.
target_compile_options(cef_process PRIVATE -U_TIME_BITS -U_FILE_OFFSET_BITS -fno-sanitize=all)
target_link_options(cef_process PRIVATE -fno-sanitize=all)
target_link_libraries(cef_process PRIVATE ${CEF_PROCESS_LIBRARIES} runvane_warnings)

# The copies beside the deliverable.
add_custom_command(TARGET cef_layer POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/app/Externals/CEF
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:cef_layer> ${CMAKE_BINARY_DIR}/app/Externals/CEF/)
add_custom_command(TARGET cef_process POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/app
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:cef_process> ${CMAKE_BINARY_DIR}/app/)
add_custom_target(cef_runtime ALL DEPENDS cef_layer cef_process)

if(BUILD_TESTING)
    file(GLOB cef_layer_test_sources CONFIGURE_DEPENDS tests/browser/cef-layer/*.cpp)
    add_executable(cef_layer_tests ${cef_layer_test_sources} $<TARGET_OBJECTS:cef_layer_objects>)
    runvane_test_program(cef_layer_tests GTEST)
    find_package(Threads REQUIRED)
    target_link_libraries(cef_layer_tests PRIVATE GTest::gtest_main Threads::Threads runvane_warnings)
    target_include_directories(cef_layer_tests PRIVATE ${PROJECT_SOURCE_DIR})
    add_dependencies(cef_layer_tests cef_runtime)
    target_compile_definitions(cef_layer_tests PRIVATE
        RUNVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        RUNVANE_CEF_PROCESS="$<TARGET_FILE:cef_process>"
        RUNVANE_CEF_LIBRARY="$<TARGET_FILE:cef_layer>")
    gtest_discover_tests(cef_layer_tests
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan-suppressions.txt:print_suppressions=0")
endif()
