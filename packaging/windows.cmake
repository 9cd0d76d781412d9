# The 64-bit Windows installer (NSIS) and the portable zip.
install(TARGETS quillmar quillmar-lookup RUNTIME DESTINATION .)
configure_file(windows/README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)

# Notices of what the programs are built from: their own, libjpeg-turbo's and
# the MinGW-w64 runtime's, which are linked in.
set(QUILLMAR_JPEG_SOURCE "" CACHE PATH "libjpeg-turbo's source tree, for its licence")
install(FILES copyright DESTINATION licenses RENAME quillmar.txt)
install(FILES ${QUILLMAR_JPEG_SOURCE}/LICENSE.md DESTINATION licenses RENAME libjpeg-turbo.txt)
install(FILES ${QUILLMAR_JPEG_SOURCE}/README.ijg DESTINATION licenses RENAME libjpeg-turbo-ijg.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses RENAME mingw-w64.txt)

set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_NAME Quillmar)
set(CPACK_PACKAGE_VENDOR Karvost)
set(CPACK_PACKAGE_VERSION ${QUILLMAR_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "explain ADSL (PPPoE) dial-up error codes")
set(CPACK_PACKAGE_FILE_NAME quillmar-${QUILLMAR_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quillmar)
set(CPACK_PACKAGE_EXECUTABLES quillmar Quillmar)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/copyright)
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# CPack's NSIS default is a 32-bit installer, which a 64-bit-only system cannot run.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_NSIS_PACKAGE_NAME Quillmar)
set(CPACK_NSIS_DISPLAY_NAME Quillmar)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/icons/quillmar.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/icons/quillmar.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME quillmar.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "http://${QUILLMAR_HOST}/")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
include(CPack)
