# The i386 programs open cairo (with pixman, FreeType and fontconfig), libpng
# and zlib on their first call instead of at load: loading them and the X and
# compression libraries cairo needs was most of the dynamic loader's work and
# a third of a script run's memory. The programs link stubs for the functions
# their archives call (tools/lazy-libraries/make-lazy-stubs, bound by
# platform/linux/lazy-libraries.cpp); every other link names the libraries.
set(RUNVANE_LAZY_STUBS ${CMAKE_BINARY_DIR}/project/lazy-stubs.S)
set(lazy_libraries "")
foreach(target PkgConfig::CAIRO PkgConfig::PNG PkgConfig::ZLIB)
    get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
    set(chosen "")
    foreach(library IN LISTS libraries)
        if(library MATCHES "^/.*\\.so$")
            list(APPEND lazy_libraries ${library})
            list(APPEND chosen "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:RUNVANE_PROGRAM>>>:${library}>")
        else()
            list(APPEND chosen "${library}")
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${chosen}")
endforeach()
list(REMOVE_DUPLICATES lazy_libraries)
set(lazy_archives "")
foreach(library IN LISTS RUNVANE_LIBRARIES)
    list(APPEND lazy_archives $<TARGET_FILE:${library}>)
endforeach()
add_custom_command(OUTPUT ${RUNVANE_LAZY_STUBS}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/lazy-libraries/make-lazy-stubs ${RUNVANE_LAZY_STUBS}
            --library ${lazy_libraries} --archive ${lazy_archives}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/lazy-libraries/make-lazy-stubs ${RUNVANE_LIBRARIES}
    COMMENT "Stubs of the libraries the programs open on first use")
