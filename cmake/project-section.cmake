# Links of one program, which differ only in their .project section:
#   runvane          word 0: runs the stack file named on the command line
#   runvane-dat      word -1: reads the capsule from <program>.dat (Linux)
#   app/runvane      the deliverable: the capsule of app/ follows the word
# The section is a generated assembler file read through the symbol
# runvane_project, which main() refers to, so --gc-sections keeps it.
# The Windows build runs its own programs (runvane.exe -ui and capsule.exe)
# under wine to make the stack and the capsule, each run in a wine prefix of
# its own (tools/wine-run); the Linux build runs its programs directly.

function(runvane_project_section out body)
    set(RUNVANE_PROJECT_BODY "${body}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/project-section.S.in ${out} @ONLY)
endfunction()

runvane_project_section(${CMAKE_BINARY_DIR}/project/word-0.S "    .long 0")
runvane_project_section(${CMAKE_BINARY_DIR}/project/word-dat.S "    .long -1")

set(RUNVANE_APP_CAPSULE ${CMAKE_BINARY_DIR}/project/app.capsule)
# The trainer's main stack is made by the engine itself: the configuration's
# own runvane runs the build stack of app/, which assembles the cards from the
# scripts in app/scripts and saves a 7.0 stack file.
set(RUNVANE_APP_STACK ${CMAKE_BINARY_DIR}/project/Kopfrechentrainer.kwx)
file(GLOB RUNVANE_APP_SCRIPTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/scripts/*.txt)
if(RUNVANE_CONFIG STREQUAL "win64")
    set(_run bash ${PROJECT_SOURCE_DIR}/tools/wine-run ${CMAKE_BINARY_DIR}/wineprefix-build)
    set(_drive "Z:")
else()
    set(_run ${CMAKE_COMMAND} -E env --unset=DISPLAY ASAN_OPTIONS=detect_leaks=0)
    set(_drive "")
endif()
add_custom_command(OUTPUT ${RUNVANE_APP_STACK}
    COMMAND timeout 300 ${_run} $<TARGET_FILE:runvane> -ui
            ${_drive}${PROJECT_SOURCE_DIR}/app/build-stack.kwxs ${_drive}${RUNVANE_APP_STACK}
    DEPENDS runvane ${PROJECT_SOURCE_DIR}/app/build-stack.kwxs ${RUNVANE_APP_SCRIPTS}
    COMMENT "Main stack of the application")
set(RUNVANE_APP_DIALOG_OPTIONS)
foreach(dialog IN LISTS RUNVANE_APP_DIALOGS)
    list(APPEND RUNVANE_APP_DIALOG_OPTIONS --script-stack ${_drive}${dialog})
endforeach()
add_custom_command(OUTPUT ${RUNVANE_APP_CAPSULE}
    COMMAND timeout 300 ${_run} $<TARGET_FILE:capsule> -o ${_drive}${RUNVANE_APP_CAPSULE} --empty 1 --empty 13
            --main ${_drive}${RUNVANE_APP_STACK} ${RUNVANE_APP_DIALOG_OPTIONS}
            --startup ${_drive}${PROJECT_SOURCE_DIR}/app/startup.txt
    DEPENDS capsule ${RUNVANE_APP_STACK} ${RUNVANE_APP_DIALOGS} ${PROJECT_SOURCE_DIR}/app/startup.txt
    COMMENT "Capsule of the application")
runvane_project_section(${CMAKE_BINARY_DIR}/project/word-app.S
    "    .long runvane_project_end - runvane_project\n    .incbin \"${RUNVANE_APP_CAPSULE}\"")
set_source_files_properties(${CMAKE_BINARY_DIR}/project/word-app.S PROPERTIES OBJECT_DEPENDS ${RUNVANE_APP_CAPSULE})

if(RUNVANE_CONFIG STREQUAL "win64")
    # The Windows program's icon and manifest (app/windows), in every link.
    set(RUNVANE_WINDOWS_RESOURCES ${PROJECT_SOURCE_DIR}/app/windows/runvane.rc)
    set_source_files_properties(${RUNVANE_WINDOWS_RESOURCES} PROPERTIES INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/app/windows)
    set_source_files_properties(${RUNVANE_WINDOWS_RESOURCES} PROPERTIES OBJECT_DEPENDS
        "${PROJECT_SOURCE_DIR}/app/windows/runvane.ico;${PROJECT_SOURCE_DIR}/app/windows/runvane.manifest")
    function(runvane_program target section)
        add_executable(${target} ${ARGN} platform/windows/main.cpp ${section} ${RUNVANE_WINDOWS_RESOURCES})
        target_link_libraries(${target} PRIVATE platform_windows runvane_warnings)
        add_dependencies(${target} kwxsecurity kwxpdfprinter)
    endfunction()
    # The development program keeps a console: the build and the tests run
    # it for what it prints. The deliverable is a windowed program, which
    # takes its parent's console when there is one.
    runvane_program(runvane ${CMAKE_BINARY_DIR}/project/word-0.S)
    runvane_dialog_stacks_beside(runvane)
    runvane_program(runvane_app ${CMAKE_BINARY_DIR}/project/word-app.S WIN32)
    set_target_properties(runvane_app PROPERTIES OUTPUT_NAME runvane RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
    # The security and PDF printer libraries beside the deliverable, which
    # loads them from its own folder.
    add_custom_command(TARGET runvane_app POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:kwxsecurity> $<TARGET_FILE:kwxpdfprinter>
            ${CMAKE_BINARY_DIR}/app/)
    return()
endif()

if(RUNVANE_CONFIG STREQUAL "i386")
    include(${PROJECT_SOURCE_DIR}/cmake/lazy-libraries.cmake)
endif()

function(runvane_program target section)
    add_executable(${target} platform/linux/main.cpp ${section} ${RUNVANE_LAZY_STUBS})
    target_link_libraries(${target} PRIVATE platform_linux runvane_warnings)
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
    if(RUNVANE_CONFIG STREQUAL "i386")
        # See runvane_link_archives_in_programs: the C++ run time goes in too.
        set_target_properties(${target} PROPERTIES RUNVANE_PROGRAM ON)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
        # The functions a run needs first, together at the front of the text
        # (tools/function-order makes the list): a page fault maps 64 KiB
        # around it, and scattered they mapped in most of the program.
        set(order ${PROJECT_SOURCE_DIR}/platform/linux/function-order.txt)
        target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${order}"
            "LINKER:--no-warn-symbol-ordering")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
    endif()
endfunction()

runvane_program(runvane ${CMAKE_BINARY_DIR}/project/word-0.S)
runvane_dialog_stacks_beside(runvane)
runvane_program(runvane-dat ${CMAKE_BINARY_DIR}/project/word-dat.S)
runvane_program(runvane_app ${CMAKE_BINARY_DIR}/project/word-app.S)
set_target_properties(runvane_app PROPERTIES OUTPUT_NAME runvane RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
