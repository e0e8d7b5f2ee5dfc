// Mappa lavori Carvesta: removes what an earlier update left behind, opens
// the window and runs the program until the window closes.

#include <cstdlib>

#include "app/interfaccia/finestra_programma.hpp"
#include "app/interfaccia/runner.hpp"
#include "app/nucleo/avvio.hpp"
#include "piattaforma/sistema.hpp"

int main() {
    using namespace carvesta;

    pulisci_residui_aggiornamento(piattaforma::percorso_eseguibile());

    {
        interfaccia::Runner runner(interfaccia::opzioni_programma());
        if (!runner.apri()) return EXIT_FAILURE;
        auto programma = interfaccia::crea_programma(runner);
        runner.esegui(*programma);
    }

    // Workers still running (an address search, a release check) are not
    // waited for; ending without the static destructors keeps them from
    // meeting libraries that are being torn down under them.
    std::quick_exit(EXIT_SUCCESS);
}
