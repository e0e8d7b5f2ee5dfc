// One archive file saved by several program instances at once: real
// processes, each an App, saving new jobs and edits at random moments; every
// write of the archive under its save lock, which a live holder keeps and a
// stale one loses; the version stored after a save is that save's own.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/nucleo/archivi.hpp"
#include "app/nucleo/azioni.hpp"
#include "app/nucleo/gestori.hpp"
#include "app/nucleo_di_prova.hpp"
#include "model/archivio.hpp"
#include "model/percorsi.hpp"
#include "piattaforma/blocco_file.hpp"
#include "piattaforma/processo.hpp"

// Set, it runs once right after the next successful rename of this process:
// another program's write landing at once on the file just replaced.
std::function<void()> subito_dopo_la_rinomina;

extern "C" int rename(const char* da, const char* a) noexcept {
    using Funzione = int (*)(const char*, const char*);
    static const auto vera = reinterpret_cast<Funzione>(::dlsym(RTLD_NEXT, "rename"));
    const int esito = vera(da, a);
    if (esito == 0 && subito_dopo_la_rinomina) {
        auto altro = std::move(subito_dopo_la_rinomina);
        subito_dopo_la_rinomina = nullptr;
        altro();
    }
    return esito;
}

namespace carvesta {
namespace {

using namespace prova;
using namespace std::chrono_literals;

// One scenario: how many instances, how many new jobs each saves, the
// longest pause before each save, and every how many saves an instance also
// edits the note of one of its own jobs.
struct Scenario {
    const char* nome;
    int processi;
    int salvataggi;
    int pausa_massima_ms;
    int modifica_ogni;
};

// Saves the editor's job, and saves again while another instance holds the
// archive (the user pressing "Salva" once more after the notice). False when
// the save failed for another reason.
bool salva_con_pazienza(App& app, const FormLavoro& form) {
    for (int tentativo = 0; tentativo < 20; ++tentativo) {
        app.form = form;
        app.avviso.reset();
        gestisci_editor(app, RichiesteEditor{.salva = true});
        if (!app.form && !app.avviso) return true;
        if (!app.form) return false;  // closed with a failure: the write failed
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The body of one instance: returns how many saves failed. Writes to
// `atteso` the name, id and last note of each job it saved, and then how
// many edits it saved.
int istanza(const std::string& archivio, const Scenario& s, int numero, const std::string& atteso) {
    App app;
    app.impostazioni = impostazioni_predefinite();
    app.impostazioni.file_dati = archivio;
    if (!ricarica_archivio(app)) return 1000;

    std::mt19937 caso(static_cast<unsigned>(numero) * 7919u + static_cast<unsigned>(::getpid()));
    std::uniform_int_distribution<int> pausa(0, s.pausa_massima_ms);
    std::map<std::string, Lavoro> miei;  // by name, as this instance last saved them
    int falliti = 0;
    int modifiche = 0;
    for (int i = 0; i < s.salvataggi; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pausa(caso)));
        Lavoro nuovo = lavoro(0, "P" + std::to_string(numero) + "-" + std::to_string(i));
        nuovo.note = "prima";
        if (!salva_con_pazienza(app, FormLavoro{nuovo, std::nullopt, true})) {
            ++falliti;
            continue;
        }
        nuovo.id = app.selezionato.value_or(0);
        miei[nuovo.nome] = nuovo;

        if (s.modifica_ogni > 0 && i % s.modifica_ogni == s.modifica_ogni - 1) {
            auto scelto = miei.begin();
            std::advance(scelto, std::uniform_int_distribution<std::size_t>(0, miei.size() - 1)(caso));
            Lavoro modificato = scelto->second;
            modificato.note = "nota " + std::to_string(numero) + "/" + std::to_string(i);
            if (salva_con_pazienza(app, FormLavoro{modificato, std::nullopt, false})) {
                scelto->second = modificato;
                ++modifiche;
            } else {
                ++falliti;
            }
        }
    }
    std::ofstream uscita(atteso);
    for (const auto& [nome, l] : miei) uscita << nome << '\t' << l.id << '\t' << l.note << '\n';
    uscita << "#modifiche\t" << modifiche << "\t-\n";
    return falliti;
}

class SalvataggioCondiviso : public NucleoDiProva {};

TEST_F(SalvataggioCondiviso, PiuIstanzeNonPerdonoNulla) {
    const Scenario scenari[] = {
        {"quattro istanze a momenti casuali, una modifica ogni tre salvataggi", 4, 60, 20, 3},
        {"due istanze di fila", 2, 100, 0, 0},
    };
    for (const Scenario& s : scenari) {
        SCOPED_TRACE(s.nome);
        const std::string archivio = file(std::string("condiviso-") + std::to_string(s.processi) + ".json");
        ASSERT_TRUE(salva_archivio(archivio, archivio_con({})).ok());

        std::vector<pid_t> figli;
        for (int k = 0; k < s.processi; ++k) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                const int falliti = istanza(archivio, s, k, file("atteso-" + std::to_string(k)));
                ::_exit(falliti > 100 ? 100 : falliti);
            }
            figli.push_back(pid);
        }
        int falliti = 0;
        for (pid_t pid : figli) {
            int stato = 0;
            ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
            ASSERT_TRUE(WIFEXITED(stato)) << "an instance ended by a signal";
            falliti += WEXITSTATUS(stato);
        }
        EXPECT_EQ(falliti, 0) << "saves that failed";

        auto finale = carica_archivio(archivio);
        ASSERT_TRUE(finale) << finale.errore();
        std::map<std::string, const Lavoro*> per_nome;
        for (const Lavoro& l : finale.valore().lavori) per_nome.emplace(l.nome, &l);
        // What the instances saved, against what the file holds.
        int attesi = 0, persi = 0, modifiche = 0, note_perse = 0, ids_doppi = 0;
        std::set<std::uint64_t> ids_dati;
        for (int k = 0; k < s.processi; ++k) {
            std::ifstream in(file("atteso-" + std::to_string(k)));
            std::string nome, id, nota;
            while (std::getline(in, nome, '\t') && std::getline(in, id, '\t') && std::getline(in, nota)) {
                if (nome == "#modifiche") {
                    modifiche += std::stoi(id);
                    continue;
                }
                ++attesi;
                if (!ids_dati.insert(std::stoull(id)).second) ++ids_doppi;
                const auto trovato = per_nome.find(nome);
                if (trovato == per_nome.end()) {
                    ++persi;
                    if (nota != "prima") ++note_perse;
                } else if (trovato->second->note != nota) {
                    ++note_perse;
                }
            }
        }
        std::cout << "[          ] " << s.nome << ": " << persi << " of " << attesi << " new jobs lost, "
                  << note_perse << " edited jobs without their last note (" << modifiche << " edits saved), "
                  << ids_doppi << " ids given twice\n";
        EXPECT_EQ(attesi, s.processi * s.salvataggi);
        EXPECT_EQ(persi, 0);
        EXPECT_EQ(note_perse, 0);
        EXPECT_EQ(ids_doppi, 0);
        EXPECT_EQ(finale.valore().lavori.size(), static_cast<std::size_t>(attesi));
    }
}

// ---------------------------------------------------------------------------
// The save lock on each write of an archive.

// Each write of an archive, started on the loaded archive {1 "Uno", 2 "Due"}.
struct Scrittura {
    const char* nome;
    std::function<void(NucleoDiProva&)> prepara;
    std::function<void(App&)> esegui;
    std::string bersaglio;  // the file it writes, in the folder; empty: the archive in use
};

const std::vector<Scrittura>& scritture() {
    static const std::vector<Scrittura> tabella = {
        {"Salva di un lavoro nuovo",
         [](NucleoDiProva& t) { t.app.form = FormLavoro{lavoro(0, "Nuovo"), std::nullopt, true}; },
         [](App& a) { gestisci_editor(a, RichiesteEditor{.salva = true}); }, ""},
        {"Salva di un lavoro modificato",
         [](NucleoDiProva& t) {
             Lavoro l = t.app.archivio.lavori[0];
             l.nome = "Uno, rivisto";
             t.app.form = FormLavoro{l, std::nullopt, false};
         },
         [](App& a) { gestisci_editor(a, RichiesteEditor{.salva = true}); }, ""},
        {"spostamento di un pin", [](NucleoDiProva&) {},
         [](App& a) {
             CodaAzioni coda{azione::SpostaPin{9.5, 46.5, 1}};
             applica_azioni(a, coda);
         },
         ""},
        {"eliminazione", [](NucleoDiProva& t) { t.app.da_eliminare = 1; },
         [](App& a) { gestisci_eliminazione(a, SceltaEliminazione::Elimina); }, ""},
        {"Salva categorie",
         [](NucleoDiProva& t) {
             t.app.categorie_in_modifica = clona_categorie(t.app.archivio.categorie);
             t.app.categorie_in_modifica->at(0).nome = "Rinominata";
         },
         [](App& a) { gestisci_categorie(a, RichiesteCategorie{.salva = true}); }, ""},
        {"Sposta quello in uso", [](NucleoDiProva&) {},
         [](App& a) {
             RichiesteImpostazioni r{.sposta_in = std::filesystem::path(a.impostazioni.file_dati)
                                                      .replace_filename("spostato.json")
                                                      .string()};
             gestisci_impostazioni(a, r);
         },
         "spostato.json"},
        {"Nuovo archivio", [](NucleoDiProva& t) { t.dialoghi->risposte.push_back(t.file("nuovo.json")); },
         [](App& a) {
             CodaAzioni coda{azione::NuovoArchivio{}};
             applica_azioni(a, coda);
         },
         "nuovo.json"},
    };
    return tabella;
}

// The lock another instance left beside the file written.
enum class AltroBlocco { Vivo, Vecchio, DiUnProcessoFinito };

struct CasoBlocco {
    const char* nome;
    AltroBlocco blocco;
};

class BloccoDiSalvataggio : public NucleoDiProva, public ::testing::WithParamInterface<std::tuple<int, int>> {};

const CasoBlocco CASI_BLOCCO[] = {
    {"Vivo", AltroBlocco::Vivo},
    {"Vecchio", AltroBlocco::Vecchio},
    {"DiUnProcessoFinito", AltroBlocco::DiUnProcessoFinito},
};

TEST_P(BloccoDiSalvataggio, UnBloccoVivoFermaTuttoUnoStantioSiRompe) {
    const Scrittura& w = scritture()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const CasoBlocco& c = CASI_BLOCCO[std::get<1>(GetParam())];
    SCOPED_TRACE(std::string(w.nome) + ", " + c.nome);

    const std::string dati = app.impostazioni.file_dati;
    scrivi_archivio_a(dati, archivio_con({lavoro(1, "Uno"), lavoro(2, "Due")}), 1000);
    ASSERT_TRUE(ricarica_archivio(app));
    app.servizi.attesa_blocco = 100ms;
    w.prepara(*this);
    const std::string bersaglio = w.bersaglio.empty() ? dati : file(w.bersaglio);
    const std::string blocco = percorso_blocco(bersaglio);

    std::optional<piattaforma::BloccoFile> vivo;
    switch (c.blocco) {
        case AltroBlocco::Vivo: {
            auto preso = piattaforma::prendi_blocco(blocco);
            ASSERT_TRUE(preso);
            vivo = std::move(preso).valore();
            break;
        }
        case AltroBlocco::Vecchio:
            scrivi(blocco, piattaforma::testo_blocco({"altro-pc", "bruno", 99, "2025-01-01 08:00:00"}));
            imposta_tempo(blocco, std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch() - 60s)
                                      .count());
            break;
        case AltroBlocco::DiUnProcessoFinito: {
            const pid_t finito = ::fork();
            if (finito == 0) ::_exit(0);
            ::waitpid(finito, nullptr, 0);
            scrivi(blocco, piattaforma::testo_blocco({piattaforma::nome_host(), "bruno", finito, ""}));
            break;
        }
    }
    const std::string byte_prima = leggi(dati);
    const Archivio archivio_prima = app.archivio;
    const auto versione_prima = app.mtime_archivio;
    const auto form_prima = app.form;
    const auto categorie_prima = app.categorie_in_modifica;
    const std::string file_dati_prima = app.impostazioni.file_dati;

    w.esegui(app);

    const bool blocco_rimasto = std::filesystem::exists(blocco);
    vivo.reset();
    if (c.blocco == AltroBlocco::Vivo) {
        ASSERT_TRUE(app.avviso);
        EXPECT_EQ(app.avviso->messaggio, "L'archivio è in uso da un altro utente (" + piattaforma::nome_utente() +
                                             " su " + piattaforma::nome_host() +
                                             "). Riprova tra qualche secondo.");
        // Nothing written, nothing changed, nothing the user typed lost.
        EXPECT_EQ(leggi(dati), byte_prima);
        EXPECT_EQ(std::filesystem::exists(bersaglio), w.bersaglio.empty());
        EXPECT_EQ(app.archivio, archivio_prima);
        EXPECT_EQ(app.mtime_archivio, versione_prima);
        EXPECT_EQ(app.form, form_prima);
        EXPECT_EQ(app.categorie_in_modifica, categorie_prima);
        EXPECT_EQ(app.impostazioni.file_dati, file_dati_prima);
        EXPECT_TRUE(blocco_rimasto) << "another's live lock stays";
    } else {
        EXPECT_FALSE(app.avviso) << app.avviso->messaggio;
        EXPECT_TRUE(carica_archivio(bersaglio));
        EXPECT_NE(leggi(bersaglio), w.bersaglio.empty() ? byte_prima : "");
        EXPECT_FALSE(app.form);
        EXPECT_FALSE(blocco_rimasto) << "broken, taken and released";
    }
    for (const auto& nome : temporanea.contenuto())
        EXPECT_EQ(nome.find(".rotto."), std::string::npos) << nome << " left aside";
}

INSTANTIATE_TEST_SUITE_P(OgniScrittura, BloccoDiSalvataggio,
                         ::testing::Combine(::testing::Range(0, 7), ::testing::Range(0, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             std::string nome = scritture()[static_cast<std::size_t>(std::get<0>(info.param))].nome;
                             nome += std::string("_") + CASI_BLOCCO[std::get<1>(info.param)].nome;
                             for (char& ch : nome)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') ch = '_';
                             return nome;
                         });

TEST_F(SalvataggioCondiviso, UnBloccoRilasciatoDuranteLAttesaLasciaSalvare) {
    const std::string dati = app.impostazioni.file_dati;
    scrivi_archivio_a(dati, archivio_con({lavoro(1, "Uno")}), 1000);
    ASSERT_TRUE(ricarica_archivio(app));
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t altro = ::fork();
    ASSERT_GE(altro, 0);
    if (altro == 0) {
        // Another instance holds the archive for a moment and saves a job of its own.
        auto blocco = piattaforma::prendi_blocco(percorso_blocco(dati));
        (void)::write(tubo[1], blocco ? "p" : "x", 1);
        ::usleep(300'000);
        const bool ok = salva_archivio(dati, archivio_con({lavoro(1, "Uno"), lavoro(2, "Dell'altro")})).ok();
        if (blocco) blocco.valore().rilascia();
        ::_exit(ok ? 0 : 1);
    }
    char pronto = 0;
    ASSERT_EQ(::read(tubo[0], &pronto, 1), 1);
    ASSERT_EQ(pronto, 'p');

    app.form = FormLavoro{lavoro(0, "Nuovo"), std::nullopt, true};
    gestisci_editor(app, RichiesteEditor{.salva = true});

    int stato = 0;
    ASSERT_EQ(::waitpid(altro, &stato, 0), altro);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    ::close(tubo[0]);
    ::close(tubo[1]);
    EXPECT_FALSE(app.avviso) << app.avviso->messaggio;
    EXPECT_FALSE(app.form);
    auto finale = carica_archivio(dati);
    ASSERT_TRUE(finale);
    std::vector<std::string> nomi;
    for (const Lavoro& l : finale.valore().lavori) nomi.push_back(l.nome);
    EXPECT_EQ(nomi, (std::vector<std::string>{"Uno", "Dell'altro", "Nuovo"}));
    EXPECT_EQ(app.selezionato, 3u);
}

TEST_F(SalvataggioCondiviso, UnaCartellaImpossibileNonToccaNulla) {
    // The archive's folder cannot be made (a file stands there): the lock
    // cannot be taken, so nothing is changed and the editor keeps the job.
    scrivi(file("non-cartella"), "x");
    app.impostazioni.file_dati = file("non-cartella/lavori.json");
    const FormLavoro form{lavoro(0, "Nuovo"), std::nullopt, true};
    app.form = form;
    gestisci_editor(app, RichiesteEditor{.salva = true});
    ASSERT_TRUE(app.avviso);
    EXPECT_EQ(app.avviso->messaggio, piattaforma::testo_errore(EEXIST));
    EXPECT_EQ(app.form, form);
    EXPECT_TRUE(app.archivio.lavori.empty());
}

// ---------------------------------------------------------------------------
// The version stored after a save.

TEST_F(SalvataggioCondiviso, LaVersioneDopoUnSalvataggioEQuellaDelSalvataggio) {
    const std::string dati = app.impostazioni.file_dati;
    scrivi_archivio_a(dati, archivio_con({lavoro(1, "Uno")}), 1000);
    ASSERT_TRUE(ricarica_archivio(app));

    std::optional<piattaforma::IdentitaFile> mia;  // what this save put there
    subito_dopo_la_rinomina = [&] {
        mia = piattaforma::identita_file(dati);
        // A program that takes no lock saves its own version at once.
        (void)salva_archivio(dati, archivio_con({lavoro(1, "Uno"), lavoro(7, "Di un altro programma")}));
    };
    app.form = FormLavoro{lavoro(0, "Nuovo"), std::nullopt, true};
    gestisci_editor(app, RichiesteEditor{.salva = true});
    subito_dopo_la_rinomina = nullptr;

    ASSERT_TRUE(mia);
    EXPECT_EQ(app.mtime_archivio, mia);
    EXPECT_NE(app.mtime_archivio, piattaforma::identita_file(dati));
    // So the other version counts as a change: read before the next change
    // instead of being written over.
    ASSERT_TRUE(prepara_modifica(app));
    std::vector<std::uint64_t> ids;
    for (const Lavoro& l : app.archivio.lavori) ids.push_back(l.id);
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{1, 7}));
}

}  // namespace
}  // namespace carvesta
