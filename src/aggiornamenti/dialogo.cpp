/*
 * Turns an update status into the plain data the dialog shows, with no state kept between calls.
 * contenuto_dialogo picks the branch for the status held in the variant, leaving an available
 * release to disponibile and the bar of a running download to progresso_scaricamento. Fields left
 * unset are lines the dialog does not have.
 */
#include "aggiornamenti/dialogo.hpp"

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "aggiornamenti/installazione.hpp"
#include "model/testo.hpp"
#include "model/versione.hpp"

namespace carvesta {

namespace {

ContenutoDialogo disponibile(const InfoRelease& r) {
    ContenutoDialogo c;
    c.titolo = "🆕 Versione " + r.versione + " disponibile";
    c.versione_installata = "Versione installata: " + std::string(VERSIONE);
    if (!vuoto(r.note_release)) c.note = r.note_release;
    if (!r.url_pagina.empty()) c.url_pagina = r.url_pagina;
    // Independent of the choice of buttons below, so this warning and TESTO_NON_VERIFICABILE can
    // appear together.
    if (!r.url_sha256) c.avvertenza = TESTO_SENZA_SHA256;
    // Unchecked code is not installed: the user may still fetch it by hand.
    if (installabile(r)) {
        c.pulsanti = PulsantiDialogo::AggiornaOraPiuTardi;
    } else {
        c.testo = TESTO_NON_VERIFICABILE;
        c.pulsanti = PulsantiDialogo::PiuTardi;
    }
    return c;
}

}  // namespace

ProgressoDialogo progresso_scaricamento(std::uint64_t ricevuti, std::uint64_t dimensione) {
    ProgressoDialogo p;
    // 1,500,000 of 6,000,000 bytes give 0.25 and "1.5 / 6.0 MB". More bytes than announced stop at
    // 1.
    if (dimensione > 0)
        p.frazione = std::min(1.0f, static_cast<float>(ricevuti) / static_cast<float>(dimensione));
    // Even two 64-bit maxima need under 40 characters.
    char testo[64];
    std::snprintf(testo, sizeof testo, "%.1f / %.1f MB", static_cast<double>(ricevuti) / 1e6,
                  static_cast<double>(dimensione) / 1e6);
    p.testo = testo;
    p.animato = p.frazione < 1.0f;
    return p;
}

ContenutoDialogo contenuto_dialogo(const StatoAggiornamento& stato) {
    namespace sa = stato_aggiornamento;
    return std::visit(
        [](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            ContenutoDialogo c;
            // The test has to be if constexpr: the lambda is compiled for each status type, and
            // not all of them need have members such as info.
            if constexpr (std::is_same_v<T, sa::Disponibile>) {
                c = disponibile(s.info);
            } else if constexpr (std::is_same_v<T, sa::Scaricamento>) {
                c.titolo = "Scarico la versione " + s.info.versione + "…";
                // Without a counter the bar starts at 0.
                const std::uint64_t ricevuti = s.ricevuti ? s.ricevuti->load(std::memory_order_acquire) : 0;
                c.progresso = progresso_scaricamento(ricevuti, s.info.dimensione);
            } else if constexpr (std::is_same_v<T, sa::Installato>) {
                c.titolo = "✔ Aggiornamento installato";
                c.testo = "Riavvia l'app per usare la nuova versione.";
                c.pulsanti = PulsantiDialogo::RiavviaOraPiuTardi;
            } else if constexpr (std::is_same_v<T, sa::Errore>) {
                c.titolo = "Aggiornamento non riuscito";
                c.testo = s.testo;
                c.pulsanti = PulsantiDialogo::Ok;
            } else {
                // Any other status has nothing to show.
                c.chiudi = true;
            }
            return c;
        },
        stato);
}

}  // namespace carvesta
