# Makes the Debian package of the build tree CONSTRUCTION with CPack in
# DOSSIER, checks its control fields and contents, then runs the command from
# an unpacked copy.
# cmake -DCPACK=… -DCONSTRUCTION=… -DDOSSIER=… -DVERSION=… -DENTREE=FILE.tex -P verifie_paquet.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/contenu.cmake)
file(REMOVE_RECURSE ${DOSSIER})
execute_process(COMMAND ${CPACK} -G DEB -B ${DOSSIER} --config ${CONSTRUCTION}/CPackConfig.cmake
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB paquet ${DOSSIER}/*.deb)
list(LENGTH paquet n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${DOSSIER}, found: ${paquet}")
endif()

execute_process(COMMAND dpkg-deb --field ${paquet} Package Version OUTPUT_VARIABLE champs COMMAND_ERROR_IS_FATAL ANY)
if(NOT champs STREQUAL "Package: filtre-latex\nVersion: ${VERSION}\n")
  message(SEND_ERROR "control fields:\n${champs}")
endif()

# "-rw-r--r-- root/root 123 2026-01-01 00:00 ./usr/lib/libkvo.a", links with " -> cible".
execute_process(COMMAND dpkg-deb --contents ${paquet} OUTPUT_VARIABLE liste COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "[^\n]* \\./([^ \n]*)( -> [^\n]*)?" "\\1" chemins "${liste}")
string(REPLACE "\n" ";" chemins "${chemins}")
message(STATUS "package contents:\n${liste}")
foreach(fichier ${FICHIERS_ATTENDUS})
  if(NOT "usr/${fichier}" IN_LIST chemins)
    message(SEND_ERROR "not in the package: /usr/${fichier}")
  endif()
endforeach()

set(racine ${DOSSIER}/racine)
execute_process(COMMAND dpkg-deb --extract ${paquet} ${racine} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${racine}/usr/bin/filtre-latex --version OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
if(NOT version MATCHES "(^|[^0-9.])${VERSION}([^0-9.]|$)")
  message(SEND_ERROR "filtre-latex --version from the package says: ${version}")
endif()
execute_process(COMMAND ${racine}/usr/bin/filtre-latex ${ENTREE} OUTPUT_VARIABLE texte RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR texte STREQUAL "")
  message(SEND_ERROR "filtre-latex ${ENTREE} from the package: exit ${code}, output:\n${texte}")
endif()
