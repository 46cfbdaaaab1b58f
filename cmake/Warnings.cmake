# One place for the compiler flags every target of ours gets.
add_library(wh_warnings INTERFACE)
target_compile_options(wh_warnings INTERFACE -Wall -Wextra -Wpedantic $<IF:$<CXX_COMPILER_ID:GNU>,-Wshadow=local,-Wshadow-uncaptured-local> -Wno-unused-parameter)
# The same seed plays the same game on every processor: no fused multiply-add where the source has a
# multiply and an add (ARM64 compilers fuse them by default, x86-64 has no such instruction in its
# base set), so every build rounds as the source says.
target_compile_options(wh_warnings INTERFACE -ffp-contract=off)
if(WH_WERROR)
  target_compile_options(wh_warnings INTERFACE -Werror)
endif()
if(WH_SANITIZE)
  target_compile_options(wh_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(wh_warnings INTERFACE -fsanitize=address,undefined)
endif()
