# Warnings as errors for the project's own targets only (linked PRIVATE).
add_library(filtre_avertissements INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(filtre_avertissements INTERFACE -Wall -Wextra -Wpedantic -Werror)
elseif(MSVC)
  target_compile_options(filtre_avertissements INTERFACE /W4 /WX)
endif()
