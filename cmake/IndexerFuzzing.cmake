# With INDEXER_FUZZ every target is compiled with libFuzzer's coverage instrumentation and with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets of fuzz/ are built.
# Needs clang (libFuzzer is part of its run-time); the ordinary gcc build never sees these flags.
option(INDEXER_FUZZ "Build the libFuzzer targets of fuzz/ (needs clang)" OFF)
if(INDEXER_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "INDEXER_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  if(INDEXER_SANITIZE)
    message(FATAL_ERROR "INDEXER_FUZZ already builds with the sanitizers; leave INDEXER_SANITIZE off")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
