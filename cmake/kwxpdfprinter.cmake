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
foreach(tests engine_render_tests platform_linux_tests)
    if(TARGET ${tests})
        add_dependencies(${tests} kwxpdfprinter)
    endif()
endforeach()
