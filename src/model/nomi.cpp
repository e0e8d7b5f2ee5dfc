// A job's display name and the orderings of job lists.

#include "model/nomi.hpp"

#include <algorithm>

#include "model/testo.hpp"

namespace carvesta {

std::string nome_visualizzato(const Lavoro& lavoro) {
    const std::string_view numero = taglia(lavoro.numero);
    // A number that is blank once trimmed adds no prefix, so the name stands alone without a
    // dangling dash.
    if (numero.empty()) return lavoro.nome;
    // The number " 12 " and the name "Tetto" give "12 – Tetto"; only the number is trimmed.
    std::string nome(numero);
    nome += " \u2013 ";
    nome += lavoro.nome;
    return nome;
}

std::string chiave_ordinamento(const Lavoro& lavoro) { return minuscolo(nome_visualizzato(lavoro)); }

// Builds both keys anew on each call, so a sort pays for two fresh strings per comparison.
bool confronta_lavori(const Lavoro& a, const Lavoro& b) {
    // std::string compares its chars as unsigned bytes (char_traits<char>).
    return chiave_ordinamento(a) < chiave_ordinamento(b);
}

void ordina_lavori(std::vector<const Lavoro*>& lavori) {
    if (lavori.size() < 2) return;
    std::stable_sort(lavori.begin(), lavori.end(),
                     [](const Lavoro* a, const Lavoro* b) { return confronta_lavori(*a, *b); });
}

void ordina_selezionato_ultimo(std::vector<const Lavoro*>& lavori,
                               std::optional<std::uint64_t> selezionato) {
    if (!selezionato) return;
    // True marks the jobs that stay in front.
    std::stable_partition(lavori.begin(), lavori.end(),
                          [&](const Lavoro* l) { return l->id != *selezionato; });
}

}  // namespace carvesta
