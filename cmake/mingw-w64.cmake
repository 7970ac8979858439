# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (the posix thread model, which
# std::thread and std::mutex need). Only the mingw-w64 tree is searched for headers and
# libraries, so that nothing of the build machine's Linux libraries leaks into the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(dw_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${dw_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${dw_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${dw_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${dw_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own run-time (libstdc++, libgcc, winpthread) is linked into each program, so
# that a program file runs on its own, under Wine as on a Windows PC.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The tests run the cross-built programs through Wine, by a script that starts a program once more
# when Wine itself failed to start it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
