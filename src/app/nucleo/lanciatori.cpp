#include "app/nucleo/lanciatori.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "model/testo.hpp"

namespace carvesta {

void avvia_ricerca(App& app, std::string testo, bool dal_form) {
    if (vuoto(testo) || !app.servizi.cerca_indirizzo) return;
    auto [tx, rx] = CanaleRicerca::crea();
    // The worker gets the text as typed: splitting and trimming are its own.
    avvia_compito(app.servizi, "ricerca", [cerca = app.servizi.cerca_indirizzo, testo = std::move(testo),
                                          tx = std::move(tx), gui = app.servizi.gui]() mutable {
        cerca(std::move(testo), std::move(tx), std::move(gui));
    });
    // Dropping the older receiver means an older answer is never read. A
    // search from the editor belongs to the editor open now.
    std::optional<std::uint64_t> generazione;
    if (dal_form && app.form) generazione = app.form->generazione;
    app.rx_ricerca = RicercaInCorso{std::move(rx), dal_form, generazione};
}

void avvia_controllo_aggiornamenti(App& app, bool manuale) {
    // An installed update waits for its restart: a new check would forget it.
    if (std::holds_alternative<stato_aggiornamento::InControllo>(app.aggiornamento) ||
        std::holds_alternative<stato_aggiornamento::Scaricamento>(app.aggiornamento) ||
        std::holds_alternative<stato_aggiornamento::Installato>(app.aggiornamento)) {
        return;
    }
    if (!app.servizi.cerca_aggiornamento) return;
    auto [tx, rx] = CanaleAggiornamento::crea();
    avvia_compito(app.servizi, "controllo aggiornamenti",
                  [controlla = app.servizi.cerca_aggiornamento, repo = app.impostazioni.repo_aggiornamenti,
                   tx = std::move(tx), gui = app.servizi.gui]() mutable {
                      controlla(std::move(repo), std::move(tx), std::move(gui));
                  });
    app.aggiornamento = stato_aggiornamento::InControllo{manuale};
    app.rx_aggiornamento = std::move(rx);
}

}  // namespace carvesta
