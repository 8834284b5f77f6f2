# The six dialog stacks of the application (app/dialogs) and the look they
# share ("Dialoggestalt", a library they use), in the order the capsule
# carries them. The development program has no capsule: it finds
# them by name beside itself, under the file names the stack search derives
# from their stack names ("Answer Dialog" is answer_dialog.tq).

set(RUNVANE_APP_DIALOG_NAMES answer-dialog ask-dialog file-selector color-chooser print-dialog page-setup-dialog
    dialoggestalt)
set(RUNVANE_APP_DIALOGS)
foreach(dialog IN LISTS RUNVANE_APP_DIALOG_NAMES)
    list(APPEND RUNVANE_APP_DIALOGS ${PROJECT_SOURCE_DIR}/app/dialogs/${dialog}.kwxs)
endforeach()

# Puts copies of the dialog stacks in the folder of the program `target`;
# building the program brings them up to date.
function(runvane_dialog_stacks_beside target)
    get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT folder)
        set(folder ${CMAKE_BINARY_DIR})
    endif()
    set(copies)
    foreach(dialog IN LISTS RUNVANE_APP_DIALOG_NAMES)
        string(REPLACE "-" "_" file ${dialog})
        add_custom_command(OUTPUT ${folder}/${file}.tq
            COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/app/dialogs/${dialog}.kwxs ${folder}/${file}.tq
            DEPENDS ${PROJECT_SOURCE_DIR}/app/dialogs/${dialog}.kwxs)
        list(APPEND copies ${folder}/${file}.tq)
    endforeach()
    add_custom_target(${target}_dialog_stacks DEPENDS ${copies} COMMENT "Dialog stacks beside ${target}")
    add_dependencies(${target} ${target}_dialog_stacks)
endfunction()
