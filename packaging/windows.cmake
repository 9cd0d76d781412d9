# What a Windows copy holds: both programs, the read-me and the notices of what
# they are built from (their own, libjpeg-turbo's and the MinGW-w64 runtime's,
# which are linked in). The installer and the zips are made from this tree.
install(TARGETS quillmar quillmar-lookup RUNTIME DESTINATION .)
configure_file(windows/README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)

set(QUILLMAR_JPEG_SOURCE "" CACHE PATH "libjpeg-turbo's source tree, for its licence")
find_file(MINGW_COPYRIGHT copyright HINTS /usr/share/doc/mingw-w64-common NO_CACHE REQUIRED NO_CMAKE_FIND_ROOT_PATH)
install(FILES copyright DESTINATION licenses RENAME quillmar.txt)
install(FILES ${QUILLMAR_JPEG_SOURCE}/LICENSE.md DESTINATION licenses RENAME libjpeg-turbo.txt)
install(FILES ${QUILLMAR_JPEG_SOURCE}/README.ijg DESTINATION licenses RENAME libjpeg-turbo-ijg.txt)
install(FILES ${MINGW_COPYRIGHT} DESTINATION licenses RENAME mingw-w64.txt)
