// The documents of a run: each read whole once, its files handed out once.
#include "documents.h"

#include <cstdio>
#include <set>
#include <thread>

#include "host/utf.h"
#include "langue.h"
#include "outils/fils.h"
#include "outils/inclusions.h"
#include "outils/lot.h"
#include "outils/projet.h"
#include "outils/vocabulaire/definitions.h"
#include "outils/vocabulaire/fourni.h"

namespace verification {
namespace {

using outils::CleDeChemin;

// A document read whole, with what it gives each of its files.
struct DocumentLu {
    outils::DocumentEntier entier;
    // In the order of entier.fichiers, so one index serves both.
    std::vector<std::string> cles;  // of each file
    Apport apport;
};

// Appends the files to check to lus_, one FILE at a time through Ajoute. They leave by Rapporte,
// from a document read whole, or by Seul, read alone. Both put the file's key in pris_ before
// Remets, so a file named twice, or named and also included, is handed out once.
class Rassemblement {
public:
    Rassemblement(const OptionsVerification& o, outils::Projets& projets, std::vector<FichierDeDocument>& lus)
        : o_(o), inclusions_{o.entrees.codage, o.entrees.vocabulaire, o.entrees.horsDossier}, projets_(projets),
          lus_(lus) {}

    bool Ajoute(const std::string& fichier, std::string& erreur) {
        if (o_.sansRacine || fichier == "-") return Seul(fichier, nullptr, erreur);  // standard input: alone
        // The root given is read at the first FILE that needs it; documents_ is not empty after
        // that, so later FILEs reuse it.
        if (!o_.racine.empty() && documents_.empty()) {
            outils::DocumentEntier entier;
            if (!outils::LisDocumentEntier(o_.racine, inclusions_, projets_.Pour(fichier), entier, erreur))
                return false;
            Garde(std::move(entier));
        }
        // A document read for an earlier FILE is searched before another root is looked for, which
        // saves reading it again.
        if (pris_.count(CleDeChemin(fichier)) || DansUnDocumentLu(fichier)) return true;
        if (o_.racine.empty()) return AvecSaRacine(fichier, erreur);
        std::fprintf(stderr, "filtre-latex: warning: %s is not reached from %s: checked alone, with its root's "
                     "language and definitions\n", fichier.c_str(), o_.racine.c_str());
        // With a root given, Garde is called for that root alone, so front() is its document.
        return Seul(fichier, documents_.front().get(), erreur);
    }

private:
    // Hands fichier out from the document already read that holds it, if any.
    bool DansUnDocumentLu(const std::string& fichier) {
        const std::string cle = CleDeChemin(fichier);
        for (const auto& d : documents_)
            for (size_t i = 0; i < d->cles.size(); ++i)
                if (d->cles[i] == cle) {
                    Rapporte(*d, i, fichier);
                    return true;
                }
        return false;
    }

    // fichier with the root outils::TrouveRacine finds, else as its own root.
    bool AvecSaRacine(const std::string& fichier, std::string& erreur) {
        outils::Document document;
        if (!outils::LisDocument(fichier, document, erreur, o_.entrees.codage)) return false;
        outils::DocumentEntier entier;
        size_t indice = 0;
        std::vector<std::string> avertissements;
        const bool trouvee = outils::TrouveRacine(fichier, document.texte.Vue(), inclusions_, projets_.Pour(fichier),
                                                  entier, indice, avertissements, memoire_);
        for (const std::string& a : avertissements) std::fprintf(stderr, "filtre-latex: warning: %s\n", a.c_str());
        // SIZE_MAX: a root was found but gives no index for fichier, which is then read alone with
        // that root's definitions and language. The document is kept all the same for the FILEs
        // that follow.
        if (trouvee && indice == SIZE_MAX) return Seul(fichier, &Garde(std::move(entier)), erreur);
        // No root found: fichier is read as the root of its own document, hence index 0 below.
        if (!trouvee && !outils::LisDocumentEntier(fichier, inclusions_, projets_.Pour(fichier), entier, erreur))
            return false;
        Rapporte(Garde(std::move(entier)), trouvee ? indice : 0, fichier);
        return true;
    }

    // The keys and the Apport must be drawn from entier before it is moved, and before Rapporte
    // moves the texts out of it. The document is held by pointer, so the reference returned stays
    // good when documents_ grows.
    DocumentLu& Garde(outils::DocumentEntier entier) {
        auto d = std::make_unique<DocumentLu>();
        for (const std::string& a : entier.avertissements)
            std::fprintf(stderr, "filtre-latex: warning: %s\n", a.c_str());
        for (const outils::FichierInclus& f : entier.fichiers) d->cles.push_back(CleDeChemin(f.nom));
        d->apport = ApportDuDocument(entier, o_.entrees.vocabulaire);
        d->entier = std::move(entier);
        documents_.push_back(std::move(d));
        return *documents_.back();
    }

    // The file at depuis, named nom as the command line names it, and the
    // files it reaches, those not handed out yet.
    void Rapporte(DocumentLu& d, size_t depuis, const std::string& nom) {
        for (size_t k = depuis; k < d.cles.size(); ++k) {
            // Descend is tested before the insert: a file outside the part at depuis must not be
            // marked as taken, or a later FILE could not get it. If root r reaches a, and a
            // reaches b, FILE a hands out a and b; FILE r after it adds r alone.
            if (!d.entier.Descend(k, depuis) || !pris_.insert(d.cles[k]).second) continue;
            outils::FichierInclus& f = d.entier.fichiers[k];
            // The text is moved out: d.entier keeps its entry for f, but that entry's document
            // must not be read again.
            Remets(k == depuis ? nom : f.nom, std::move(f.document), &d);
        }
    }

    // fichier read alone, with d's definitions and language when given.
    bool Seul(const std::string& fichier, const DocumentLu* d, std::string& erreur) {
        if (!pris_.insert(CleDeChemin(fichier)).second) return true;
        outils::Document document;
        if (!outils::LisDocument(fichier, document, erreur, o_.entrees.codage)) return false;
        Remets(fichier, std::move(document), d);
        return true;
    }

    // Hands a file out to check.
    void Remets(const std::string& nom, outils::Document document, const DocumentLu* d) {
        FichierDeDocument f{nom, std::move(document), d ? d->apport.definitions : nullptr,
                            d ? d->apport.langue : std::string(), d ? d->apport.sigles : nullptr};
        // The file's own text is searched only when its root gives no language. It is read from f,
        // since document has been moved into it.
        if (f.langue.empty()) f.langue = DetecteLangue(kvo::EncodeUtf8(f.document.texte.Vue()));
        lus_.push_back(std::move(f));
    }

    const OptionsVerification& o_;
    const outils::OptionsInclusions inclusions_;
    outils::Projets& projets_;
    std::vector<FichierDeDocument>& lus_;
    std::vector<std::unique_ptr<DocumentLu>> documents_;
    std::set<std::string> pris_;
    outils::MemoireRacines memoire_;
};

}  // namespace

Apport ApportDuDocument(const outils::DocumentEntier& entier, const outils::OptionsVocabulaire& vocabulaire) {
    Apport a;
    // A document of one file leaves definitions and sigles null, as does a run without vocabulary;
    // the language is still looked for.
    if (entier.fichiers.size() > 1 && !vocabulaire.aucun) {
        auto v = std::make_shared<Vocabulaire>();
        auto sigles = std::make_shared<outils::Sigles>();
        for (const outils::FichierInclus& f : entier.fichiers) {
            outils::AjouteLesDefinitions(f.document.texte.Vue(), outils::VocabulaireFourni(), *v);
            *sigles = outils::AvecLesHerites(outils::LisLesSigles(f.document.texte.Vue()), sigles.get());
        }
        a.definitions = std::move(v);
        if (!sigles->courtes.empty() || !sigles->longues.empty()) a.sigles = std::move(sigles);
    }
    // The root is the first file, so fichiers must not be empty.
    a.langue = DetecteLangue(kvo::EncodeUtf8(entier.fichiers.front().document.texte.Vue()));
    return a;
}

bool RassembleFichiers(const std::vector<std::string>& fichiers, const OptionsVerification& o,
                       outils::Projets& projets, std::vector<FichierDeDocument>& lus, std::string& erreur) {
    Rassemblement rassemblement(o, projets, lus);
    for (const std::string& f : fichiers) {
        try {
            if (!rassemblement.Ajoute(f, erreur)) return false;
        } catch (const std::exception&) {  // memory, most often
            erreur = outils::MessageException(std::current_exception(), f);
            return false;
        }
    }
    // Taken from lus rather than fichiers, since included files were added to it.
    std::vector<std::string> noms;
    for (const FichierDeDocument& f : lus) noms.push_back(f.nom);
    return projets.Charge(noms, erreur);
}

bool PrepareSources(std::vector<FichierDeDocument>& lus, const outils::Projets& projets, unsigned fils,
                    std::vector<Source>& sources, std::string& erreur) {
    // One slot per file: threads write without a lock, and the error given is that of the first
    // failed file in the order of lus, whichever thread ended first. sources must already hold an
    // entry for each file.
    std::vector<std::string> erreurs(lus.size());
    if (fils == 0) fils = std::max(1u, std::thread::hardware_concurrency());
    outils::Repartis(lus.size(), fils, [&](unsigned, size_t i) {
        FichierDeDocument& f = lus[i];
        try {
            // On failure erreurs[i] says why.
            PrepareSource(f.nom, f.document, sources[i].reglages->o, projets.Pour(f.nom), sources[i], erreurs[i],
                          f.definitions.get(), f.sigles.get());
        } catch (const std::exception&) {  // memory, most often
            erreurs[i] = outils::MessageException(std::current_exception(), f.nom);
        }
    });
    for (const std::string& e : erreurs)
        if (!e.empty()) return erreur = e, false;
    return true;
}

}  // namespace verification
