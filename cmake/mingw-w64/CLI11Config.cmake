# CLI11 for the Windows cross build: Debian's header-only CLI11 as it is, but
# through a directory of its own, so that the rest of the build machine's
# /usr/include stays out of the target's include path.
if(NOT TARGET CLI11::CLI11)
  set(_entetes_cli11 ${CMAKE_BINARY_DIR}/entetes-cli11)
  file(MAKE_DIRECTORY ${_entetes_cli11})
  if(NOT EXISTS ${_entetes_cli11}/CLI)
    file(CREATE_LINK /usr/include/CLI ${_entetes_cli11}/CLI SYMBOLIC)
  endif()
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_entetes_cli11})
  unset(_entetes_cli11)
endif()
