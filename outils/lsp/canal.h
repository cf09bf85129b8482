// JSON-RPC messages framed by `Content-Length` headers, read from one file
// descriptor and written to another.
#pragma once

#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace lsp {

using nlohmann::json;

// JSON-RPC error codes.
enum CodeErreur : int {
    ErreurAnalyse = -32700,
    RequeteInvalide = -32600,
    MethodeInconnue = -32601,
    ParametresInvalides = -32602,
    ErreurInterne = -32603,
    PasInitialise = -32002,
    RequeteAnnulee = -32800,
};

// Reads the messages of one stream, in order, from one thread.
class Lecteur {
public:
    explicit Lecteur(int fd) : fd_(fd) {}

    enum class Resultat { Message, Fin, EnTeteInvalide };
    // The next message's body in corps. EnTeteInvalide: a header block
    // without a usable Content-Length, skipped up to its blank line; Fin:
    // the stream ended (or broke in the middle of a message).
    Resultat Lis(std::string& corps);

private:
    bool Remplis();
    bool LisLigne(std::string& ligne);

    int fd_;
    std::string tampon_;
    size_t debut_ = 0;
};

// Writes whole messages from any thread.
class Ecrivain {
public:
    explicit Ecrivain(int fd) : fd_(fd) {}
    // False once the stream is broken.
    bool Envoie(const json& message);
    // A message already written as JSON text.
    bool EnvoieTexte(const std::string& corps);

private:
    int fd_;
    std::mutex mutex_;
};

}  // namespace lsp
