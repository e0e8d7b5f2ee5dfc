#pragma once
// The program in its window: the window options, the construction of the
// state with fonts and style, and the frame that lays out the three panels
// and the windows around their bodies (pannelli.hpp, finestre_avviso.hpp).
//
// Usage (main.cpp, and the window tests):
//   Runner runner(opzioni_programma());
//   if (!runner.apri()) return EXIT_FAILURE;
//   auto programma = crea_programma(runner);
//   runner.esegui(*programma);   // until the window closes; then the exit hook

#include <cstddef>
#include <memory>

#include "app/interfaccia/runner.hpp"
#include "app/nucleo/app.hpp"
#include "app/nucleo/avvio.hpp"
#include "app/nucleo/fotogramma_logica.hpp"

namespace carvesta::interfaccia {

// Fixed sizes of the panels, in points.
inline constexpr float LARGHEZZA_LATERALE = 290.0f;
inline constexpr float LARGHEZZA_LATERALE_MINIMA = 96.0f;
inline constexpr float ALTEZZA_RICERCA_MINIMA = 20.0f;
inline constexpr float LARGHEZZA_EDITOR = 460.0f;
inline constexpr float LARGHEZZA_IMPOSTAZIONI = 520.0f;

// An RGBA icon from PNG bytes; empty when they cannot be decoded.
Icona decodifica_icona(const unsigned char* dati, std::size_t dimensione);

// Title, sizes and the embedded icon.
OpzioniFinestra opzioni_programma();

class FinestraProgramma final : public AppFinestra, private CorpiFotogramma {
public:
    FinestraProgramma(Runner& runner, std::unique_ptr<App> app);
    ~FinestraProgramma() override;

    void fotogramma(const InputFotogramma& input) override;
    // Stores the map view in the settings and writes them.
    void chiusura() override;
    // A spinner turns: frames go on.
    bool in_movimento() const override;

    App& app() { return *app_; }

private:
    void pannello_ricerca(App& app) override;
    void pannello_laterale(CodaAzioni& coda, App& app) override;
    void pannello_mappa(CodaAzioni& coda, App& app) override;
    void finestra_lavoro(App& app, RichiesteEditor& richieste) override;
    void finestra_impostazioni(App& app, RichiesteImpostazioni& richieste) override;
    void finestra_elimina(const std::string& nome, SceltaEliminazione& scelta) override;
    void finestra_avviso(const Avviso& avviso, RichiesteAvviso& richieste) override;
    void finestra_aggiornamento(const StatoAggiornamento& stato, RichiesteAggiornamento& richieste) override;

    Runner& runner_;
    std::unique_ptr<App> app_;
    float scala_ = 1.0f;
    // Laid out this frame: the top panel's height, in pixels.
    float altezza_ricerca_ = 0.0f;
    // The side panel's width in points, as the user dragged it.
    float larghezza_laterale_ = LARGHEZZA_LATERALE;
};

// Fonts, light theme and style on the runner's ImGui, then the state
// (avvio.hpp) with the services of the real program.
std::unique_ptr<FinestraProgramma> crea_programma(Runner& runner);

}  // namespace carvesta::interfaccia
