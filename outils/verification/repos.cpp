// A checker stopped when unused: its own thread sleeps until the deadline
// of the last use and destroys it then; every call holds the lock, so that
// a checker at work is never destroyed.
#include "repos.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace verification {
namespace {

using Horloge = std::chrono::steady_clock;

class VerificateurAuRepos : public Verificateur {
public:
    VerificateurAuRepos(CreationVerificateur cree, std::chrono::milliseconds repos)
        : cree_(std::move(cree)), repos_(repos), interne_(cree_()), nom_(interne_->Nom()), dernier_(Horloge::now()) {
        veille_ = std::thread([this] { Veille(); });
    }

    ~VerificateurAuRepos() override {
        {
            std::lock_guard<std::mutex> garde(verrou_);
            fin_ = true;
        }
        signal_.notify_one();
        veille_.join();
    }

    // The checker's name is a literal: it outlives the checker.
    const char* Nom() const override { return nom_; }

    std::vector<Constatation> Verifie(const std::vector<Paragraphe>& paragraphes) override {
        std::lock_guard<std::mutex> garde(verrou_);
        incidents_ = {};
        if (paragraphes.empty()) return {};
        std::vector<Constatation> c = Reveille().Verifie(paragraphes);
        incidents_ = interne_->DonneIncidents();
        Utilise();
        return c;
    }

    void Suggere(std::vector<Constatation*>& constatations) override {
        if (constatations.empty()) return;
        std::lock_guard<std::mutex> garde(verrou_);
        Reveille().Suggere(constatations);
        incidents_ = interne_->DonneIncidents();
        Utilise();
    }

private:
    // Under the lock.
    Verificateur& Reveille() {
        if (!interne_) interne_ = cree_();
        return *interne_;
    }

    // Under the lock: the deadline moves, the thread waits for the new one.
    void Utilise() {
        dernier_ = Horloge::now();
        signal_.notify_one();
    }

    void Veille() {
        std::unique_lock<std::mutex> verrou(verrou_);
        while (!fin_) {
            if (!interne_) signal_.wait(verrou);
            else if (Horloge::now() >= dernier_ + repos_) interne_.reset();
            else signal_.wait_until(verrou, dernier_ + repos_);
        }
    }

    CreationVerificateur cree_;
    const std::chrono::milliseconds repos_;
    std::mutex verrou_;
    std::condition_variable signal_;
    std::unique_ptr<Verificateur> interne_;  // null while at rest
    const char* nom_;
    Horloge::time_point dernier_;
    bool fin_ = false;
    std::thread veille_;
};

}  // namespace

std::unique_ptr<Verificateur> MetsAuRepos(CreationVerificateur cree, std::chrono::milliseconds repos) {
    return std::make_unique<VerificateurAuRepos>(std::move(cree), repos);
}

}  // namespace verification
