# Read by the Linux build: the Windows programs, 64- and 32-bit, cross-built
# with MinGW-w64 inside this build tree: libjpeg-turbo from Debian's own source
# package, built once for each processor, then this project with that
# processor's toolchain (where packaging/windows_install.cmake says what each
# installs). windows_packages.cmake makes the installer holding both and a
# portable zip for each from the two builds. The results are tested here under wine.
include(ExternalProject)

set(windows_root ${CMAKE_BINARY_DIR}/windows)
set(QUILLMAR_WINDOWS_ARCHES x64 x86)
set(QUILLMAR_JPEG_SOURCE ${windows_root}/libjpeg-source)
# One version of the source, checked by its hash, so that every Windows build is the same.
set(QUILLMAR_JPEG_VERSION 1:2.1.5-2)
set(QUILLMAR_JPEG_DSC_SHA256 d718ead0dfbcbc8523665c02a7f7152e31039ded641d022868722623bb3b486d)

include(${CMAKE_CURRENT_LIST_DIR}/downloads_date.cmake)

ExternalProject_Add(windows_libjpeg_source
  PREFIX ${windows_root}/libjpeg-fetch
  SOURCE_DIR ${QUILLMAR_JPEG_SOURCE}
  DOWNLOAD_COMMAND ${PROJECT_SOURCE_DIR}/scripts/debian-source libjpeg-turbo ${QUILLMAR_JPEG_VERSION}
    ${QUILLMAR_JPEG_DSC_SHA256} ${windows_root}/libjpeg-fetch/fetched <SOURCE_DIR>
  UPDATE_COMMAND "" CONFIGURE_COMMAND "" BUILD_COMMAND "" INSTALL_COMMAND "")

# Processor names as Windows users know them, and as the toolchains do.
set(windows_processor_x64 x86_64)
set(windows_processor_x86 i686)

foreach(arch IN LISTS QUILLMAR_WINDOWS_ARCHES)
  set(processor ${windows_processor_${arch}})
  find_program(MINGW_CXX_${arch} ${processor}-w64-mingw32-g++-posix REQUIRED)
  set(toolchain ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-${processor}.cmake)
  set(jpeg ${windows_root}/${arch}/libjpeg/install)

  ExternalProject_Add(windows_libjpeg_${arch}
    PREFIX ${windows_root}/${arch}/libjpeg
    SOURCE_DIR ${QUILLMAR_JPEG_SOURCE}
    INSTALL_DIR ${jpeg}
    DOWNLOAD_COMMAND "" UPDATE_COMMAND ""
    DEPENDS windows_libjpeg_source
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
      "-DCMAKE_C_FLAGS_RELEASE=${CMAKE_C_FLAGS_RELEASE}"
      -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -Wno-dev
    # Only the library and its headers: the banner decoder needs nothing else.
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
    INSTALL_COMMAND ${CMAKE_COMMAND} -E make_directory <INSTALL_DIR>/lib <INSTALL_DIR>/include
      COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/libjpeg.a <INSTALL_DIR>/lib
      COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/jconfig.h <SOURCE_DIR>/jpeglib.h <SOURCE_DIR>/jmorecfg.h
        <SOURCE_DIR>/jerror.h <INSTALL_DIR>/include
    BUILD_BYPRODUCTS ${jpeg}/lib/libjpeg.a)

  set(build ${windows_root}/${arch}/quillmar)
  set(args
    -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS_RELEASE=${CMAKE_CXX_FLAGS_RELEASE}"
    -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
    -DQUILLMAR_VERSION=${QUILLMAR_VERSION} -DQUILLMAR_HOST=${QUILLMAR_HOST}
    -DJPEG_INCLUDE_DIR=${jpeg}/include -DJPEG_LIBRARY=${jpeg}/lib/libjpeg.a
    -DQUILLMAR_JPEG_SOURCE=${QUILLMAR_JPEG_SOURCE}
    -DQUILLMAR_BUILD_BENCH=${QUILLMAR_BUILD_BENCH}
    -DQUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH=${QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH})
  # Ninja in the sub-build decides what is out of date; the programs are named
  # as its products, so what uses them is remade only when they change.
  ExternalProject_Add(windows_quillmar_${arch}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${build}
    DEPENDS windows_libjpeg_${arch}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS ${args}
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${build}/ui/win32/quillmar.exe ${build}/cli/quillmar-lookup.exe
    INSTALL_COMMAND "")
  # For the packages and the tests; the arguments for the test that builds the
  # programs again in another folder.
  set_target_properties(windows_quillmar_${arch} PROPERTIES WINDOWS_BUILD ${build} WINDOWS_CMAKE_ARGS "${args}"
    WINDOWS_PROGRAMS "${build}/ui/win32/quillmar.exe;${build}/cli/quillmar-lookup.exe")
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/windows_packages.cmake)
