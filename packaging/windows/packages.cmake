# The Windows packages, made from both Windows builds: a portable zip for each
# processor and one installer that puts the matching program in place.
find_program(MAKENSIS makensis REQUIRED)
set(packages ${windows_root}/packages)
set(QUILLMAR_WINDOWS_INSTALLER ${packages}/quillmar-${QUILLMAR_VERSION}-windows-setup.exe)
set(outputs ${QUILLMAR_WINDOWS_INSTALLER})
set(commands)
foreach(arch IN LISTS QUILLMAR_WINDOWS_ARCHES)
  set(name quillmar-${QUILLMAR_VERSION}-windows-${arch})
  list(APPEND outputs ${packages}/${name}.zip)
  list(APPEND commands
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${packages}/${name}
    COMMAND ${CMAKE_COMMAND} --install ${QUILLMAR_WINDOWS_BUILD_${arch}} --prefix ${packages}/${name}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${name}.zip --format=zip ${name})
endforeach()

set(nsis_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
# The window's class, by which the installer finds a running copy to close, as
# the window's own header defines it.
set(window_header ${PROJECT_SOURCE_DIR}/ui/win32/resource_ids.h)
file(STRINGS ${window_header} window_class REGEX "^#define FORM1_CLASS ")
if(NOT window_class MATCHES "^#define FORM1_CLASS \"([A-Za-z0-9_]+)\"$")
  message(FATAL_ERROR "${window_header} defines no FORM1_CLASS \"name\" for the installer: ${window_class}")
endif()
set(window_class ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${window_header})
set(nsis_inputs ${nsis_dir}/quillmar.nsi ${nsis_dir}/license.txt ${nsis_dir}/wizard.bmp ${nsis_dir}/header.bmp
  ${PROJECT_SOURCE_DIR}/resources/icons/quillmar.ico)
add_custom_command(OUTPUT ${outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${packages}
  ${commands}
  COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8
    -DVERSION=${QUILLMAR_VERSION} -DVERSION_FIELDS=${QUILLMAR_VERSION_DOTTED} -DHOST=${QUILLMAR_HOST}
    -DWINDOW_CLASS=${window_class}
    -DX64=${packages}/quillmar-${QUILLMAR_VERSION}-windows-x64 -DX86=${packages}/quillmar-${QUILLMAR_VERSION}-windows-x86
    -DICON=${PROJECT_SOURCE_DIR}/resources/icons/quillmar.ico -DLICENSE=${nsis_dir}/license.txt
    -DWIZARD=${nsis_dir}/wizard.bmp -DHEADER=${nsis_dir}/header.bmp
    -DOUTFILE=${QUILLMAR_WINDOWS_INSTALLER} ${nsis_dir}/quillmar.nsi
  WORKING_DIRECTORY ${packages}
  DEPENDS ${windows_programs} ${nsis_inputs} ${nsis_dir}/README.txt.in
  COMMENT "Packing the Windows installer and zips"
  VERBATIM)
add_custom_target(windows_packages ALL DEPENDS ${outputs})
