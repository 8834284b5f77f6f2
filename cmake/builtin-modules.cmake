# The built-in extension modules. The module writer is a build program, never
# part of runvane: it is built in this configuration and run here (the i386
# build runs its 32-bit writer on the build machine, the Windows build its
# writer under wine). It reads the byte-code record code of the virtual
# machine directly, so the virtual machine's library can hold what it writes.
add_executable(module_writer tools/module-writer/main.cpp tools/module-writer/source.cpp
    script-vm/pickle.cpp script-vm/module-record.cpp)
target_link_libraries(module_writer PRIVATE foundation runvane_warnings)
target_include_directories(module_writer PRIVATE ${PROJECT_SOURCE_DIR})
set(RUNVANE_NATIVE_TABLE_SIZE 822)
file(GLOB module_sources CONFIGURE_DEPENDS tools/module-writer/modules/*.kxm)
set(BUILTIN_MODULES_DIR ${CMAKE_BINARY_DIR}/builtin-modules)
set(builtin_module_outputs
    ${BUILTIN_MODULES_DIR}/builtin-modules.cpp
    ${BUILTIN_MODULES_DIR}/natives-script-vm.cpp
    ${BUILTIN_MODULES_DIR}/natives-engine-extensions.cpp
    ${BUILTIN_MODULES_DIR}/natives-engine-exec.cpp
    ${BUILTIN_MODULES_DIR}/natives-browser.cpp
    ${BUILTIN_MODULES_DIR}/modules.kx)
add_custom_command(OUTPUT ${builtin_module_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BUILTIN_MODULES_DIR}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
        ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:module_writer> ${BUILTIN_MODULES_DIR} ${RUNVANE_NATIVE_TABLE_SIZE} ${module_sources}
    DEPENDS module_writer ${module_sources}
    COMMENT "Writing the built-in modules"
    VERBATIM)
# Each layer holds the shims of its own natives; the program's entry layer
# holds the byte code, the descriptors and the table.
target_sources(script_vm PRIVATE ${BUILTIN_MODULES_DIR}/natives-script-vm.cpp)
target_sources(engine_extensions PRIVATE ${BUILTIN_MODULES_DIR}/natives-engine-extensions.cpp)
target_sources(engine_exec PRIVATE ${BUILTIN_MODULES_DIR}/natives-engine-exec.cpp)
target_sources(browser PRIVATE ${BUILTIN_MODULES_DIR}/natives-browser.cpp)
target_sources(${RUNVANE_PLATFORM_LIBRARY} PRIVATE ${BUILTIN_MODULES_DIR}/builtin-modules.cpp)
# The writer's source reader is tested with the virtual machine that runs
# what it writes.
if(TARGET script_vm_tests)
    target_sources(script_vm_tests PRIVATE tools/module-writer/source.cpp)
    # The library that foreign handlers of the tests bind to.
    add_library(foreign_fixture SHARED tests/script-vm/fixtures/foreign-library.c)
    add_dependencies(script_vm_tests foreign_fixture)
    target_compile_definitions(script_vm_tests PRIVATE RUNVANE_FOREIGN_FIXTURE="$<TARGET_FILE:foreign_fixture>")
endif()
# The engine module's tests run extension code written in the writer's
# source language.
if(TARGET engine_extensions_tests)
    target_sources(engine_extensions_tests PRIVATE tools/module-writer/source.cpp)
endif()
