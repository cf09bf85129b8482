// FILTRE_LATEX_API marks the one entry exported from the shared library.
#pragma once

#if defined(FILTRE_LATEX_STATIQUE)
#define FILTRE_LATEX_API
#elif defined(_WIN32)
#if defined(FILTRE_LATEX_CONSTRUCTION)
#define FILTRE_LATEX_API __declspec(dllexport)
#else
#define FILTRE_LATEX_API __declspec(dllimport)
#endif
#else
#define FILTRE_LATEX_API __attribute__((visibility("default")))
#endif
