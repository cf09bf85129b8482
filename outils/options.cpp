// The options of the command line, parsed with CLI11.
#include "options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <thread>

namespace outils {
namespace {

constexpr const char* DESCRIPTION =
    "Filters LaTeX files as a language checker reads them; every position is kept.\n"
    "With no FILE, or with FILE '-', reads standard input.";

// The formats, encodings and option names told here repeat those given to CLI11 below, and must
// change with them.
constexpr const char* EXEMPLES =
    "Formats:\n"
    "  text  the prose as the checker reads it, masks removed (UTF-8)\n"
    "  json  one line per file: {\"file\", \"length\", \"text\", \"styles\"}; offsets in\n"
    "        UTF-16 code units of the source; --pretty indents it\n"
    "  html  one self-contained page: styles rendered, not-prose text coloured,\n"
    "        source line:column on hover, a switch that shows the masked code\n"
    "\n"
    "Encodings (--encoding auto): valid UTF-8 is read as UTF-8; otherwise the\n"
    "encoding declared with \\usepackage[...]{inputenc} (latin1, isolatin, latin9,\n"
    "ansinew, cp1252); otherwise cp1252, with a warning naming the file and the\n"
    "byte offset of the first sequence that is not UTF-8. Output is always UTF-8.\n"
    "\n"
    "Project file: the nearest .filtre-latex.toml in the file's folder or above\n"
    "(language, checkers, disable, words for check; [command.NAME] and\n"
    "[environment.NAME] rows). Comment lines '% filtre-latex: ignore begin' and\n"
    "'% filtre-latex: ignore end' hide what is between them.\n"
    "\n"
    "Exit status: 0 success; 1 a file failed (the others are still filtered) or\n"
    "the output could not be written; 2 usage error or a faulty project file.\n"
    "\n"
    "'filtre-latex check [OPTIONS] FILE...' runs Grammalecte and Hunspell on the\n"
    "prose; 'filtre-latex check --help' lists its options.\n"
    "\n"
    "Examples:\n"
    "  filtre-latex these.tex                    the prose of these.tex\n"
    "  filtre-latex --format json a.tex b.tex    one JSON line per file\n"
    "  filtre-latex --format json --pretty a.tex indented JSON\n"
    "  filtre-latex --format html -o vue.html these.tex\n"
    "                                            a page to open in a browser\n"
    "  filtre-latex --encoding latin-1 vieux.tex read the file as ISO 8859-1\n"
    "  filtre-latex -r -j 4 --format json chapitres/ > tout.jsonl\n"
    "                                            every .tex file below chapitres/,\n"
    "                                            4 at a time, in sorted order\n"
    "  filtre-latex -q -r corpus/ -o corpus.txt  no progress line\n"
    "  cat a.tex | filtre-latex -                standard input\n"
    "  filtre-latex --print-vocabulary these.tex the rows these.tex is filtered with\n"
    "  filtre-latex --list-inputs these.tex      these.tex and the files it inputs";

}  // namespace

// Binds each option to a field of options by reference. The fields are written when app parses,
// after this function has returned, so options must stay in place and outlive that parse.
void AjouteOptionsEntrees(CLI::App& app, OptionsEntrees& options) {
    app.add_option("FILE", options.fichiers, "LaTeX files to read ('-' for standard input)")->type_name("FILE");
    app.add_option_function<std::string>(
           "--encoding",
           [&options](const std::string& nom) { options.codage = *CodageDeNom(nom); },
           "How bytes are read: auto (default), utf-8, latin-1, latin-9, cp1252")
        ->type_name("ENC")
        ->check(CLI::IsMember({"auto", "utf-8", "latin-1", "latin-9", "cp1252"}, CLI::ignore_case));
    app.add_flag("-r,--recursive", options.recursif,
                 "A FILE that is a folder stands for every .tex file below it (sorted; symbolic links "
                 "that lead out of the folder are not followed)");
    // The callback below captures v by reference. This is sound after the return because v names a
    // member of options, not a local object.
    OptionsVocabulaire& v = options.vocabulaire;
    app.add_option_function<std::string>(
           "--vocabulary", [&v](const std::string& nom) { v.aucun = nom == "none"; },
           "default: the bundled package files, the document's definitions and the project file's rows, before "
           "the built-in tables; none: the built-in tables alone")
        ->type_name("VOC")
        ->check(CLI::IsMember({"default", "none"}));
    app.add_flag("--print-vocabulary", v.imprime, "Print the rows in force for each FILE, in TOML, and stop");
    CLI::Option* config =
        app.add_option("--config", v.projet.config, "Project file for every FILE (default: the nearest .filtre-latex.toml "
                                                    "in the file's folder or above)")
            ->type_name("FILE");
    // Needs the option just added: --config and --no-config given together are a parse error,
    // which AnalyseLigneDeCommande turns into status 2.
    app.add_flag("--no-config", v.projet.sansConfig, "Read no project file")->excludes(config);
    app.add_flag("--follow-outside", options.horsDossier,
                 "Follow the inputs that lead out of the root's folder (--list-inputs, check)");
}

// The app returned holds references into options, which must outlive it. Subcommands are added by
// the caller before the parse.
std::unique_ptr<CLI::App> CreeLigneDeCommande(OptionsFiltre& options) {
    auto app = std::make_unique<CLI::App>(DESCRIPTION, "filtre-latex");
    app->footer(EXEMPLES);
    app->get_formatter()->column_width(26);
    // The name and the version are joined as adjacent literals, so FILTRE_LATEX_VERSION must be
    // defined as a quoted string.
    app->set_version_flag("--version", "filtre-latex " FILTRE_LATEX_VERSION, "Show the version");
    AjouteOptionsEntrees(*app, options.entrees);
    // The range refuses a typed 0, which AnalyseLigneDeCommande takes to mean that no number was
    // given.
    app->add_option("-j,--jobs", options.taches, "Files filtered in parallel (default: the number of cores)")
        ->type_name("N")
        ->check(CLI::Range(1u, 1024u));
    app->add_flag("-q,--quiet", options.silencieux, "No progress line on standard error");
    // Letter case counts here, unlike for --encoding: "JSON" is refused, so the later comparison
    // with "json" needs no folding.
    app->add_option("--format", options.format, "Output format: text (default), json or html")
        ->type_name("FMT")
        ->check(CLI::IsMember({"text", "json", "html"}));
    app->add_flag("--pretty", options.joli, "With --format json: indent the JSON");
    app->add_flag("--list-inputs", options.listeInclusions,
                  "Print each FILE and the files it reaches through \\input, \\include, \\subfile and \\import, "
                  "one a line, in the order LaTeX reads them, and stop");
    app->add_option("-o,--output", options.sortie,
                    "Write to FILE instead of standard output (atomically; never over an input)")
        ->type_name("FILE");
    return app;
}

namespace {

// Whether an option of the filter itself was given.
bool OptionDuFiltre(const CLI::App& app) {
    // These are the options of app itself, without those of its subcommands, and FILE is one of
    // them: in "filtre-latex a.tex check b.tex", a.tex makes this true, while b.tex belongs to
    // check.
    for (const CLI::Option* o : app.get_options())
        if (o->count() > 0) return true;
    return false;
}

}  // namespace

// Returns the status to end the run with, or nothing when it goes on. The fields left to their
// defaults are completed only when the filter itself is to run.
std::optional<int> AnalyseLigneDeCommande(CLI::App& app, int argc, const char* const* argv, OptionsFiltre& options) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests derive from ParseError in CLI11, so they are caught before it;
        // otherwise they would be reported as usage errors. Here exit prints the text asked for
        // and gives 0.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // The subcommand being read, if any, names itself.
        const std::vector<CLI::App*> sous = app.get_subcommands();
        // An error met while reading check is reported as "filtre-latex check: ...", and the hint
        // then leads to the help of check rather than to that of the filter.
        const std::string nom = sous.empty() ? "filtre-latex" : "filtre-latex " + sous.front()->get_name();
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", nom.c_str(), e.what(), nom.c_str());
        // One status for every usage error, in place of the separate codes CLI11 gives to each
        // kind.
        return 2;
    }
    // A subcommand leaves here, before standard input and the number of jobs are filled in: those
    // defaults serve the filter alone.
    if (const std::vector<CLI::App*> sous = app.get_subcommands(); !sous.empty()) {
        // Options placed before the subcommand would be bound to the filter's fields, which the
        // subcommand does not receive from here, so they are refused: "filtre-latex -q check
        // a.tex" ends with 2.
        if (!OptionDuFiltre(app)) return std::nullopt;
        std::fprintf(stderr, "filtre-latex: the options and files of %s come after it\n",
                     sous.front()->get_name().c_str());
        return 2;
    }
    // Tested after the parse because it depends on two options, which may come in either order.
    if (options.joli && options.format != "json") {
        std::fputs("filtre-latex: --pretty goes with --format json\n", stderr);
        return 2;
    }
    // From here on the list has at least one entry, so reading standard input by default takes the
    // same path as an explicit "-".
    if (options.entrees.fichiers.empty()) options.entrees.fichiers.push_back("-");
    // hardware_concurrency may return 0 when the count is unknown; at least one core is then
    // assumed, which also keeps taches above 0.
    options.coeurs = std::max(1u, std::thread::hardware_concurrency());
    // On 8 cores, no -j gives 8 jobs; -j 2 gives 2 and leaves coeurs at 8.
    if (options.taches == 0) options.taches = options.coeurs;
    return std::nullopt;
}

}  // namespace outils
