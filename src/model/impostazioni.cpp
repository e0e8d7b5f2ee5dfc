// Settings record and settings file.

#include "model/impostazioni.hpp"

#include <array>
#include <cerrno>
#include <cmath>

#include "model/cartelle.hpp"
#include "model/json.hpp"
#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "piattaforma/file.hpp"
#include "piattaforma/processo.hpp"
#include "model/versione.hpp"

namespace carvesta {

namespace {

// Turns the settings into JSON text and back, saves them in the per-user folder and moves an
// unreadable settings file aside under a dated name. Reading starts from the defaults and
// overwrites them field by field; writing replaces values the reader would refuse, so that one bad
// number does not cost the whole file. Saving works on a copy, in which the open archive's entry
// first receives the current base folder.
constexpr const char* NOME_TEMPORANEO = "impostazioni.json.tmp";
// Bounds the search for a free name in conserva_file_non_valido, so it ends even when every
// candidate is taken.
constexpr int NOMI_CONSERVATI_MASSIMI = 100;

// Pads with zeros on the left and never cuts: 7 in two digits gives "07", while 123 in two digits
// stays "123".
std::string cifre(int valore, std::size_t quante) {
    std::string testo = std::to_string(valore);
    if (testo.size() < quante) testo.insert(0, quante - testo.size(), '0');
    return testo;
}

// The position is the numeric value of Sfondo, used for reading and writing alike, so the order
// must follow the enumeration. The texts are stored in settings files: changing one makes files
// that hold it unreadable.
constexpr std::array<std::string_view, 4> NOMI_SFONDO = {
    "SwisstopoCarta",
    "SwisstopoGrigia",
    "SwisstopoFoto",
    "OpenStreetMap",
};

Sfondo sfondo_da_nome(json::Lettore& l, std::string_view nome) {
    for (std::size_t i = 0; i < NOMI_SFONDO.size(); ++i)
        if (NOMI_SFONDO[i] == nome) return static_cast<Sfondo>(i);
    // Reports by exception, which is why no return follows.
    l.errore("unknown variant `" + std::string(nome) +
             "`, expected one of `SwisstopoCarta`, `SwisstopoGrigia`, `SwisstopoFoto`, `OpenStreetMap`");
}

// The stored name, or an object whose one key is the name and whose value is null.
Sfondo leggi_sfondo(json::Lettore& l) {
    // Accepts "OpenStreetMap" and {"OpenStreetMap": null} as the same value; the writer below
    // produces only the first form.
    const json::Tipo tipo = l.guarda();
    if (tipo == json::Tipo::Stringa) return sfondo_da_nome(l, l.leggi_vista());
    if (tipo != json::Tipo::Oggetto) l.tipo_errato("variant identifier");
    l.entra_oggetto();
    std::string_view chiave;
    if (!l.chiave(chiave)) l.errore_a(l.posizione() - 1, "invalid length 0, expected variant identifier");
    // The name is resolved before reading on, because the same variable receives the next key
    // further down.
    const Sfondo sfondo = sfondo_da_nome(l, chiave);
    if (l.guarda() != json::Tipo::Null) l.tipo_errato("unit variant");
    l.leggi_null();
    // Asking for another key is also what shows that the object ends here; a second key is an
    // error, since only one background can be chosen.
    if (l.chiave(chiave)) l.errore("trailing key, expected a single variant identifier");
    return sfondo;
}

VoceArchivio leggi_voce(json::Lettore& l) {
    VoceArchivio v;
    json::leggi_record(l, "struct VoceArchivio", {"nome", "percorso", "cartella_base"}, [&](std::size_t campo) {
        switch (campo) {
        case 0: v.nome = l.leggi_stringa(); break;
        case 1: v.percorso = l.leggi_stringa(); break;
        case 2: v.cartella_base = l.leggi_stringa(); break;
        }
    });
    return v;
}

}  // namespace

// Works out the archive's path from the user's folder at each call, so the default follows the
// folder in force. migra_impostazioni relies on the same file name, "lavori.json", in that folder.
Impostazioni impostazioni_predefinite() {
    Impostazioni i;
    i.file_dati = utf8_valido(percorsi::unisci(cartella_impostazioni(), "lavori.json"));
    i.repo_aggiornamenti = REPO_AGGIORNAMENTI_PREDEFINITO;
    return i;
}

Risultato<Impostazioni> impostazioni_da_json(std::string_view testo) {
    try {
        json::Lettore l(testo);
        // Starting from the defaults means a field that the text does not set keeps its default
        // value. On an error the half-filled record is dropped and only the message goes back.
        Impostazioni i = impostazioni_predefinite();
        json::leggi_record(l, "struct Impostazioni",
                           {"archivi", "archivio_base", "file_dati", "sfondo", "mostra_etichette", "ultima_lat",
                            "ultima_lon", "ultimo_zoom", "titolo", "sottotitolo", "controlla_aggiornamenti",
                            "repo_aggiornamenti"},
                           [&](std::size_t campo) {
                               // The case numbers are positions in the list of names above; a new
                               // name goes at the end, or the cases after it must be renumbered.
                               switch (campo) {
                               case 0:
                                   l.entra_array("a sequence");
                                   while (l.elemento()) i.archivi.push_back(leggi_voce(l));
                                   break;
                               case 1: i.archivio_base = l.leggi_stringa(); break;
                               case 2: i.file_dati = l.leggi_stringa(); break;
                               case 3: i.sfondo = leggi_sfondo(l); break;
                               case 4: i.mostra_etichette = l.leggi_booleano(); break;
                               case 5: i.ultima_lat = l.leggi_double(); break;
                               case 6: i.ultima_lon = l.leggi_double(); break;
                               case 7: i.ultimo_zoom = l.leggi_double(); break;
                               case 8: i.titolo = l.leggi_stringa(); break;
                               case 9: i.sottotitolo = l.leggi_stringa(); break;
                               case 10: i.controlla_aggiornamenti = l.leggi_booleano(); break;
                               case 11: i.repo_aggiornamenti = l.leggi_stringa(); break;
                               }
                           });
        l.termina();
        return i;
    } catch (const json::ErroreJson& e) {
        return Errore{e.what()};
    }
}

std::string impostazioni_in_json(const Impostazioni& impostazioni) {
    // A view that is not a number would be written as null, which the reader
    // refuses, and the whole file would fall back to the defaults: the
    // default view is stored instead.
    double lat = impostazioni.ultima_lat;
    double lon = impostazioni.ultima_lon;
    double zoom = impostazioni.ultimo_zoom;
    // The three values are replaced together, since they describe one view: with a valid latitude
    // and an infinite longitude, keeping the latitude would store a place nobody looked at.
    if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(zoom)) {
        lat = LAT_REGIONE;
        lon = LON_REGIONE;
        zoom = ZOOM_REGIONE;
    }

    json::Scrittore s;
    s.apri_oggetto();
    s.chiave("archivi");
    s.apri_array();
    for (const auto& v : impostazioni.archivi) {
        s.apri_oggetto();
        s.chiave("nome");
        s.stringa(v.nome);
        s.chiave("percorso");
        s.stringa(v.percorso);
        s.chiave("cartella_base");
        s.stringa(v.cartella_base);
        s.chiudi_oggetto();
    }
    s.chiudi_array();
    s.chiave("archivio_base");
    s.stringa(impostazioni.archivio_base);
    s.chiave("file_dati");
    s.stringa(impostazioni.file_dati);
    s.chiave("sfondo");
    const auto indice = static_cast<std::size_t>(impostazioni.sfondo);
    // A value outside the table is stored as the first name, because the reader refuses a name it
    // does not know and with it the whole file.
    s.stringa(indice < NOMI_SFONDO.size() ? NOMI_SFONDO[indice] : NOMI_SFONDO[0]);
    s.chiave("mostra_etichette");
    s.booleano(impostazioni.mostra_etichette);
    s.chiave("ultima_lat");
    s.numero(lat);
    s.chiave("ultima_lon");
    s.numero(lon);
    s.chiave("ultimo_zoom");
    s.numero(zoom);
    s.chiave("titolo");
    s.stringa(impostazioni.titolo);
    s.chiave("sottotitolo");
    s.stringa(impostazioni.sottotitolo);
    s.chiave("controlla_aggiornamenti");
    s.booleano(impostazioni.controlla_aggiornamenti);
    s.chiave("repo_aggiornamenti");
    s.stringa(impostazioni.repo_aggiornamenti);
    s.chiudi_oggetto();
    return s.prendi();
}

Esito salva_impostazioni(const Impostazioni& impostazioni) {
    // The caller's settings stay as they are; the updated base folder goes only into the file.
    Impostazioni copia = impostazioni;
    imposta_cartella_base(copia);
    const std::string cartella = cartella_impostazioni();
    const std::string percorso = percorsi::unisci(cartella, FILE_IMPOSTAZIONI);
    if (Esito e = piattaforma::crea_cartelle(cartella); !e) return e;
    const std::string testo = impostazioni_in_json(copia);
    // Beside the file, with a part unique to this write.
    if (auto scritto = piattaforma::scrivi_sostituendo(percorso, NOME_TEMPORANEO, testo); !scritto) {
        const Errore& e = scritto.errore_completo();
        // The system's code travels with the message, as it does when an archive is saved.
        return Esito::fallito("Salvataggio fallito: " + e.messaggio, e.codice);
    }
    return {};
}

// Records the base folder in use on the entry of the open archive. Paths are compared as plain
// text, so another spelling of the same path does not match, and without a match nothing changes.
// Of several equal entries only the first is updated.
void imposta_cartella_base(Impostazioni& impostazioni) {
    for (auto& v : impostazioni.archivi) {
        if (v.percorso == impostazioni.file_dati) {
            v.cartella_base = impostazioni.archivio_base;
            return;
        }
    }
}

Risultato<std::string> conserva_file_non_valido(const std::string& percorso) {
    // The time is read once, so all attempts share one base name and differ only in their suffix.
    const piattaforma::DataOra d = piattaforma::data_ora_locale();
    const std::string base = percorso + ".non-valido-" + cifre(d.anno, 4) + cifre(d.mese, 2) + cifre(d.giorno, 2) +
                             "-" + cifre(d.ora, 2) + cifre(d.minuto, 2) + cifre(d.secondo, 2);
    Errore ultimo;
    for (int n = 1; n <= NOMI_CONSERVATI_MASSIMI; ++n) {
        // The first attempt has no suffix and the later ones run from "-2" to "-100", so files set
        // aside within the same second each keep their own name.
        const std::string nuovo = n == 1 ? base : base + "-" + std::to_string(n);
        // The rename itself refuses an existing name. Checking first and renaming afterwards would
        // leave a gap in which another instance could take the name and have its file replaced.
        Esito e = piattaforma::rinomina_senza_sostituire(percorso, nuovo);
        if (e) return nuovo;
        ultimo = e.errore_completo();
        // Only a name already taken is worth another try; any other failure would meet the next
        // name as well. When the names run out, the last "already exists" error is what the caller
        // gets.
        if (ultimo.codice != EEXIST) break;
    }
    return ultimo;
}

}  // namespace carvesta
