// Settings bytes from anywhere: the reader never crashes, and what it accepts
// is written and read back to the same settings, the same bytes each time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/impostazioni.hpp"

namespace {

void verifica(bool condizione) {
    if (!condizione) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), dimensione);
    auto letto = carvesta::impostazioni_da_json(testo);
    if (!letto.ok()) return 0;
    const std::string scritto = carvesta::impostazioni_in_json(letto.valore());
    auto riletto = carvesta::impostazioni_da_json(scritto);
    verifica(riletto.ok());
    verifica(riletto.valore() == letto.valore());
    verifica(carvesta::impostazioni_in_json(riletto.valore()) == scritto);

    carvesta::Impostazioni copia = letto.valore();
    carvesta::imposta_cartella_base(copia);
    verifica(copia.archivi.size() == letto.valore().archivi.size());
    return 0;
}
