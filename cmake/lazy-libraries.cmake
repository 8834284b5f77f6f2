# The i386 programs open cairo (with pixman, FreeType and fontconfig), libpng
# and zlib on their first call instead of at load: loading them and the X and
# compression libraries cairo needs was most of the dynamic loader's work and
# a third of a script run's memory. The programs link stubs for the functions
# their archives call from RUNVANE_LAZY_LIBRARIES (chosen in CMakeLists.txt;
# tools/lazy-libraries/make-lazy-stubs, bound by
# platform/linux/lazy-libraries.cpp); every other link names the libraries.
set(RUNVANE_LAZY_STUBS ${CMAKE_BINARY_DIR}/project/lazy-stubs.S)
set(lazy_archives "")
foreach(library IN LISTS RUNVANE_LIBRARIES)
    list(APPEND lazy_archives $<TARGET_FILE:${library}>)
endforeach()
add_custom_command(OUTPUT ${RUNVANE_LAZY_STUBS}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/lazy-libraries/make-lazy-stubs ${RUNVANE_LAZY_STUBS}
            --library ${RUNVANE_LAZY_LIBRARIES} --archive ${lazy_archives}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/lazy-libraries/make-lazy-stubs ${RUNVANE_LIBRARIES}
    COMMENT "Stubs of the libraries the programs open on first use")
