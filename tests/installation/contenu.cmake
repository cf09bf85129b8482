# What an installed tree must hold, relative to its prefix (VERSION is the
# project's version).
set(FICHIERS_ATTENDUS
  bin/filtre-latex
  lib/libfiltrelatex.so
  lib/libfiltrelatex.so.0
  lib/libfiltrelatex.so.${VERSION}
  lib/libfiltrelatex.a
  lib/libkvo.a
  include/filtre-latex/analyser/analyseur_latex.h
  include/filtre-latex/analyser/vocabulaire.h
  include/filtre-latex/analyser/filtre_latex_c.h
  include/filtre-latex/host/chaine_attributs.h
  lib/cmake/FiltreLatex/FiltreLatexConfig.cmake
  lib/cmake/FiltreLatex/FiltreLatexConfigVersion.cmake
  lib/pkgconfig/filtrelatex.pc
  share/man/man1/filtre-latex.1)
