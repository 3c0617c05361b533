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
