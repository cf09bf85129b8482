// The input commands of a file, found by one scan of the source and told
// live or dead by the filter itself (one more filtering of the files that
// have any); the files of a document, read depth
// first with an explicit stack (no recursion however deep the nesting).
#include "inclusions.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "analyser/analyseur_latex.h"
#include "code_protege.h"
#include "commentaires_magiques.h"
#include "filtrage.h"
#include "host/utf.h"
#include "preambule.h"

namespace outils {
namespace {

namespace fs = std::filesystem;
using Argument = Vocabulaire::Argument;

// A file argument longer than this is not a path anyone wrote.
constexpr size_t LONGUEUR_CHEMIN_MAX = 1024;

struct Commande {
    std::u16string_view nom;
    GenreInclusion genre;
    bool deuxArguments;  // {folder}{file}
    bool seulement;      // \includeonly
};

constexpr Commande COMMANDES[] = {
    {u"input", GenreInclusion::Input, false, false},
    {u"include", GenreInclusion::Include, false, false},
    {u"includeonly", GenreInclusion::Include, false, true},
    {u"subfile", GenreInclusion::Subfile, false, false},
    {u"import", GenreInclusion::Import, true, false},
    {u"inputfrom", GenreInclusion::Import, true, false},
    {u"includefrom", GenreInclusion::Import, true, false},
    {u"subimport", GenreInclusion::SousImport, true, false},
    {u"subinputfrom", GenreInclusion::SousImport, true, false},
    {u"subincludefrom", GenreInclusion::SousImport, true, false},
};

bool EstLettre(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool EstBlanc(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

std::string Rogne(std::u16string_view s) {
    while (!s.empty() && EstBlanc(s.front())) s.remove_prefix(1);
    while (!s.empty() && EstBlanc(s.back())) s.remove_suffix(1);
    return kvo::EncodeUtf8(s);
}

// A command found by the scan, with the span of its file argument.
struct Candidat {
    Inclusion inclusion;
    bool seulement = false;
    size_t debut = 0, fin = 0;  // the file argument, braces excluded
};

// Reads, at i (blanks skipped), a brace group of at most
// LONGUEUR_CHEMIN_MAX code units; [debut, fin) is its inside.
bool Groupe(std::u16string_view s, size_t& i, size_t& debut, size_t& fin) {
    size_t j = i;
    while (j < s.size() && EstBlanc(s[j])) ++j;
    if (j >= s.size() || s[j] != u'{') return false;
    const size_t ferme = s.substr(j + 1, LONGUEUR_CHEMIN_MAX + 1).find(u'}');
    if (ferme == std::u16string_view::npos) return false;
    debut = j + 1;
    fin = debut + ferme;
    i = fin + 1;
    return true;
}

// The file name of `\input name`, TeX's form without braces: up to a blank
// or a character that ends a name.
bool NomSansAccolades(std::u16string_view s, size_t& i, size_t& debut, size_t& fin) {
    size_t j = i;
    while (j < s.size() && (s[j] == u' ' || s[j] == u'\t')) ++j;
    if (j == i) return false;
    debut = j;
    while (j < s.size() && j - debut <= LONGUEUR_CHEMIN_MAX && !EstBlanc(s[j]) && s[j] != u'{' && s[j] != u'}' &&
           s[j] != u'%' && s[j] != u'\\')
        ++j;
    if (j == debut || j - debut > LONGUEUR_CHEMIN_MAX) return false;
    fin = j;
    i = j;
    return true;
}

// Every input command of the text, live or not, in order. Each code unit is
// read a bounded number of times: an argument is looked for over at most
// LONGUEUR_CHEMIN_MAX code units past the blanks that precede it.
std::vector<Candidat> Candidats(std::u16string_view s) {
    std::vector<Candidat> candidats;
    for (size_t i = s.find(u'\\'); i != std::u16string_view::npos; i = s.find(u'\\', i)) {
        size_t j = i + 1;
        while (j < s.size() && EstLettre(s[j])) ++j;
        const std::u16string_view nom = s.substr(i + 1, j - i - 1);
        const Commande* commande = nullptr;
        for (const Commande& c : COMMANDES)
            if (c.nom == nom) commande = &c;
        if (!commande || (j < s.size() && s[j] == u'@')) {
            i = std::max(j, i + 2);
            continue;
        }
        if (commande->deuxArguments && j < s.size() && s[j] == u'*') ++j;
        Candidat c;
        c.inclusion.genre = commande->genre;
        c.inclusion.commande = kvo::EncodeUtf8(nom);
        c.inclusion.position = i;
        c.seulement = commande->seulement;
        size_t k = j, d = 0, f = 0;
        bool lu = true;
        if (commande->deuxArguments) {
            lu = Groupe(s, k, d, f);
            c.inclusion.dossier = lu ? Rogne(s.substr(d, f - d)) : std::string();
        }
        lu = lu && (Groupe(s, k, d, f) || (commande->genre == GenreInclusion::Input && NomSansAccolades(s, k, d, f)));
        i = j;
        if (!lu) continue;
        c.inclusion.fichier = Rogne(s.substr(d, f - d));
        c.debut = d;
        c.fin = f;
        candidats.push_back(std::move(c));
        i = k;
    }
    return candidats;
}

// The rows that make every input command's arguments prose, so that what
// the filter leaves of them tells whether the command is read.
void AjouteLignesSonde(Vocabulaire& v) {
    for (const Commande& c : COMMANDES) {
        Vocabulaire::Commande ligne;
        ligne.nom = std::u16string(c.nom);
        ligne.arguments.assign(c.deuxArguments ? 2 : 1, Argument::PROSE);
        ligne.argumentsFinis = true;
        v.Ajoute(std::move(ligne));
    }
}

std::vector<std::string> Elements(const std::string& liste) {
    std::vector<std::string> elements;
    for (size_t debut = 0; debut <= liste.size();) {
        const size_t fin = std::min(liste.find(',', debut), liste.size());
        std::string e = liste.substr(debut, fin - debut);
        e.erase(0, std::min(e.find_first_not_of(" \t\r\n"), e.size()));
        e.erase(e.find_last_not_of(" \t\r\n") + 1);
        if (!e.empty()) elements.push_back(std::move(e));
        debut = fin + 1;
    }
    return elements;
}

// "LINE:COLUMN" of position, 1-based, the column in code points; debuts
// holds the offset of each line's start.
std::string Situe(std::u16string_view s, const std::vector<size_t>& debuts, size_t position) {
    position = std::min(position, s.size());
    const auto ligne = std::upper_bound(debuts.begin(), debuts.end(), position) - 1;
    size_t colonne = 1;
    for (size_t k = *ligne; k < position; ++k)
        if (s[k] < 0xDC00 || s[k] > 0xDFFF) ++colonne;
    return std::to_string(ligne - debuts.begin() + 1).append(":").append(std::to_string(colonne));
}

std::vector<size_t> DebutsDeLignes(std::u16string_view s) {
    std::vector<size_t> debuts{0};
    for (size_t k = s.find(u'\n'); k != std::u16string_view::npos; k = s.find(u'\n', k + 1)) debuts.push_back(k + 1);
    return debuts;
}

}  // namespace

std::string CleDeChemin(const fs::path& chemin) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(chemin, ec);
    return (ec ? fs::absolute(chemin, ec).lexically_normal() : c).string();
}

namespace {

bool EstFichier(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool TermineParTex(const std::string& nom) { return nom.size() >= 4 && nom.compare(nom.size() - 4, 4, ".tex") == 0; }

// The paths LaTeX tries for name in a folder: name.tex then name as it is
// for \input (name alone when it ends in .tex), name.tex for \include.
std::vector<fs::path> Essais(const fs::path& dossier, const std::string& nom, GenreInclusion genre) {
    if (TermineParTex(nom)) return {dossier / nom};
    if (genre == GenreInclusion::Include) return {dossier / (nom + ".tex")};
    return {dossier / (nom + ".tex"), dossier / nom};
}

// Whether chemin lies in dossier or below it, both as keys.
bool Dans(const std::string& chemin, const std::string& dossier) {
    const fs::path rel = fs::path(chemin).lexically_relative(dossier);
    return !rel.empty() && *rel.begin() != "..";
}

// The walk over a document: one frame for each file being read.
class Parcours {
public:
    Parcours(const OptionsInclusions& o, const Projet* projet, DocumentEntier& d) : o_(o), projet_(projet), d_(d) {}

    bool Lis(const std::string& racine, std::string& erreur) {
        FichierInclus f;
        f.nom = racine;
        if (!LisDocument(racine, f.document, erreur, o_.codage)) return false;
        dossierRacine_ = fs::path(racine).parent_path();
        cleDossierRacine_ = CleDeChemin(dossierRacine_.empty() ? fs::path(".") : dossierRacine_);
        Entre(std::move(f), std::nullopt, CleDeChemin(racine));
        while (!pile_.empty()) Avance();
        return true;
    }

private:
    struct Cadre {
        size_t indice;
        std::string cle;
        std::optional<fs::path> dossier;  // where its inputs are looked for first (import, subfiles)
        std::vector<Inclusion> inclusions;
        size_t suivante = 0;
        std::vector<size_t> debutsDeLignes;  // once a warning needs them
    };

    void Entre(FichierInclus f, std::optional<fs::path> dossier, std::string cle) {
        InclusionsFichier trouvees = TrouveInclusions(f.document.texte.Vue(), f.nom, o_.vocabulaire, projet_);
        if (d_.fichiers.empty()) seulement_ = std::move(trouvees.seulement);
        vus_.insert(cle);
        ouverts_.insert(cle);
        d_.fichiers.push_back(std::move(f));
        pile_.push_back(
            {d_.fichiers.size() - 1, std::move(cle), std::move(dossier), std::move(trouvees.inclusions), 0, {}});
    }

    void Avertis(Cadre& c, const Inclusion& i, const std::string& message) {
        const FichierInclus& f = d_.fichiers[c.indice];
        if (c.debutsDeLignes.empty()) c.debutsDeLignes = DebutsDeLignes(f.document.texte.Vue());
        std::string a = f.nom;
        a.append(":").append(Situe(f.document.texte.Vue(), c.debutsDeLignes, i.position));
        a.append(": \\").append(i.commande);
        if (!i.dossier.empty()) a.append("{").append(i.dossier).append("}");
        a.append("{").append(i.fichier).append("}: ").append(message);
        d_.avertissements.push_back(std::move(a));
    }

    void Avance() {
        Cadre& c = pile_.back();
        if (c.suivante == c.inclusions.size()) {
            ouverts_.erase(c.cle);
            pile_.pop_back();
            return;
        }
        const Inclusion i = c.inclusions[c.suivante++];
        Suis(c, i);
    }

    // The folders a file's inputs are looked for in, in order.
    std::vector<fs::path> Bases(const Cadre& c) const {
        std::vector<fs::path> bases;
        if (c.dossier) bases.push_back(*c.dossier);
        if (!c.dossier || *c.dossier != dossierRacine_) bases.push_back(dossierRacine_);
        return bases;
    }

    // Follows i, from the file of c; c is not used once a new frame is pushed.
    void Suis(Cadre& c, const Inclusion& i) {
        if (i.genre == GenreInclusion::Include && seulement_ &&
            std::find(seulement_->begin(), seulement_->end(), i.fichier) == seulement_->end())
            return;
        if (i.fichier.empty()) return;
        if (i.fichier.find('\\') != std::string::npos || i.dossier.find('\\') != std::string::npos)
            return Avertis(c, i, "a path built by a macro is not followed");
        std::vector<fs::path> bases;
        std::optional<fs::path> dossierNouveau;
        if (i.genre == GenreInclusion::Import || i.genre == GenreInclusion::SousImport) {
            const fs::path dossier(i.dossier);
            const fs::path depuis =
                i.genre == GenreInclusion::Import ? dossierRacine_ : c.dossier.value_or(dossierRacine_);
            dossierNouveau = (dossier.is_absolute() ? dossier : depuis / dossier).lexically_normal();
            bases = {*dossierNouveau};
        } else {
            bases = Bases(c);
        }
        std::vector<fs::path> essais;
        for (const fs::path& b : bases)
            for (fs::path& e : Essais(b, i.fichier, i.genre)) essais.push_back(std::move(e));
        const auto trouve = std::find_if(essais.begin(), essais.end(), EstFichier);
        if (trouve == essais.end()) {
            const std::string premier = essais.front().lexically_normal().string();
            return Avertis(c, i, std::string("file not found (").append(premier).append("), not checked"));
        }
        const fs::path chemin = trouve->lexically_normal();
        std::string cle = CleDeChemin(chemin);
        if (ouverts_.count(cle))
            return Avertis(c, i, std::string("a cycle: ").append(chemin.string()).append(" is already being read, "
                                                                                       "not followed again"));
        if (vus_.count(cle)) return;  // read once
        if (!o_.horsDossier && !Dans(cle, cleDossierRacine_))
            return Avertis(c, i, chemin.string() + " is outside the root's folder, not followed (--follow-outside)");
        if (i.genre == GenreInclusion::Subfile) dossierNouveau = chemin.parent_path();
        if (!dossierNouveau) dossierNouveau = c.dossier;
        FichierInclus f;
        f.nom = chemin.string();
        f.parent = c.indice;
        std::string erreur;
        if (!LisDocument(f.nom, f.document, erreur, o_.codage)) return Avertis(c, i, erreur);
        Entre(std::move(f), std::move(dossierNouveau), std::move(cle));
    }

    const OptionsInclusions& o_;
    const Projet* projet_;
    DocumentEntier& d_;
    fs::path dossierRacine_;
    std::string cleDossierRacine_;
    std::optional<std::vector<std::string>> seulement_;
    std::vector<Cadre> pile_;
    std::set<std::string> vus_, ouverts_;
};

// The folder that bounds the search for a root: the nearest one at or
// above dossier that holds a project file or .git.
std::optional<fs::path> DossierDuProjet(fs::path dossier) {
    for (;;) {
        std::error_code ec;
        if (fs::exists(dossier / NOM_FICHIER_PROJET, ec) || fs::exists(dossier / ".git", ec)) return dossier;
        fs::path parent = dossier.parent_path();
        if (parent == dossier || parent.empty()) return std::nullopt;
        dossier = std::move(parent);
    }
}

// The .tex files of dossier that declare a class other than subfiles (a
// subfile's root is its main file), sorted.
std::vector<fs::path> RacinesPossibles(const fs::path& dossier) {
    std::vector<fs::path> possibles;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dossier, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".tex") continue;
        std::string octets, erreur;
        if (!LisOctets(e.path().string(), octets, erreur) || octets.find("\\documentclass") == std::string::npos)
            continue;
        const Paquets classe = LisPreambule(octets).classe;
        if (!classe.noms.empty() && !classe.Charge("subfiles")) possibles.push_back(e.path());
    }
    std::sort(possibles.begin(), possibles.end());
    return possibles;
}

}  // namespace

InclusionsFichier TrouveInclusions(std::u16string_view source, const std::string& nom,
                                   const OptionsVocabulaire& options, const Projet* projet) {
    InclusionsFichier trouvees;
    std::vector<Candidat> candidats = Candidats(source);
    if (candidats.empty()) return trouvees;
    AnalyseurLatex::Texte sonde{std::u16string(source)};
    Vocabulaire v;
    std::vector<CommentairesMagiques::Region> definitions;
    std::optional<CodeProtege> code;  // as FiltreAvecVocabulaire protects it
    if (!options.aucun) {
        const VocabulaireDocument duDocument(source, nom, projet);
        v = duDocument.EnVigueur();
        definitions = duDocument.DefinitionsLues();
        // The names of `\input name` stay to be seen.
        CodeDuTexte protege = duDocument.Code();
        protege.fichiers.clear();
        code.emplace(std::move(protege));
        code->Cache(sonde);
    }
    AjouteLignesSonde(v);
    if (!FiltreDocument(sonde, &v, 1)) return trouvees;
    if (code) code->Rends(sonde);
    MasqueRegions(sonde, definitions, false);
    MasqueRegionsIgnorees(sonde, LisCommentairesMagiques(source, nom).ignorees);
    const std::u16string_view filtre = sonde.Vue();
    // Prose: visible, and not marked as code (the text of \verb is shown so).
    const auto prose = [&](size_t k) {
        return filtre[k] != AnalyseurLatex::CAR_MASQUE && (sonde.DonneAttribut(k) & STYLE_HORS_PROSE) == 0;
    };
    for (Candidat& c : candidats) {
        size_t k = c.debut;
        while (k < c.fin && !prose(k)) ++k;
        if (k == c.fin) continue;
        if (c.seulement)
            trouvees.seulement = Elements(c.inclusion.fichier);
        else
            trouvees.inclusions.push_back(std::move(c.inclusion));
    }
    return trouvees;
}

std::optional<size_t> DocumentEntier::Indice(const std::string& chemin) const {
    const std::string cle = CleDeChemin(chemin);
    for (size_t i = 0; i < fichiers.size(); ++i)
        if (CleDeChemin(fichiers[i].nom) == cle) return i;
    return std::nullopt;
}

bool DocumentEntier::Descend(size_t indice, size_t ancetre) const {
    for (size_t i = indice; i != SIZE_MAX; i = fichiers[i].parent)
        if (i == ancetre) return true;
    return false;
}

bool LisDocumentEntier(const std::string& racine, const OptionsInclusions& o, const Projet* projet,
                       DocumentEntier& document, std::string& erreur) {
    document = {};
    return Parcours(o, projet, document).Lis(racine, erreur);
}

std::optional<std::string> RacineMagique(std::u16string_view source, const std::string& fichier) {
    for (size_t debut = 0; debut < source.size();) {
        const size_t fin = std::min(source.find(u'\n', debut), source.size());
        std::u16string_view ligne = source.substr(debut, fin - debut);
        debut = fin + 1;
        // The word mot next, after blanks, its ASCII letters in either case.
        const auto lis = [&ligne](std::u16string_view mot) {
            while (!ligne.empty() && EstBlanc(ligne.front())) ligne.remove_prefix(1);
            if (ligne.size() < mot.size()) return false;
            for (size_t k = 0; k < mot.size(); ++k)
                if ((EstLettre(mot[k]) ? ligne[k] | 0x20 : ligne[k]) != mot[k]) return false;
            ligne.remove_prefix(mot.size());
            return true;
        };
        if (!lis(u"%")) continue;
        while (!ligne.empty() && ligne.front() == u'%') ligne.remove_prefix(1);
        if (!lis(u"!") || !lis(u"tex") || !lis(u"root") || !lis(u"=")) continue;
        const std::string chemin = Rogne(ligne);
        if (chemin.empty()) continue;
        const fs::path p(chemin);
        return (p.is_absolute() ? p : fs::path(fichier).parent_path() / p).lexically_normal().string();
    }
    return std::nullopt;
}

bool TrouveRacine(const std::string& fichier, std::u16string_view source, const OptionsInclusions& o,
                  const Projet* projet, DocumentEntier& document, size_t& indice,
                  std::vector<std::string>& avertissements, MemoireRacines& memoire) {
    const std::string cle = CleDeChemin(fichier);
    const auto essaie = [&](const std::string& racine, bool nomme) {
        std::string erreur;
        if (!LisDocumentEntier(racine, o, projet, document, erreur)) {
            if (nomme) avertissements.push_back(fichier + ": its root cannot be read: " + erreur);
            return false;
        }
        const std::optional<size_t> i = document.Indice(fichier);
        if (!i && nomme) avertissements.push_back(fichier + ": its root " + racine + " does not reach it");
        indice = i.value_or(SIZE_MAX);
        return i.has_value() || nomme;
    };
    if (const std::optional<std::string> magique = RacineMagique(source, fichier))
        return CleDeChemin(*magique) != cle && essaie(*magique, true);
    const Preambule preambule = LisPreambule(kvo::EncodeUtf8(source));
    if (preambule.classe.Charge("subfiles") && !preambule.classe.options.empty()) {
        std::string principal = preambule.classe.options.front();
        if (!TermineParTex(principal) && !EstFichier(fs::path(fichier).parent_path() / principal)) principal += ".tex";
        return essaie((fs::path(fichier).parent_path() / principal).lexically_normal().string(), true);
    }
    if (!preambule.classe.noms.empty()) return false;
    std::error_code ec;
    const fs::path dossier = fs::absolute(fichier, ec).parent_path();
    if (ec) return false;
    // The search stops at the project's folder; with none, at the current
    // folder when the file is below it, else at the file's own folder.
    std::optional<fs::path> projetDossier = DossierDuProjet(dossier);
    const fs::path courant = fs::current_path(ec);
    if (!projetDossier && !ec && Dans(dossier.string(), courant.string())) projetDossier = courant;
    const fs::path relatif = fs::path(fichier).parent_path();
    fs::path d = dossier, montre = relatif;  // montre: d as the file's path names it
    for (;;) {
        auto [possibles, nouveau] = memoire.possibles.try_emplace(d);
        if (nouveau) possibles->second = RacinesPossibles(d);
        for (const fs::path& racine : possibles->second) {
            const std::string cleRacine = CleDeChemin(racine);
            if (cleRacine == cle) continue;
            const auto atteints = memoire.atteints.find(cleRacine);
            if (atteints != memoire.atteints.end() && !atteints->second.count(cle)) continue;  // walked before
            const bool atteint = essaie((montre / racine.filename()).lexically_normal().string(), false);
            std::set<std::string>& cles = memoire.atteints[cleRacine];
            for (const FichierInclus& f : document.fichiers) cles.insert(CleDeChemin(f.nom));
            if (atteint) return true;
        }
        if (!projetDossier || d == *projetDossier || d.parent_path() == d) return false;
        d = d.parent_path();
        montre = montre.empty() || montre == "." ? fs::path("..") : (montre / "..").lexically_normal();
    }
}

}  // namespace outils
