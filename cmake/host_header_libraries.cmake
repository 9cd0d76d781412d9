# nlohmann-json is header-only, so the host's Debian package serves a cross
# build too. Only its own folder is exposed: the host's whole include
# directory would shadow the target's C library headers.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
if(NOT EXISTS ${host_headers}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${host_headers}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${host_headers})
