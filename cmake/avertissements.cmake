# The warnings of the project's own targets (linked PRIVATE), on in every
# build. They are errors only with FILTRE_LATEX_WERROR=ON, as in the presets
# and the test script: a plain build, with another compiler or other flags
# than ours, never stops on a warning.
add_library(filtre_avertissements INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(filtre_avertissements INTERFACE -Wall -Wextra -Wpedantic)
  if(FILTRE_LATEX_WERROR)
    target_compile_options(filtre_avertissements INTERFACE -Werror)
  endif()
elseif(MSVC)
  target_compile_options(filtre_avertissements INTERFACE /W4)
  if(FILTRE_LATEX_WERROR)
    target_compile_options(filtre_avertissements INTERFACE /WX)
  endif()
endif()
