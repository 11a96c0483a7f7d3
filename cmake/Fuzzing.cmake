# libFuzzer builds (QUILLVIEW_FUZZ). Every target is compiled with coverage
# instrumentation and the sanitizers, so that faults inside the core are
# seen where the fuzzers provoke them; only the fuzzers link libFuzzer's own
# main, the rest links the sanitizers' runtimes alone.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QUILLVIEW_FUZZ needs clang: configure with CXX=clang++")
endif()

set(QUILLVIEW_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${QUILLVIEW_SANITIZER_FLAGS})
add_link_options(${QUILLVIEW_SANITIZER_FLAGS})
