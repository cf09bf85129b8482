# Checks the Windows binaries with objdump: the DLL exports exactly the entry
# points, and no program needs a DLL beyond the system's and ours (a missing
# one makes a program exit with 53 under Wine, silently with WINEDEBUG=-all).
# cmake -DOBJDUMP=… -DDLL=… -DPROGRAMMES="a.exe;b.exe" -P verifie_pe.cmake
cmake_minimum_required(VERSION 3.25)

set(EXPORTS_ATTENDUS
  _ZN11Vocabulaire10EstIntegreESt17basic_string_viewIDsSt11char_traitsIDsEE
  _ZN11Vocabulaire6AjouteENS_13EnvironnementE
  _ZN11Vocabulaire6AjouteENS_8CommandeE
  _ZN11Vocabulaire7IntegreEv
  _ZN11VocabulaireC1EOS_
  _ZN11VocabulaireC1ERKS_
  _ZN11VocabulaireC1Ev
  _ZN11VocabulaireC2EOS_
  _ZN11VocabulaireC2ERKS_
  _ZN11VocabulaireC2Ev
  _ZN11VocabulaireD1Ev
  _ZN11VocabulaireD2Ev
  _ZN11VocabulaireaSEOS_
  _ZN11VocabulaireaSERKS_
  _ZN14AnalyseurLatex18FiltrerEnParalleleERN3kvo27ChaineTemplateAvecAttributsINS0_7ChaineNEEERK11Vocabulairej
  _ZN14AnalyseurLatex18FiltrerEnParalleleERN3kvo27ChaineTemplateAvecAttributsINS0_7ChaineNEEEj
  _ZN14AnalyseurLatex7FiltrerERN3kvo27ChaineTemplateAvecAttributsINS0_7ChaineNEEE
  _ZN14AnalyseurLatex7FiltrerERN3kvo27ChaineTemplateAvecAttributsINS0_7ChaineNEEERK11Vocabulaire
  _ZN14AnalyseurLatex7FiltrerERN3kvo27ChaineTemplateAvecAttributsINS0_7ChaineNEEERK11VocabulaireRSt6vectorINS_9OuvertureESaIS9_EE
  _ZNK11Vocabulaire14EnvironnementsEv
  _ZNK11Vocabulaire14TrouveCommandeESt17basic_string_viewIDsSt11char_traitsIDsEE
  _ZNK11Vocabulaire19TrouveEnvironnementESt17basic_string_viewIDsSt11char_traitsIDsEE
  _ZNK11Vocabulaire9CommandesEv
  filtre_latex_filtrer
  filtre_latex_message
  filtre_latex_version)
set(DLL_PERMISES kernel32.dll msvcrt.dll user32.dll advapi32.dll shell32.dll ws2_32.dll ucrtbase.dll)

function(LitEntetes fichier sortie)
  execute_process(COMMAND ${OBJDUMP} -p ${fichier} OUTPUT_VARIABLE texte COMMAND_ERROR_IS_FATAL ANY)
  set(${sortie} "${texte}" PARENT_SCOPE)
endfunction()

# The names of the export table: its "\t[   0] nom" lines.
LitEntetes(${DLL} entetes)
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" table "${entetes}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" lignes "${table}")
set(exports "")
foreach(ligne ${lignes})
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" nom "${ligne}")
  list(APPEND exports ${nom})
endforeach()
if(NOT exports STREQUAL EXPORTS_ATTENDUS)
  message(SEND_ERROR "${DLL} exports:\n  ${exports}\nexpected:\n  ${EXPORTS_ATTENDUS}")
endif()

get_filename_component(notre_dll ${DLL} NAME)
string(TOLOWER ${notre_dll} notre_dll)
foreach(binaire ${DLL} ${PROGRAMMES})
  LitEntetes(${binaire} entetes)
  string(REGEX MATCHALL "DLL Name: [^\n]+" importees "${entetes}")
  list(TRANSFORM importees REPLACE "^DLL Name: " "")
  foreach(importee ${importees})
    string(TOLOWER ${importee} nom)
    if(NOT nom IN_LIST DLL_PERMISES AND NOT nom STREQUAL notre_dll)
      message(SEND_ERROR "${binaire} needs ${importee}, which is neither a system DLL nor ours")
    endif()
  endforeach()
endforeach()
