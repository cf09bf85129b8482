/* Filters a text through the installed C interface, from C. */
#include <stdio.h>
#include <string.h>

#include "analyser/filtre_latex_c.h"

int main(void) {
    /* "\textbf{Un} t\'e" as UTF-16 code units. */
    const char* source = "\\textbf{Un} t\\'e";
    uint16_t unites[32];
    uint8_t styles[32];
    const size_t n = strlen(source);
    for (size_t i = 0; i < n; ++i) unites[i] = (uint16_t)(unsigned char)source[i];

    const int code = filtre_latex_filtrer(unites, n, styles);
    if (code != FILTRE_LATEX_OK) {
        fprintf(stderr, "filtre_latex_filtrer: %s\n", filtre_latex_message(code));
        return 1;
    }
    /* The bold word stays where it was, and \'e becomes two masks then é. */
    const int bon = unites[8] == 'U' && unites[9] == 'n' && styles[8] == FILTRE_LATEX_STYLE_GRAS &&
                    unites[0] == FILTRE_LATEX_MASQUE && unites[n - 1] == 0x00E9 &&
                    unites[n - 2] == FILTRE_LATEX_MASQUE && styles[n - 1] == 0;
    printf("filtre-latex %s from C: %s\n", filtre_latex_version(), bon ? "as expected" : "unexpected result");
    return bon ? 0 : 1;
}
