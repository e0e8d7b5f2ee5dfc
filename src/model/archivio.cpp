// Job records and the archive file: reading, writing, normalisation.

#include "model/archivio.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <variant>

#include "model/json.hpp"
#include "model/nomi.hpp"
#include "model/percorsi.hpp"
#include "piattaforma/file.hpp"

namespace carvesta {

namespace {

// Converts the job archive between its JSON text and the records in memory, and guards the file on
// disk. Loading goes from the file's bytes through archivio_da_json to normalizza_archivio, so
// loaded jobs point at an existing category. Saving refuses positions that cannot be read back,
// creates the folder, builds the whole text and hands it to a replacing write. The reading and
// writing halves must agree on key names and on null for an absent value. salva_archivio takes no
// lock itself: the caller holds the one from blocca_archivio around it.
constexpr const char* CATEGORIA = "struct Categoria";
constexpr const char* LAVORO = "struct Lavoro";
constexpr const char* ARCHIVIO = "struct Archivio";
constexpr const char* SEQUENZA = "a sequence";

// Takes exactly three numbers. The count already read goes into the error, so [10, 20] reports
// "invalid length 2", and a fourth element is refused rather than ignored.
Rgb leggi_rgb(json::Lettore& l) {
    Rgb rgb{};
    l.entra_array("an array of length 3");
    for (std::size_t i = 0; i < 3; ++i) {
        if (!l.elemento()) l.errore_a(l.posizione() - 1, "invalid length " + std::to_string(i) + ", expected an array of length 3");
        // The limit of 255 is enforced while reading, so the cast to a byte loses nothing.
        rgb[i] = static_cast<std::uint8_t>(l.leggi_naturale(255, "u8"));
    }
    if (l.elemento()) {
        (void)l.guarda();
        l.errore("trailing element, expected an array of length 3");
    }
    return rgb;
}

// Null means the job has no colour of its own. The type is only looked at first; the null still
// has to be consumed before the record goes on.
std::optional<Rgb> leggi_rgb_facoltativo(json::Lettore& l) {
    if (l.guarda() == json::Tipo::Null) {
        l.leggi_null();
        return std::nullopt;
    }
    return leggi_rgb(l);
}

// Keeps null and "" apart: null gives no value, while "" gives a text that is present and empty.
std::optional<std::string> leggi_testo_facoltativo(json::Lettore& l) {
    if (l.guarda() == json::Tipo::Null) {
        l.leggi_null();
        return std::nullopt;
    }
    return l.leggi_stringa();
}

Categoria leggi_categoria(json::Lettore& l) {
    Categoria c;
    // The number handed to the lambda is the position of the key in this list, so the list and the
    // cases must change together: swapping two names without their cases would put values in the
    // wrong fields.
    json::leggi_record(l, CATEGORIA, {"id", "nome", "colore", "simbolo"}, [&](std::size_t campo) {
        switch (campo) {
        case 0: c.id = l.leggi_naturale(); break;
        case 1: c.nome = l.leggi_stringa(); break;
        case 2: c.colore = leggi_rgb(l); break;
        case 3: c.simbolo = l.leggi_stringa(); break;
        }
    });
    return c;
}

Lavoro leggi_lavoro(json::Lettore& l) {
    Lavoro j;
    json::leggi_record(l, LAVORO,
                       {"id", "numero", "nome", "cliente", "indirizzo", "cartella", "categoria", "colore",
                        "simbolo", "immagine", "note", "lat", "lon", "stato"},
                       [&](std::size_t campo) {
                           switch (campo) {
                           case 0: j.id = l.leggi_naturale(); break;
                           case 1: j.numero = l.leggi_stringa(); break;
                           case 2: j.nome = l.leggi_stringa(); break;
                           case 3: j.cliente = l.leggi_stringa(); break;
                           case 4: j.indirizzo = l.leggi_stringa(); break;
                           case 5: j.cartella = l.leggi_stringa(); break;
                           case 6: j.categoria = l.leggi_naturale(); break;
                           case 7: j.colore = leggi_rgb_facoltativo(l); break;
                           case 8: j.simbolo = leggi_testo_facoltativo(l); break;
                           case 9: j.immagine = l.leggi_stringa(); break;
                           case 10: j.note = l.leggi_stringa(); break;
                           case 11: j.lat = l.leggi_double(); break;
                           case 12: j.lon = l.leggi_double(); break;
                           // Held only until normalizza_archivio turns it into a category;
                           // scrivi_archivio has no key for it, so an archive written before
                           // normalisation loses it.
                           case 13: j.stato = leggi_testo_facoltativo(l); break;
                           }
                       });
    return j;
}

// Appends in file order, which matters for categories: the first one is the fallback for jobs
// whose category is unknown.
template <class T, class Leggi>
void leggi_lista(json::Lettore& l, std::vector<T>& lista, Leggi leggi) {
    l.entra_array(SEQUENZA);
    while (l.elemento()) lista.push_back(leggi(l));
}

void scrivi_rgb(json::Scrittore& s, const Rgb& rgb) {
    s.apri_array();
    for (auto v : rgb) s.naturale(v);
    s.chiudi_array();
}

// "lavori.json" → "lavori.json.tmp", "archivio.dat" → "archivio.json.tmp",
// "archivio" → "archivio.json.tmp".
std::string nome_temporaneo(const std::string& percorso) {
    const std::string nome = percorsi::nome_file(percorso);
    std::string base = nome.empty() ? std::string("lavori") : nome;
    // A dot in first place is part of the name, not the start of an extension: ".archivio" becomes
    // ".archivio.json.tmp", where cutting at the dot would leave no name at all.
    const auto punto = base.rfind('.');
    if (punto != std::string::npos && punto > 0) base.resize(punto);
    return base + ".json.tmp";
}

// Creates the folder of the file and the folders above it; the error is the
// system's text alone.
Esito crea_cartella_di(const std::string& percorso) {
    const std::string cartella = percorsi::genitore(percorso);
    // A bare file name has no parent folder, so there is nothing to create and that counts as
    // success.
    if (cartella.empty()) return {};
    return piattaforma::crea_cartelle(cartella);
}

}  // namespace

// The ids 1, 2 and 3 are also what normalizza_archivio assigns to the old textual states, so
// renumbering here means changing that mapping too.
std::vector<Categoria> categorie_predefinite() {
    return {
        Categoria{1, "Preventivo", {207, 46, 46}, ""},
        Categoria{2, "In corso", {5, 5, 5}, ""},
        Categoria{3, "Concluso", {150, 150, 150}, ""},
    };
}

Risultato<Archivio> archivio_da_json(std::string_view testo) {
    // The nested readers report errors by exception, and this is where they become a result. Only
    // ErroreJson is caught; anything else, such as running out of memory, passes on to the caller.
    try {
        json::Lettore l(testo);
        Archivio a;
        json::leggi_record(l, ARCHIVIO, {"categorie", "lavori"}, [&](std::size_t campo) {
            if (campo == 0) leggi_lista(l, a.categorie, leggi_categoria);
            else leggi_lista(l, a.lavori, leggi_lavoro);
        });
        l.termina();
        return a;
    } catch (const json::ErroreJson& e) {
        return Errore{e.what()};
    }
}

namespace {

// Each key written here must be one the readers above know by the same name. Also used to measure
// record sizes, so a new field is counted in the estimate by itself, except for the length of its
// text.
void scrivi_archivio(json::Scrittore& s, const Archivio& archivio) {
    s.apri_oggetto();
    s.chiave("categorie");
    s.apri_array();
    for (const auto& c : archivio.categorie) {
        s.apri_oggetto();
        s.chiave("id");
        s.naturale(c.id);
        s.chiave("nome");
        s.stringa(c.nome);
        s.chiave("colore");
        scrivi_rgb(s, c.colore);
        s.chiave("simbolo");
        s.stringa(c.simbolo);
        s.chiudi_oggetto();
    }
    s.chiudi_array();
    s.chiave("lavori");
    s.apri_array();
    for (const auto& j : archivio.lavori) {
        s.apri_oggetto();
        s.chiave("id");
        s.naturale(j.id);
        s.chiave("numero");
        s.stringa(j.numero);
        s.chiave("nome");
        s.stringa(j.nome);
        s.chiave("cliente");
        s.stringa(j.cliente);
        s.chiave("indirizzo");
        s.stringa(j.indirizzo);
        s.chiave("cartella");
        s.stringa(j.cartella);
        s.chiave("categoria");
        s.naturale(j.categoria);
        s.chiave("colore");
        // An absent colour or symbol is written as null rather than left out, which the optional
        // readers turn back into no value.
        if (j.colore) scrivi_rgb(s, *j.colore);
        else s.null();
        s.chiave("simbolo");
        if (j.simbolo) s.stringa(*j.simbolo);
        else s.null();
        s.chiave("immagine");
        s.stringa(j.immagine);
        s.chiave("note");
        s.stringa(j.note);
        s.chiave("lat");
        s.numero(j.lat);
        s.chiave("lon");
        s.numero(j.lon);
        s.chiudi_oggetto();
    }
    s.chiudi_array();
    s.chiudi_oggetto();
}

// The bytes a record takes in the written file besides its texts, with its
// numbers at their longest, measured once on the writer itself.
std::size_t ingombro_di(const Archivio& uno, const Archivio& due) {
    json::Scrittore s1, s2;
    // Calls scrivi_archivio directly, not archivio_in_json: that one asks for the estimate, which
    // would enter the initialisation of the same static again while it is still running.
    scrivi_archivio(s1, uno);
    scrivi_archivio(s2, due);
    // Whatever surrounds the list is in both texts and cancels out. What remains is one record
    // with its separator from the one before.
    return s2.testo().size() - s1.testo().size();
}

std::size_t ingombro_lavoro() {
    static const std::size_t ingombro = [] {
        Lavoro j;
        j.id = j.categoria = UINT64_MAX;
        // Colour and symbol are set so that they are measured as an array and a pair of quotes;
        // the symbol's own text is added per job in dimensione_prevista.
        j.colore = Rgb{255, 255, 255};
        j.simbolo = "";
        j.lat = j.lon = -1.2345678901234567e-300;
        return ingombro_di(Archivio{{}, {j}}, Archivio{{}, {j, j}});
    }();
    return ingombro;
}

std::size_t ingombro_categoria() {
    static const std::size_t ingombro = [] {
        const Categoria c{UINT64_MAX, "", {255, 255, 255}, ""};
        return ingombro_di(Archivio{{c}, {}}, Archivio{{c, c}, {}});
    }();
    return ingombro;
}

// What the written archive will take, from its records, so the writer's
// buffer is allocated once: growing it would copy the whole text and touch
// its memory twice. Escaped characters take more than one byte; a sixteenth
// of the texts more covers the usual quotes and line breaks.
std::size_t dimensione_prevista(const Archivio& archivio) {
    std::size_t testi = 0;
    for (const auto& c : archivio.categorie) testi += c.nome.size() + c.simbolo.size();
    for (const auto& j : archivio.lavori)
        testi += j.numero.size() + j.nome.size() + j.cliente.size() + j.indirizzo.size() + j.cartella.size() +
                 j.immagine.size() + j.note.size() + (j.simbolo ? j.simbolo->size() : 0);
    // Only an estimate. With 1600 bytes of texts, for example, 1600 + 100 is added to the records'
    // fixed part and the constant 64; a wrong guess costs memory or a copy, not correctness.
    return 64 + archivio.categorie.size() * ingombro_categoria() + archivio.lavori.size() * ingombro_lavoro() +
           testi + testi / 16;
}

}  // namespace

std::string archivio_in_json(const Archivio& archivio) {
    json::Scrittore s;
    s.riserva(dimensione_prevista(archivio));
    scrivi_archivio(s, archivio);
    return s.prendi();
}

Risultato<Archivio> carica_archivio(const std::string& percorso) {
    auto letto = piattaforma::leggi_file(percorso);
    if (!letto) {
        // Only a file that does not exist counts as a new archive. Any other read failure must
        // stay an error: shown as empty, an archive that is merely unreachable could then be saved
        // over.
        if (letto.errore_completo().codice == ENOENT) {
            Archivio vuoto;
            normalizza_archivio(vuoto);
            return vuoto;
        }
        return Errore{"Impossibile leggere " + percorso + ": " + letto.errore()};
    }
    auto archivio = archivio_da_json(letto.valore());
    if (!archivio) return Errore{"File dati non valido: " + archivio.errore()};
    // Done in memory only; the file keeps its old form until the next save.
    normalizza_archivio(archivio.valore());
    return archivio;
}

Risultato<piattaforma::IdentitaFile> salva_archivio(const std::string& percorso, const Archivio& archivio) {
    // A position that is not a number would be written as null, which no
    // reader takes back: the whole archive would become unreadable.
    for (const auto& j : archivio.lavori) {
        if (!std::isfinite(j.lat) || !std::isfinite(j.lon))
            return Errore{"Salvataggio fallito: la posizione del lavoro \"" + nome_visualizzato(j) +
                          "\" non è valida"};
    }
    // This error goes out without the "Salvataggio fallito" prefix that a failed write gets below.
    if (Esito e = crea_cartella_di(percorso); !e) return e.errore_completo();
    const std::string testo = archivio_in_json(archivio);
    // The temporary file stands beside the target, named after it plus a
    // part unique to this write, so two instances saving the same shared
    // archive at once never write into one file.
    auto scritto = piattaforma::scrivi_sostituendo(percorso, nome_temporaneo(percorso), testo);
    if (!scritto) {
        const Errore& e = scritto.errore_completo();
        // The system's code is kept beside the message, so the caller can still tell one failure
        // from another.
        return Errore{"Salvataggio fallito: " + e.messaggio, e.codice};
    }
    return scritto;
}

std::string percorso_blocco(const std::string& archivio) { return archivio + ".lock"; }

Risultato<piattaforma::BloccoFile> blocca_archivio(const std::string& percorso,
                                                   const piattaforma::OpzioniBlocco& opzioni) {
    if (Esito e = crea_cartella_di(percorso); !e) return e.errore_completo();
    auto blocco = piattaforma::prendi_blocco(percorso_blocco(percorso), opzioni);
    // Moved out, so the lock passes to the caller along with the result.
    if (blocco) return std::move(blocco).valore();
    const piattaforma::ErroreBlocco& e = blocco.errore_completo();
    // A lock held by someone else and a lock that could not be taken are different answers: only
    // the first one invites the user to try again.
    if (!e.occupato) return Errore{"Salvataggio fallito: " + e.errore.messaggio, e.errore.codice};
    std::string chi;
    // The holder is named only when both user and host are known; otherwise the message stands
    // without the part in brackets.
    if (e.titolare && !e.titolare->utente.empty() && !e.titolare->host.empty())
        chi = " (" + e.titolare->utente + " su " + e.titolare->host + ")";
    return Errore{"L'archivio è in uso da un altro utente" + chi + ". Riprova tra qualche secondo.", e.errore.codice};
}

void normalizza_archivio(Archivio& archivio) {
    // Must come first: the call to front() below needs at least one category.
    if (archivio.categorie.empty()) archivio.categorie = categorie_predefinite();

    std::vector<std::uint64_t> ids;
    ids.reserve(archivio.categorie.size());
    for (const auto& c : archivio.categorie) ids.push_back(c.id);
    // Sorted for the binary search made for each job. The ids are a copy, so the order of the
    // categories themselves does not change.
    std::sort(ids.begin(), ids.end());
    // The first in the list, not the lowest id: with categories 10 and 4 in that order, the
    // fallback is 10.
    const std::uint64_t prima = archivio.categorie.front().id;

    for (auto& j : archivio.lavori) {
        // The old state wins over the stored category, and an unrecognised state counts as 3.
        // Clearing it afterwards keeps a second normalisation from undoing a category chosen
        // since.
        if (j.stato) {
            if (*j.stato == "Preventivo") j.categoria = 1;
            else if (*j.stato == "InCorso") j.categoria = 2;
            else j.categoria = 3;
            j.stato.reset();
        }
        // Runs after the state is converted, because the archive may lack ids 1 to 3: with
        // categories 10 and 11, "InCorso" first gives 2 and then falls back to 10.
        if (!std::binary_search(ids.begin(), ids.end(), j.categoria)) j.categoria = prima;
    }
}

// Looks at the jobs present now and nothing else: ids 3 and 7 give 8, but once job 7 is removed
// the next is 4, so an id can come back after a deletion.
std::optional<std::uint64_t> prossimo_id(const Archivio& archivio) {
    std::uint64_t massimo = 0;
    for (const auto& j : archivio.lavori) massimo = std::max(massimo, j.id);
    // Adding one here would wrap round to 0.
    if (massimo == UINT64_MAX) return std::nullopt;
    return massimo + 1;
}

}  // namespace carvesta
