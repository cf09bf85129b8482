/* C interface of the filter, for programs written in other languages.
 *
 * The text is an array of UTF-16 code units, filtered in place: markup
 * becomes FILTRE_LATEX_MASQUE, LaTeX spellings become the characters they
 * stand for, and the length never changes, so an offset in the filtered text
 * is the same offset in the source. Each code unit also gets its style bits,
 * one byte per code unit. The functions never throw, keep no state between
 * calls, and may run at once on different buffers. */
#ifndef FILTRE_LATEX_C_H
#define FILTRE_LATEX_C_H

#include <stddef.h>
#include <stdint.h>

#include "export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Results of filtre_latex_filtrer. The arguments are checked in this order;
 * on any error, neither buffer is touched. */
enum {
    FILTRE_LATEX_OK = 0,
    FILTRE_LATEX_ERREUR_TEXTE_NUL = -1,      /* unites is a null pointer */
    FILTRE_LATEX_ERREUR_STYLES_NUL = -2,     /* styles is a null pointer */
    FILTRE_LATEX_ERREUR_LONGUEUR_NULLE = -3, /* longueur is 0 */
    FILTRE_LATEX_ERREUR_MEMOIRE = -4,        /* the working copy could not be allocated */
    FILTRE_LATEX_ERREUR_INTERNE = -5         /* any other failure */
};

/* The code unit that stands for hidden markup. */
#define FILTRE_LATEX_MASQUE 0x0007

/* Style bits, combined by OR. */
#define FILTRE_LATEX_STYLE_ITALIQUE 1
#define FILTRE_LATEX_STYLE_GRAS 2
#define FILTRE_LATEX_STYLE_EXPOSANT 4
#define FILTRE_LATEX_STYLE_INDICE 8
#define FILTRE_LATEX_STYLE_HORS_PROSE 16 /* visible, but not prose: inline maths, citation keys */

/* Filters the longueur code units at unites in place and writes the style bits
 * of each one to styles[0 .. longueur-1]. Returns FILTRE_LATEX_OK or one of
 * the negative codes above. */
FILTRE_LATEX_API int filtre_latex_filtrer(uint16_t* unites, size_t longueur, uint8_t* styles);

/* A static English sentence for a result code; never null. */
FILTRE_LATEX_API const char* filtre_latex_message(int code);

/* The library's version, "MAJOR.MINOR.PATCH". */
FILTRE_LATEX_API const char* filtre_latex_version(void);

#ifdef __cplusplus
}
#endif

#endif
