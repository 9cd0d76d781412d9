# The web edition, built inside this build tree with Debian's emscripten and
# tested here against quillmar-lookup in the engines phones use: Chromium,
# Firefox and WebKit. Its packages go beside the Windows downloads.
include(ExternalProject)
include(${PROJECT_SOURCE_DIR}/cmake/downloads_date.cmake)

find_program(EMCC emcc REQUIRED)
# Where emcmake finds it: beside emcc's own home.
file(REAL_PATH ${EMCC} emcc_home)
get_filename_component(emcc_home ${emcc_home} DIRECTORY)
set(web_toolchain ${emcc_home}/cmake/Modules/Platform/Emscripten.cmake)

set(web_build ${CMAKE_BINARY_DIR}/web)
ExternalProject_Add(web_edition
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${web_build}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${web_toolchain} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
    -DQUILLMAR_VERSION=${QUILLMAR_VERSION} -DQUILLMAR_HOST=${QUILLMAR_HOST}
    -DQUILLMAR_PACKAGES_DIR=${CMAKE_BINARY_DIR}/windows/packages
    -DQUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH=${QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${web_build}/web/quillmar.html ${web_build}/web/served/index.html
  INSTALL_COMMAND "")

# Made by scripts/dev package once the downloads and their SHA256SUMS exist, for the sums the page shows.
add_custom_target(web_packages
  COMMAND ${CMAKE_COMMAND} --build ${web_build} --target web_packages
  DEPENDS web_edition
  USES_TERMINAL)

if(QUILLMAR_BUILD_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # Each engine through its WebDriver, found on PATH; WebKit's opens its window on an X server of its own.
  foreach(program chromium chromedriver firefox-esr WebKitWebDriver Xvfb)
    find_program(web_engine_${program} ${program} REQUIRED)
  endforeach()
  foreach(engine chromium firefox webkit)
    add_test(NAME web_page_${engine} COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/web/page_test.py
      ${engine} $<TARGET_FILE:quillmar-lookup> ${web_build}/web ${web_build}/web/form1.ui
      ${QUILLMAR_VERSION} ${QUILLMAR_PROGRAM_ID} ${QUILLMAR_HOST} ${web_build}/resources/banner-1x.jpg)
    set_tests_properties(web_page_${engine} PROPERTIES TIMEOUT 180 COST 30)
  endforeach()
endif()
