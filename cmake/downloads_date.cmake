# Every time the Windows downloads and the web zip carry is this one, so that a
# build of one commit gives the same bytes wherever and whenever it is made:
# the value given to CMake where there is one (a sub-build is given its
# parent's), else SOURCE_DATE_EPOCH where it is set, else the time of the last
# commit. The Debian package is dated by its release date (debian.cmake).
include_guard(GLOBAL)
if(NOT DEFINED QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
  else()
    find_package(Git)
    if(Git_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      # A new commit dates the downloads anew.
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(EXISTS "${git_dir}/logs/HEAD")
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
      endif()
    endif()
  endif()
endif()
# A zip holds no time before 1980.
if(NOT QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$" OR QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH LESS 315532800)
  message(FATAL_ERROR "The Windows and web downloads are dated by SOURCE_DATE_EPOCH or by the last git commit: "
    "outside a git checkout, set SOURCE_DATE_EPOCH to a time since 1980, in seconds since 1970")
endif()
