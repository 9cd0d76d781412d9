# Installation, desktop integration and the Debian package.
find_program(SCDOC scdoc REQUIRED)
find_program(AWK awk REQUIRED)

# Built as Debian builds: every date in the package, the man pages' and the
# files' times, is the release date's (or SOURCE_DATE_EPOCH's, where it is
# set), so two packagings of one tree are byte for byte the same.
execute_process(COMMAND date -u -d ${QUILLMAR_RELEASE_DATE} -R OUTPUT_VARIABLE QUILLMAR_RELEASE_TIME
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QUILLMAR_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND date -u -d ${QUILLMAR_RELEASE_DATE} +%s OUTPUT_VARIABLE QUILLMAR_SOURCE_DATE_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
# The time every file of the package carries, for the packaging test.
set_directory_properties(PROPERTIES SOURCE_DATE_EPOCH ${QUILLMAR_SOURCE_DATE_EPOCH})
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/cpack_project.cmake
  CONTENT "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n  set(ENV{SOURCE_DATE_EPOCH} ${QUILLMAR_SOURCE_DATE_EPOCH})\nendif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_project.cmake)

# The pages in English, in plain ASCII so that they render in any locale, and
# in Simplified Chinese with the captions as the window shows them.
set(man_pages)
set(join_chinese_lines ${CMAKE_CURRENT_SOURCE_DIR}/man/join_chinese_lines.awk)
foreach(language en zh_CN)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/man)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/man)
  set(destination ${CMAKE_INSTALL_MANDIR}/man1)
  if(NOT language STREQUAL en)
    string(APPEND source /${language})
    string(APPEND out /${language})
    set(destination ${CMAKE_INSTALL_MANDIR}/${language}/man1)
  endif()
  file(MAKE_DIRECTORY ${out})
  foreach(page quillmar.1 quillmar-lookup.1)
    add_custom_command(
      OUTPUT ${out}/${page}.gz
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUILLMAR_SOURCE_DATE_EPOCH}
        ${SCDOC} < ${source}/${page}.scd > ${out}/${page}.roff
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${AWK} -f ${join_chinese_lines} ${out}/${page}.roff > ${out}/${page}
      COMMAND gzip -9nf ${out}/${page}
      DEPENDS ${source}/${page}.scd ${join_chinese_lines}
      VERBATIM)
    list(APPEND man_pages ${out}/${page}.gz)
    install(FILES ${out}/${page}.gz DESTINATION ${destination})
  endforeach()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})

configure_file(com.karvost.quillmar.metainfo.xml ${CMAKE_CURRENT_BINARY_DIR}/com.karvost.quillmar.metainfo.xml @ONLY)
configure_file(changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nkf changelog
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

install(TARGETS quillmar quillmar-lookup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES quillmar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES bash-completion/quillmar-lookup DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/com.karvost.quillmar.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32 64 128)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/quillmar-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quillmar.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/quillmar.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmar)
set(CPACK_PACKAGE_VERSION ${QUILLMAR_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUILLMAR_PUBLISHER} <${QUILLMAR_SUPPORT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "explain ADSL (PPPoE) dial-up error codes")
# CPack indents the lines after the first itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillmar shows, in Simplified Chinese, the problem, likely cause and fix
for the error codes that a failing ADSL dial-up connection reports, such
as 691 or 678. It offers a desktop window and a command-line lookup.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every caption is Chinese: without a Chinese font the window shows boxes.
# and a Wayland-only session needs Qt's Wayland platform; Qt's own texts
# (context menus, message-box buttons) come from its translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-arphic-uming | fonts-noto-cjk, qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${QUILLMAR_HOST}/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
