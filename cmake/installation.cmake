# What `cmake --install` puts under the prefix:
#   bin/        filtre-latex (and libfiltrelatex.dll on Windows)
#   lib/        libfiltrelatex.so.MAJOR.MINOR.PATCH with its SOVERSION link,
#               libfiltrelatex.a (static), libkvo.a (the host layer)
#   include/filtre-latex/analyser, include/filtre-latex/host   public headers
#   lib/cmake/FiltreLatex/   the CMake package FiltreLatex
#   lib/pkgconfig/filtrelatex.pc
#   share/man/man1/filtre-latex.1
# and CPack makes the Debian package of the same tree.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(DOSSIER_ENTETES ${CMAKE_INSTALL_INCLUDEDIR}/filtre-latex)
set(DOSSIER_PAQUET_CMAKE ${CMAKE_INSTALL_LIBDIR}/cmake/FiltreLatex)

# Consumers include "analyser/analyseur_latex.h" and "host/…" as the tree does,
# and the C++ interface needs C++20.
target_include_directories(kvo PUBLIC $<INSTALL_INTERFACE:${DOSSIER_ENTETES}>)
target_compile_features(kvo PUBLIC cxx_std_20)

install(FILES analyser/analyseur_latex.h analyser/export.h analyser/filtre_latex_c.h analyser/vocabulaire.h
        DESTINATION ${DOSSIER_ENTETES}/analyser)
install(FILES host/chaine_attributs.h host/chaine_n.h host/info_uni_caractere.h host/recherche_unites.h host/tampon.h host/utf.h
        DESTINATION ${DOSSIER_ENTETES}/host)

# FiltreLatex::filtrelatex is the shared library, FiltreLatex::filtrelatex_statique
# the static one; both bring FiltreLatex::kvo, the host layer whose strings
# the C++ interface takes.
install(TARGETS kvo filtrelatex filtrelatex_statique filtre-latex
        EXPORT FiltreLatexCibles
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT FiltreLatexCibles NAMESPACE FiltreLatex:: DESTINATION ${DOSSIER_PAQUET_CMAKE})
configure_package_config_file(cmake/FiltreLatexConfig.cmake.in FiltreLatexConfig.cmake
                              INSTALL_DESTINATION ${DOSSIER_PAQUET_CMAKE})
write_basic_package_version_file(FiltreLatexConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/FiltreLatexConfig.cmake ${PROJECT_BINARY_DIR}/FiltreLatexConfigVersion.cmake
        DESTINATION ${DOSSIER_PAQUET_CMAKE})

# The .pc file finds the prefix from its own place, so the tree can be moved.
file(RELATIVE_PATH PC_VERS_PREFIXE /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" PC_VERS_PREFIXE "${PC_VERS_PREFIXE}")
configure_file(cmake/filtrelatex.pc.in filtrelatex.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/filtrelatex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

configure_file(doc/filtre-latex.1.in filtre-latex.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/filtre-latex.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME filtre-latex)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "filtre-latex maintainers <filtre-latex@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
