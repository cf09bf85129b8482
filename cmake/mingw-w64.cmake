# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads).
# Programs are linked -static, so they need only the DLLs of the system and
# ours; the tests run under Wine through CTest's cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRIPLET_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRIPLET_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIPLET_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TRIPLET_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TRIPLET_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# C99 printf formats (%zu) rather than the old runtime's.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)

# The C++ runtime, libgcc and winpthread go into every binary, the DLL
# included; the DLL still exports only what the code marks for export.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

find_program(WINE_PROGRAMME wine)
if(WINE_PROGRAMME)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAMME})
endif()

# Header-only CLI11 comes from the build machine (see mingw-w64/CLI11Config.cmake).
if(EXISTS /usr/include/CLI/CLI.hpp)
  set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-w64 CACHE PATH "CLI11 for the cross build")
endif()
