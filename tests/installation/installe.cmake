# Installs the build tree CONSTRUCTION under a fresh PREFIXE and checks that
# every expected file is there.
# cmake -DCONSTRUCTION=… -DPREFIXE=… -DVERSION=… -P installe.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/contenu.cmake)
file(REMOVE_RECURSE ${PREFIXE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${CONSTRUCTION} --prefix ${PREFIXE}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
foreach(fichier ${FICHIERS_ATTENDUS})
  if(NOT EXISTS ${PREFIXE}/${fichier})
    message(SEND_ERROR "not installed: ${fichier}")
  endif()
endforeach()
