# The engine never links OpenSSL: it loads "kwxsecurity" from its own folder on
# first use and looks the 1.1 names up in it. The library is built beside the
# program and the test programs; --no-as-needed keeps both OpenSSL libraries
# among its dependencies, where the lookups find everything it does not define.
add_library(kwxsecurity SHARED platform/linux/kwxsecurity/kwxsecurity.c)
target_link_options(kwxsecurity PRIVATE "LINKER:--no-as-needed")
target_link_libraries(kwxsecurity PRIVATE OpenSSL::SSL OpenSSL::Crypto runvane_warnings)
set_target_properties(kwxsecurity PROPERTIES
    PREFIX ""
    SUFFIX ""
    OUTPUT_NAME kwxsecurity
    C_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(runvane kwxsecurity)
if(TARGET engine_runtime_tests)
    add_dependencies(engine_runtime_tests kwxsecurity)
    # The tests make their own certificate authority and TLS peer with OpenSSL.
    target_link_libraries(engine_runtime_tests PRIVATE OpenSSL::SSL OpenSSL::Crypto)
endif()
# The fuzzers of the secure layer load it from one folder up; those that make
# their own certificates and TLS peer use OpenSSL themselves.
foreach(fuzzer cipher_fuzz certificate_fuzz tls_read_fuzz)
    runvane_fuzz_program(program ${fuzzer})
    if(TARGET ${program})
        add_dependencies(${program} kwxsecurity)
        if(NOT fuzzer STREQUAL "cipher_fuzz")
            target_link_libraries(${program} PRIVATE OpenSSL::SSL OpenSSL::Crypto)
        endif()
    endif()
endforeach()
