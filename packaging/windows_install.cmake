# Read by each Windows build: what a Windows copy holds, both programs, the
# read-me and the notices of what they are built from (their own,
# libjpeg-turbo's and the MinGW-w64 runtime's, which are linked in). The Linux
# build makes the installer and the zips from this tree
# (cmake/windows_packages.cmake).
install(TARGETS quillmar quillmar-lookup RUNTIME DESTINATION .)
configure_file(windows/README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)

set(QUILLMAR_JPEG_SOURCE "" CACHE PATH "libjpeg-turbo's source tree, for its licence")
find_file(MINGW_COPYRIGHT copyright HINTS /usr/share/doc/mingw-w64-common NO_CACHE REQUIRED NO_CMAKE_FIND_ROOT_PATH)
# Written as Notepad reads them on every Windows the programs run on: with
# CRLF line ends, as Notepad before Windows 10 1809 shows LF text as one line,
# and as UTF-8 marked by its byte order mark.
string(ASCII 239 187 191 utf8_bom)
function(install_notice source name)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(notice ${CMAKE_CURRENT_BINARY_DIR}/licenses/${name})
  file(WRITE ${notice}.new "${utf8_bom}${text}")
  # Rewritten only when it changed, so that a configure alone repacks nothing.
  configure_file(${notice}.new ${notice} COPYONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  install(FILES ${notice} DESTINATION licenses)
endfunction()
install_notice(${CMAKE_CURRENT_BINARY_DIR}/copyright quillmar.txt)
install_notice(${QUILLMAR_JPEG_SOURCE}/LICENSE.md libjpeg-turbo.txt)
install_notice(${QUILLMAR_JPEG_SOURCE}/README.ijg libjpeg-turbo-ijg.txt)
install_notice(${MINGW_COPYRIGHT} mingw-w64.txt)
