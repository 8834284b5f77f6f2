# The PDF printer library, loaded by the engine from its own folder the first
# time a script prints to "pdf". A plain C library over Cairo's PDF surface,
# built beside the program and the test programs.
add_library(kwxpdfprinter SHARED platform/linux/kwxpdfprinter/kwxpdfprinter.c)
target_include_directories(kwxpdfprinter PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kwxpdfprinter PRIVATE PkgConfig::CAIRO runvane_warnings)
set_target_properties(kwxpdfprinter PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    OUTPUT_NAME kwxpdfprinter
    C_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(runvane kwxpdfprinter)
foreach(tests engine_render_tests platform_linux_tests bench_print_pdf_bench)
    if(TARGET ${tests})
        add_dependencies(${tests} kwxpdfprinter)
    endif()
endforeach()
# The deliverable prints too: a copy beside it.
if(TARGET runvane_app)
    add_dependencies(runvane_app kwxpdfprinter)
    add_custom_command(TARGET runvane_app POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:kwxpdfprinter> $<TARGET_FILE_DIR:runvane_app>/)
endif()
