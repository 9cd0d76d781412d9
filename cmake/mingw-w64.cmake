# Cross-compiles for Windows with Debian's MinGW-w64 (posix threads), for the
# processor the including toolchain file names.
set(CMAKE_SYSTEM_NAME Windows)
set(triple ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Nothing newer than Windows 7 SP1 can slip in: later functions stay
# undeclared. No folder of the build ends up in the programs, wherever they are
# built (the build tree's map comes last, so that it wins inside the source tree).
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0601 -DWINVER=0x0601 -ffile-prefix-map=${CMAKE_SOURCE_DIR}=source -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
# No DLLs of the toolchain's own beside the programs; marked for Windows 7
# (6.1), so that an older system's loader refuses them with its own message.
# Set over the cache, so that a build tree configured before takes them too.
set(CMAKE_EXE_LINKER_FLAGS "-static -Wl,--major-subsystem-version,6,--minor-subsystem-version,1")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
# ld stamps each program with SOURCE_DATE_EPOCH from its environment, rather
# than with the time of the link.
if(DEFINED QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH})
endif()
