# Common compile options for every target of the project.
add_library(holta_options INTERFACE)
target_compile_options(holta_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual
  -Wformat=2 -Wimplicit-fallthrough)
if(HOLTA_WERROR)
  target_compile_options(holta_options INTERFACE -Werror)
endif()
if(HOLTA_SANITIZE)
  target_compile_options(holta_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(holta_options INTERFACE -fsanitize=address,undefined)
endif()
# Fuzzing builds (clang): every library carries coverage instrumentation and
# the sanitizers, so that the fuzz targets see which branches of the code
# under test an input reached; only the fuzz targets themselves link libFuzzer.
if(HOLTA_BUILD_FUZZ)
  target_compile_options(holta_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(holta_options INTERFACE -fsanitize=address,undefined)
endif()
if(HOLTA_TSAN)
  target_compile_options(holta_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(holta_options INTERFACE -fsanitize=thread)
endif()
