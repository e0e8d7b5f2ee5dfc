// Archive bytes from anywhere: the reader never crashes, and what it accepts
// is written and read back to the same archive, the same bytes each time.
// The value-tree reader gets the same bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/archivio.hpp"
#include "model/json.hpp"

namespace {

void verifica(bool condizione) {
    if (!condizione) std::abort();
}

void archivio(std::string_view testo) {
    auto letto = carvesta::archivio_da_json(testo);
    if (!letto.ok()) return;
    carvesta::Archivio a = std::move(letto).valore();
    for (auto& j : a.lavori) j.stato.reset();  // read, never written

    const std::string scritto = carvesta::archivio_in_json(a);
    auto riletto = carvesta::archivio_da_json(scritto);
    verifica(riletto.ok());
    verifica(riletto.valore() == a);
    verifica(carvesta::archivio_in_json(riletto.valore()) == scritto);

    carvesta::normalizza_archivio(a);
    verifica(!a.categorie.empty());
    for (const auto& j : a.lavori) {
        verifica(!j.stato);
        verifica(std::any_of(a.categorie.begin(), a.categorie.end(),
                             [&](const carvesta::Categoria& c) { return c.id == j.categoria; }));
    }
}

void albero(std::string_view testo) {
    auto letto = carvesta::json::analizza(testo);
    if (!letto.ok()) return;
    const std::string scritto = carvesta::json::scrivi(letto.valore());
    auto riletto = carvesta::json::analizza(scritto);
    verifica(riletto.ok());
    verifica(riletto.valore() == letto.valore());
    verifica(carvesta::json::scrivi(riletto.valore()) == scritto);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), dimensione);
    archivio(testo);
    albero(testo);
    return 0;
}
