# Three links of one program, which differ only in their .project section:
#   runvane          word 0: runs the stack file named on the command line
#   runvane-dat      word -1: reads the capsule from <program>.dat
#   app/runvane      the deliverable: the capsule of app/ follows the word
# The section is a generated assembler file read through the symbol
# runvane_project, which main() refers to, so --gc-sections keeps it.

function(runvane_project_section out body)
    set(RUNVANE_PROJECT_BODY "${body}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/project-section.S.in ${out} @ONLY)
endfunction()

runvane_project_section(${CMAKE_BINARY_DIR}/project/word-0.S "    .long 0")
runvane_project_section(${CMAKE_BINARY_DIR}/project/word-dat.S "    .long -1")

set(RUNVANE_APP_CAPSULE ${CMAKE_BINARY_DIR}/project/app.capsule)
file(GLOB RUNVANE_APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*)
add_custom_command(OUTPUT ${RUNVANE_APP_CAPSULE}
    COMMAND capsule -o ${RUNVANE_APP_CAPSULE} --main-script ${PROJECT_SOURCE_DIR}/app/main-stack.txt
    DEPENDS capsule ${RUNVANE_APP_SOURCES}
    COMMENT "Capsule of the application")
runvane_project_section(${CMAKE_BINARY_DIR}/project/word-app.S
    "    .long runvane_project_end - runvane_project\n    .incbin \"${RUNVANE_APP_CAPSULE}\"")
set_source_files_properties(${CMAKE_BINARY_DIR}/project/word-app.S PROPERTIES OBJECT_DEPENDS ${RUNVANE_APP_CAPSULE})

function(runvane_program target section)
    add_executable(${target} platform/linux/main.cpp ${section})
    target_link_libraries(${target} PRIVATE platform_linux runvane_warnings)
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
endfunction()

runvane_program(runvane ${CMAKE_BINARY_DIR}/project/word-0.S)
runvane_program(runvane-dat ${CMAKE_BINARY_DIR}/project/word-dat.S)
runvane_program(runvane_app ${CMAKE_BINARY_DIR}/project/word-app.S)
set_target_properties(runvane_app PROPERTIES OUTPUT_NAME runvane RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
