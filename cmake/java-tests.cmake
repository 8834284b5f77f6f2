# The Java bridge's tests: their own program, since a process holds one Java
# virtual machine. The Java classes they call, the proxy class among them, are
# compiled here; the virtual machine comes from the JRE of the configuration's
# architecture, found through its Debian package.
if(NOT BUILD_TESTING)
    return()
endif()
find_program(JAVAC javac REQUIRED)

file(GLOB_RECURSE java_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/foundation-java/classes/*.java)
set(JAVA_TEST_CLASSES ${CMAKE_BINARY_DIR}/java-test-classes)
add_custom_command(OUTPUT ${JAVA_TEST_CLASSES}/stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${JAVA_TEST_CLASSES}
    COMMAND ${JAVAC} -nowarn --release 17 -d ${JAVA_TEST_CLASSES} ${java_test_sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${JAVA_TEST_CLASSES}/stamp
    DEPENDS ${java_test_sources}
    COMMENT "Compiling the Java test classes")
add_custom_target(java_test_classes DEPENDS ${JAVA_TEST_CLASSES}/stamp)

if(RUNVANE_CONFIG STREQUAL "i386")
    set(jre_architecture i386)
else()
    set(jre_architecture amd64)
endif()
execute_process(COMMAND dpkg -L openjdk-17-jre-headless:${jre_architecture}
    OUTPUT_VARIABLE jre_files RESULT_VARIABLE jre_missing ERROR_QUIET)
string(REGEX MATCH "[^\n]*/server/libjvm\\.so" libjvm "${jre_files}")
if(jre_missing OR NOT libjvm)
    message(FATAL_ERROR "openjdk-17-jre-headless:${jre_architecture} is missing (tools/install-deps)")
endif()
get_filename_component(libjvm_dir ${libjvm} DIRECTORY)

file(GLOB java_test_programs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/foundation-java/*.cpp)
add_executable(foundation_java_tests ${java_test_programs} ${PROJECT_SOURCE_DIR}/tests/foundation/foundation_environment.cpp)
runvane_test_program(foundation_java_tests GTEST)
target_link_libraries(foundation_java_tests PRIVATE foundation GTest::gtest_main runvane_warnings)
add_dependencies(foundation_java_tests java_test_classes)

# The virtual machine catches SIGSEGV for its own null checks: the sanitizer
# leaves that signal to it. Leak checking stays off in these two programs: its
# tracer faults on the virtual machine's guard pages and ends the process.
set(java_environment "CLASSPATH=${JAVA_TEST_CLASSES}" "LD_LIBRARY_PATH=${libjvm_dir}"
    "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
add_test(NAME foundation_java COMMAND foundation_java_tests --gtest_filter=-JavaAbsent.*)
set_tests_properties(foundation_java PROPERTIES ENVIRONMENT "${java_environment}" TIMEOUT 120)
# Without the library on the search path the virtual machine cannot start.
add_test(NAME foundation_java_absent COMMAND foundation_java_tests --gtest_filter=JavaAbsent.*)

# Java bindings of foreign handlers and the java module's natives, through the
# virtual machine: a program of its own for the same reason.
file(GLOB script_vm_java_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/script-vm/java/*.cpp)
add_executable(script_vm_java_tests ${script_vm_java_sources} ${PROJECT_SOURCE_DIR}/tests/script-vm/script_vm_environment.cpp)
runvane_test_program(script_vm_java_tests GTEST)
target_link_libraries(script_vm_java_tests PRIVATE script_vm GTest::gtest_main runvane_warnings)
add_dependencies(script_vm_java_tests java_test_classes)
add_test(NAME script_vm_java COMMAND script_vm_java_tests)
set_tests_properties(script_vm_java PROPERTIES ENVIRONMENT "${java_environment}" TIMEOUT 120)

# Java handlers of extension modules that scripts load, run by the program.
if(TARGET scripts_tests)
    add_dependencies(scripts_tests java_test_classes)
    target_compile_definitions(scripts_tests PRIVATE RUNVANE_JAVA_TEST_CLASSES="${JAVA_TEST_CLASSES}"
        RUNVANE_JVM_FOLDER="${libjvm_dir}")
endif()
