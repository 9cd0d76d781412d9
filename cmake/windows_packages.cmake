# Read by the Linux build: the Windows packages, made from what both Windows
# builds install (packaging/windows_install.cmake): a portable zip for each
# processor and one installer that puts the matching program in place. Both
# are dated by SOURCE_DATE_EPOCH throughout, so that they rebuild byte for byte.
find_program(MAKENSIS makensis REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(nsis_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
# The window's program, which the shortcut starts: the first of each build's programs.
list(GET QUILLMAR_WINDOWS_ARCHES 0 arch)
get_target_property(window_program windows_quillmar_${arch} WINDOWS_PROGRAMS)
list(GET window_program 0 window_program)
get_filename_component(window_program ${window_program} NAME)

# The window's class, by which the installer finds a running copy to close, as
# the window's own header defines it.
set(window_header ${PROJECT_SOURCE_DIR}/ui/win32/resource_ids.h)
file(STRINGS ${window_header} window_class REGEX "^#define FORM1_CLASS ")
if(NOT window_class MATCHES "^#define FORM1_CLASS \"([A-Za-z0-9_]+)\"$")
  message(FATAL_ERROR "${window_header} defines no FORM1_CLASS \"name\" for the installer: ${window_class}")
endif()
set(window_class ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${window_header})
configure_file(${nsis_dir}/license.txt.in ${windows_root}/license.txt @ONLY)
set(nsis_inputs ${nsis_dir}/quillmar.nsi ${windows_root}/license.txt ${nsis_dir}/wizard.bmp ${nsis_dir}/header.bmp
  ${PROJECT_SOURCE_DIR}/resources/icons/quillmar.ico ${nsis_dir}/README.txt.in ${PROJECT_SOURCE_DIR}/packaging/zip_folder.py
  ${nsis_dir}/stamp_installer.py ${nsis_dir}/installed_files.py ${nsis_dir}/sign_program.sh)
# The installer keeps the time of every file it unpacks, its pages' pictures
# too: they are dated as the programs are.
set(pictures ${windows_root}/installer-pictures)
add_custom_command(OUTPUT ${pictures}/wizard.bmp ${pictures}/header.bmp
  COMMAND ${CMAKE_COMMAND} -E copy ${nsis_dir}/wizard.bmp ${nsis_dir}/header.bmp ${pictures}
  COMMAND touch -d @${QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH} ${pictures}/wizard.bmp ${pictures}/header.bmp
  DEPENDS ${nsis_dir}/wizard.bmp ${nsis_dir}/header.bmp
  VERBATIM)

# Packs both Windows builds into FOLDER, as the target TARGET: a zip for each
# processor and the installer. Given a PKCS12 file and its PASSWORD_FILE, the
# programs, the uninstaller and the installer are signed with its certificate.
function(quillmar_windows_packages target folder)
  cmake_parse_arguments(PARSE_ARGV 2 pack "" "PKCS12;PASSWORD_FILE" "")
  set(installer ${folder}/quillmar-${QUILLMAR_VERSION}-windows-setup.exe)
  set(file_list ${folder}/installed_files.nsh)
  set(sign)
  set(nsis_sign)
  if(pack_PKCS12)
    set(sign ${nsis_dir}/sign_program.sh ${pack_PKCS12} ${pack_PASSWORD_FILE} ${QUILLMAR_HOST})
    list(JOIN sign "\" \"" nsis_sign)
    set(nsis_sign "-DSIGN=\"${nsis_sign}\"")
  endif()
  set(zips)
  set(programs)
  set(commands)
  set(copies)
  foreach(arch IN LISTS QUILLMAR_WINDOWS_ARCHES)
    set(name quillmar-${QUILLMAR_VERSION}-windows-${arch})
    list(APPEND zips ${folder}/${name}.zip)
    list(APPEND copies ${folder}/${name})
    get_target_property(build windows_quillmar_${arch} WINDOWS_BUILD)
    get_target_property(arch_programs windows_quillmar_${arch} WINDOWS_PROGRAMS)
    list(APPEND programs ${arch_programs})
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}/${name}
      COMMAND ${CMAKE_COMMAND} --install ${build} --prefix ${folder}/${name})
    if(sign)
      foreach(program IN LISTS arch_programs)
        get_filename_component(program ${program} NAME)
        list(APPEND commands COMMAND ${sign} ${folder}/${name}/${program})
      endforeach()
    endif()
    list(APPEND commands
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/zip_folder.py ${name}
        ${QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH})
  endforeach()
  add_custom_command(OUTPUT ${installer} ${zips}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    ${commands}
    COMMAND ${Python3_EXECUTABLE} ${nsis_dir}/installed_files.py ${file_list} ${copies}
    COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8
      -DVERSION=${QUILLMAR_VERSION} -DVERSION_FIELDS=${QUILLMAR_VERSION_DOTTED} -DHOST=${QUILLMAR_HOST}
      -DPUBLISHER=${QUILLMAR_PUBLISHER} -DCOPYRIGHT_YEARS=${QUILLMAR_COPYRIGHT_YEARS}
      -DWINDOW_CLASS=${window_class} -DWINDOW_PROGRAM=${window_program} -DFILE_LIST=${file_list}
      -DX64=${folder}/quillmar-${QUILLMAR_VERSION}-windows-x64 -DX86=${folder}/quillmar-${QUILLMAR_VERSION}-windows-x86
      -DICON=${PROJECT_SOURCE_DIR}/resources/icons/quillmar.ico -DLICENSE=${windows_root}/license.txt
      -DWIZARD=${pictures}/wizard.bmp -DHEADER=${pictures}/header.bmp
      "-DSTAMP=\"${Python3_EXECUTABLE}\" \"${nsis_dir}/stamp_installer.py\"" -DEPOCH=${QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH}
      ${nsis_sign} -DOUTFILE=${installer} ${nsis_dir}/quillmar.nsi
    WORKING_DIRECTORY ${folder}
    DEPENDS ${programs} ${nsis_inputs} ${pictures}/wizard.bmp ${pictures}/header.bmp ${pack_PKCS12} ${pack_PASSWORD_FILE}
    COMMENT "Packing the Windows installer and zips in ${folder}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${installer} ${zips})
  # For the tests of the downloads.
  set_target_properties(${target} PROPERTIES INSTALLER ${installer} ZIPS "${zips}"
    SOURCE_DATE_EPOCH ${QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH})
endfunction()

# The downloads, signed where the build is given a certificate.
set(QUILLMAR_SIGN_PKCS12 "" CACHE FILEPATH "A PKCS#12 file with the certificate and key that sign the Windows downloads")
set(QUILLMAR_SIGN_PASSWORD_FILE "" CACHE FILEPATH "A file holding the password of QUILLMAR_SIGN_PKCS12")
if(QUILLMAR_SIGN_PKCS12 AND NOT QUILLMAR_SIGN_PASSWORD_FILE)
  message(FATAL_ERROR "QUILLMAR_SIGN_PKCS12 is set, but not QUILLMAR_SIGN_PASSWORD_FILE, the file holding its password")
endif()
quillmar_windows_packages(windows_packages ${windows_root}/packages
  PKCS12 "${QUILLMAR_SIGN_PKCS12}" PASSWORD_FILE "${QUILLMAR_SIGN_PASSWORD_FILE}")
