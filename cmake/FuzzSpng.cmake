# libspng built from its Debian source with the fuzz instrumentation, so that libFuzzer sees
# inside the PNG decoder and the sanitizers check it. scripts/fuzz fetches the source of the
# version the system has installed.
find_package(ZLIB REQUIRED)
add_library(tilepaint_fuzz_spng STATIC ${TILEPAINT_FUZZ_SPNG_SOURCE}/spng/spng.c)
target_include_directories(tilepaint_fuzz_spng SYSTEM PUBLIC ${TILEPAINT_FUZZ_SPNG_SOURCE}/spng)
target_compile_definitions(tilepaint_fuzz_spng PUBLIC SPNG_STATIC)
# Not our code to warn about.
target_compile_options(tilepaint_fuzz_spng PRIVATE ${TILEPAINT_FUZZ_FLAGS} -w)
target_link_libraries(tilepaint_fuzz_spng PUBLIC ZLIB::ZLIB m)
