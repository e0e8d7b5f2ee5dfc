/*
 * Keeps the last answer for each path and renews it in the background. esiste starts a worker that
 * runs the check and sends the path with its result through the channel; ricevi stores the result.
 * Workers never touch voci_ or in_corso_, so neither needs a lock. ricevi has to run regularly: it
 * alone lowers in_corso_, and with four checks counted no other can start.
 */
#include "app/nucleo/controllo_cartelle.hpp"

#include <algorithm>

#include "piattaforma/file.hpp"

namespace carvesta {

ControlloCartelle::ControlloCartelle(Verifica verifica)
    : verifica_(verifica ? std::move(verifica) : Verifica(&piattaforma::e_cartella)) {
    auto [tx, rx] = Canale_::crea();
    tx_ = std::move(tx);
    rx_ = std::move(rx);
}

std::optional<bool> ControlloCartelle::esiste(const Servizi& servizi, const std::string& percorso) {
    const Orologio::Istante adesso = servizi.orologio->adesso();
    auto trovata = voci_.find(percorso);
    if (trovata == voci_.end()) {
        // Room is made before inserting, so the new entry cannot be the one dropped. At most four
        // entries are being checked, so among 64 there is an idle one to remove.
        fai_spazio();
        trovata = voci_.emplace(percorso, Voce{}).first;
    }
    Voce& voce = trovata->second;
    // An answer stored at 10.0 s is renewed from 11.0 s on; until the new one arrives, the old one
    // is still returned.
    const bool da_rinnovare = !voce.risposta || adesso - voce.quando >= VALIDITA;
    if (da_rinnovare && !voce.in_corso && in_corso_ < IN_CORSO_MASSIMI) {
        voce.in_corso = true;
        voce.quando = adesso;
        ++in_corso_;
        avvia_compito(servizi, "controllo cartella",
                      [verifica = verifica_, percorso, tx = tx_, gui = servizi.gui]() {
                          bool esiste = false;
                          // A check that throws counts as "no". The answer must be sent in any
                          // case, or the entry would stay in_corso and its slot would never be
                          // freed.
                          try {
                              esiste = verifica(percorso);
                          } catch (...) {
                              esiste = false;
                          }
                          tx.invia({percorso, esiste});
                          if (gui) gui->richiedi_ridisegno();
                      });
    }
    return voce.risposta;
}

void ControlloCartelle::ricevi(const Servizi& servizi) {
    const Orologio::Istante adesso = servizi.orologio->adesso();
    while (auto risposta = rx_.prova_ricevere()) {
        // Lowered before the lookup, so that an answer for a forgotten path frees its slot too.
        if (in_corso_ > 0) --in_corso_;
        auto trovata = voci_.find(risposta->first);
        if (trovata == voci_.end()) continue;  // forgotten meanwhile
        trovata->second.risposta = risposta->second;
        // Validity counts from the arrival, not from the start, so an answer that took five
        // seconds still lasts a full one.
        trovata->second.quando = adesso;
        trovata->second.in_corso = false;
    }
}

void ControlloCartelle::fai_spazio() {
    if (voci_.size() < VOCI_MASSIME) return;
    // The oldest entry with no check running; one that runs keeps its place
    // so that its answer is not counted twice.
    auto vecchia = voci_.end();
    for (auto it = voci_.begin(); it != voci_.end(); ++it) {
        if (it->second.in_corso) continue;
        if (vecchia == voci_.end() || it->second.quando < vecchia->second.quando) vecchia = it;
    }
    if (vecchia != voci_.end()) voci_.erase(vecchia);
}

}  // namespace carvesta
