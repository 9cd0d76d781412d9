# The Windows programs, cross-built with MinGW-w64 inside this build tree:
# first libjpeg-turbo from Debian's own source package, then this project with
# the Windows toolchain. The results are tested here under wine.
include(ExternalProject)
find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix REQUIRED)

set(windows_toolchain ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake)
set(windows_root ${CMAKE_BINARY_DIR}/windows)
set(windows_jpeg ${windows_root}/libjpeg/install)

ExternalProject_Add(windows_libjpeg
  PREFIX ${windows_root}/libjpeg
  SOURCE_DIR ${windows_root}/libjpeg/source
  INSTALL_DIR ${windows_jpeg}
  DOWNLOAD_COMMAND ${PROJECT_SOURCE_DIR}/scripts/debian-source libjpeg-turbo ${windows_root}/libjpeg/fetched <SOURCE_DIR>
  UPDATE_COMMAND ""
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${windows_toolchain} -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    "-DCMAKE_C_FLAGS_RELEASE=${CMAKE_C_FLAGS_RELEASE}"
    -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -Wno-dev
  # Only the library and its headers: the banner decoder needs nothing else.
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
  INSTALL_COMMAND ${CMAKE_COMMAND} -E make_directory <INSTALL_DIR>/lib <INSTALL_DIR>/include
    COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/libjpeg.a <INSTALL_DIR>/lib
    COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/jconfig.h <SOURCE_DIR>/jpeglib.h <SOURCE_DIR>/jmorecfg.h
      <SOURCE_DIR>/jerror.h <INSTALL_DIR>/include
  BUILD_BYPRODUCTS ${windows_jpeg}/lib/libjpeg.a)

set(QUILLMAR_WINDOWS_BUILD ${windows_root}/quillmar)
ExternalProject_Add(windows_quillmar
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${QUILLMAR_WINDOWS_BUILD}
  DEPENDS windows_libjpeg
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${windows_toolchain} -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS_RELEASE=${CMAKE_CXX_FLAGS_RELEASE}"
    -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
    -DQUILLMAR_VERSION=${QUILLMAR_VERSION} -DQUILLMAR_HOST=${QUILLMAR_HOST}
    -DJPEG_INCLUDE_DIR=${windows_jpeg}/include -DJPEG_LIBRARY=${windows_jpeg}/lib/libjpeg.a
    -DQUILLMAR_JPEG_SOURCE=${windows_root}/libjpeg/source
    -DQUILLMAR_BUILD_BENCH=${QUILLMAR_BUILD_BENCH}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

# The installer and the zip, remade with every build so the tests install
# what was just built.
ExternalProject_Add_Step(windows_quillmar package
  COMMAND ${CMAKE_CPACK_COMMAND} -B ${QUILLMAR_WINDOWS_BUILD}/packages
  WORKING_DIRECTORY ${QUILLMAR_WINDOWS_BUILD}
  DEPENDEES build
  ALWAYS ON
  LOG ON)
