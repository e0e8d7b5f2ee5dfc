#pragma once
// "Does this folder exist here?" for lines that the windows redraw every
// frame (the editor's resolved folder, the settings' base folder; with a
// check of files, the archive files the settings list). Asking
// the file system on the frame would freeze the window whenever a share
// does not answer, so the question goes to a small worker and the frame
// reads the last answer, refreshed at most about once a second.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "app/nucleo/servizi.hpp"
#include "piattaforma/canale.hpp"

namespace carvesta {

class ControlloCartelle {
public:
    // Runs on a worker; may take as long as the share makes it.
    using Verifica = std::function<bool(const std::string& percorso)>;

    static constexpr std::chrono::milliseconds VALIDITA{1000};
    // Checks running at once; more paths wait for a free one.
    static constexpr std::size_t IN_CORSO_MASSIMI = 4;
    // Paths remembered; the oldest answers go first.
    static constexpr std::size_t VOCI_MASSIME = 64;

    // None: the platform's own check.
    explicit ControlloCartelle(Verifica verifica = {});

    // The last answer for the path; none until the first arrives. Starts a
    // check when the answer is missing or older than VALIDITA and none runs
    // for the path. Never waits.
    std::optional<bool> esiste(const Servizi& servizi, const std::string& percorso);

    // Takes in the answers that have arrived; once per frame.
    void ricevi(const Servizi& servizi);

private:
    struct Voce {
        std::optional<bool> risposta;
        Orologio::Istante quando{};  // of the answer, or of the last start
        bool in_corso = false;
    };
    using Canale_ = Canale<std::pair<std::string, bool>>;

    void fai_spazio();

    Verifica verifica_;
    std::unordered_map<std::string, Voce> voci_;
    std::size_t in_corso_ = 0;
    Canale_::Mittente tx_;
    Canale_::Ricevitore rx_;
};

}  // namespace carvesta
