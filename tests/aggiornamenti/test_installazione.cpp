// Download and install, on a copy of a small program in a temporary folder:
// a release server on 127.0.0.1 (HTTPS with the test's own CA) serves a
// newer program and its checksum; every way the install can fail leaves the
// executable as it was, and the ".new" file as the failure says.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "aggiornamenti/installazione.hpp"
#include "piattaforma/file.hpp"
#include "aggiornamenti/sha256.hpp"
#include "comune/attesa.hpp"
#include "comune/gui_finta.hpp"
#include "model/versione.hpp"
#include "piattaforma/compiti.hpp"
#include "piattaforma/sistema.hpp"
#include "rete/server_prova.hpp"

namespace carvesta {
namespace {

namespace fs = std::filesystem;
using prova::ServerProva;

std::string leggi(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void scrivi(const std::string& percorso, const std::string& dati, mode_t modo) {
    std::ofstream(percorso, std::ios::binary | std::ios::trunc) << dati;
    ASSERT_EQ(::chmod(percorso.c_str(), modo), 0) << percorso;
}

mode_t modo_di(const std::string& percorso) {
    struct stat st {};
    return ::stat(percorso.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::string sha256_di(std::string_view dati) {
    Sha256 sha;
    sha.aggiungi(dati);
    const auto d = sha.digest();
    return esadecimale(std::string_view(reinterpret_cast<const char*>(d.data()), d.size()));
}

std::string maiuscolo(std::string testo) {
    for (char& c : testo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return testo;
}

std::string errore_di_sistema(int codice) { return piattaforma::testo_errore(codice); }

// A handler that answers with this status and body.
ServerProva::Gestore risposta(int stato, std::string corpo) {
    return [=](const httplib::Request&, httplib::Response& r) {
        r.status = stato;
        r.set_content(corpo, "application/octet-stream");
    };
}

// The state of ".new" after an install.
enum class Nuovo { Assente, Cartella, Parziale };

// --- pieces

TEST(Sha256, VettoriNoti) {
    struct Caso {
        const char* nome;
        std::string dati;
        std::size_t pezzo;
        const char* digest;
    };
    const std::vector<Caso> casi = {
        {"empty", "", 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", 3, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"a million a, in pieces of 7", std::string(1'000'000, 'a'), 7,
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Sha256 sha;
        for (std::size_t i = 0; i < c.dati.size(); i += c.pezzo) sha.aggiungi(std::string_view(c.dati).substr(i, c.pezzo));
        const auto d = sha.digest();
        EXPECT_EQ(esadecimale(std::string_view(reinterpret_cast<const char*>(d.data()), d.size())), c.digest);
    }
    EXPECT_EQ(esadecimale(std::string("\x00\x0f\xf0\xff", 4)), "000ff0ff");
}

TEST(Sha256, FileDelDigest) {
    const std::string d = sha256_di("programma");
    struct Caso {
        const char* nome;
        std::string testo;
        bool corrisponde;
    };
    const std::vector<Caso> casi = {
        {"digest alone", d, true},
        {"upper case, two blanks and a name", maiuscolo(d) + "  carvesta-lavori\n", true},
        {"blanks before, tab after", "\n \t" + d + "\tx", true},
        {"no-break space after", d + "\u00a0carvesta-lavori", true},
        {"ideographic space after", d + "\u3000x", true},
        {"longer word", d + "0", false},
        {"joined to a name", d + "*carvesta-lavori", false},
        {"only the start of it", d.substr(0, 63), false},
        {"another digest", sha256_di("altro"), false},
        {"empty", "", false},
        {"word before it", "SHA256 " + d, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(sha256_corrisponde(c.testo, d), c.corrisponde);
    }
}

TEST(Intestazione, EseguibilePerQuestoSistema) {
    std::string nostro = leggi("/proc/self/exe").substr(0, 64);
    ASSERT_TRUE(piattaforma::identita_elf_in_esecuzione());
    ASSERT_EQ(piattaforma::identita_elf(nostro), piattaforma::identita_elf_in_esecuzione());
    const auto con = [&](std::size_t posizione, char valore) {
        std::string copia = nostro;
        copia[posizione] = valore;
        return copia;
    };
    const char classe = nostro[4], ordine = nostro[5], macchina = nostro[18];
    struct Caso {
        const char* nome;
        std::string inizio;
        bool accettato;
    };
    const std::vector<Caso> casi = {
        {"our own start", nostro, true},
        {"the helper program", leggi(CARVESTA_AIUTO).substr(0, 64), true},
        {"just the header's first 20 bytes", nostro.substr(0, 20), true},
        {"19 bytes", nostro.substr(0, 19), false},
        {"Windows program", "MZ\x90\x00\x03\x00\x00\x00\x04\x00\x00\x00\xff\xff\x00\x00\xb8\x00\x00\x00", false},
        {"script", "#!/bin/sh\necho nuova versione\n", false},
        {"other class", con(4, static_cast<char>(classe == 2 ? 1 : 2)), false},
        {"other byte order", con(5, static_cast<char>(ordine == 1 ? 2 : 1)), false},
        {"unknown class", con(4, 3), false},
        {"other processor", con(18, static_cast<char>(macchina + 1)), false},
        {"broken magic", con(1, 'e'), false},
        {"empty", "", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(eseguibile_per_questo_sistema(c.inizio), c.accettato);
    }
}

TEST(Intestazione, IdentitaNeiDueOrdiniDiByte) {
    std::string testa(20, '\0');
    testa.replace(0, 4, "\x7f" "ELF");
    testa[4] = 2;
    testa[5] = 1;
    testa[18] = 0x3e;  // x86-64, little endian
    EXPECT_EQ(piattaforma::identita_elf(testa), (piattaforma::IdentitaElf{2, 1, 62}));
    testa[5] = 2;
    testa[18] = 0;
    testa[19] = 0x16;  // s390, big endian
    EXPECT_EQ(piattaforma::identita_elf(testa), (piattaforma::IdentitaElf{2, 2, 22}));
}

// --- the install

class Installazione : public ::testing::Test {
protected:
    static void SetUpTestSuite() { certificati = new prova::CertificatiProva; }
    static void TearDownTestSuite() {
        delete certificati;
        certificati = nullptr;
    }

    void SetUp() override {
        configurazione.file_ca = certificati->ca();
        ripristina();
    }

    // The old program at its path, the new one published, the release
    // pointing at it.
    void ripristina() {
        std::error_code e;
        for (const char* suffisso : {"", ".new", ".old"}) fs::remove_all(eseguibile + suffisso, e);
        scrivi(eseguibile, vecchio, 0751);
        pubblica(risposta(200, nuovo), risposta(200, sha256_di(nuovo) + "  " + std::string(ASSET_PROGRAMMA) + "\n"));
        info = InfoRelease{"1.5.0", "note", "https://r/p", server.base() + "/programma",
                           server.base() + "/programma.sha256", nuovo.size()};
        contatore = std::make_shared<std::atomic<std::uint64_t>>(0);
        percorso = eseguibile;
    }

    void pubblica(ServerProva::Gestore programma, ServerProva::Gestore sha256) {
        server.gestisci([=](const httplib::Request& q, httplib::Response& r) {
            if (q.path == "/programma") programma(q, r);
            else if (q.path == "/programma.sha256") sha256(q, r);
            else r.status = 404;
        });
    }

    // Publishes another program file, with its right checksum.
    void pubblica_programma(const std::string& dati) {
        pubblica(risposta(200, dati), risposta(200, sha256_di(dati)));
        info.dimensione = dati.size();
    }

    Risultato<std::string> esegui(const FunzioneScarica& scarica, const RichiestaArresto& arresto = {}) {
        return installa(info, percorso, contatore, scarica, configurazione, arresto);
    }
    Risultato<std::string> esegui() { return esegui(scarica_a_pezzi(configurazione)); }

    // A download that hands over these pieces, then ends as told.
    static FunzioneScarica finta(std::vector<std::string> pezzi,
                                 std::optional<ErroreScaricamento> fine = std::nullopt) {
        return [=](const std::string&, std::uint64_t, const RiceviPezzo& ricevi,
                   const RichiestaArresto&) -> Risultato<std::uint64_t, ErroreScaricamento> {
            std::uint64_t dati = 0;
            for (const std::string& p : pezzi) {
                if (!ricevi(p)) return ErroreScaricamento{TipoErroreScaricamento::Fermato, {}, 0};
                dati += p.size();
            }
            if (fine) return *fine;
            return dati;
        };
    }

    // The executable still holds the old program, as it did.
    void eseguibile_intatto() {
        EXPECT_TRUE(leggi(eseguibile) == vecchio) << "the executable was changed";
        EXPECT_EQ(modo_di(eseguibile), 0751u);
    }

    void controlla_nuovo(Nuovo atteso) {
        const std::string n = eseguibile + ".new";
        switch (atteso) {
            case Nuovo::Assente: EXPECT_FALSE(fs::exists(n)); break;
            case Nuovo::Cartella: EXPECT_TRUE(fs::is_directory(n)); break;
            case Nuovo::Parziale: EXPECT_TRUE(fs::is_regular_file(n)); break;
        }
    }

    static prova::CertificatiProva* certificati;
    prova::CartellaTemporanea cartella;
    ServerProva server{certificati->certificato(), certificati->chiave()};
    ConfigurazioneAggiornamenti configurazione;
    const std::string eseguibile = cartella.file("carvesta-lavori");
    std::optional<std::string> percorso = eseguibile;
    // The helper program as the old version, and itself with a tail as the
    // new one: longer than a few pieces of the download, and still runnable.
    const std::string vecchio = leggi(CARVESTA_AIUTO);
    const std::string nuovo = vecchio + std::string(300 * 1024, '\0') + "nuova versione";
    InfoRelease info;
    ContatoreByte contatore;
};

prova::CertificatiProva* Installazione::certificati = nullptr;

TEST_F(Installazione, SostituisceLEseguibileETieneIlVecchio) {
    ASSERT_GT(vecchio.size(), 1000u);
    scrivi(eseguibile + ".old", "resto di un aggiornamento precedente", 0644);
    pubblica(risposta(200, nuovo),
             risposta(200, maiuscolo(sha256_di(nuovo)) + "  " + std::string(ASSET_PROGRAMMA) + "\n"));

    std::vector<std::uint64_t> visti;
    const FunzioneScarica vera = scarica_a_pezzi(configurazione);
    const FunzioneScarica osservata = [&](const std::string& indirizzo, std::uint64_t limite,
                                          const RiceviPezzo& ricevi, const RichiestaArresto& arresto) {
        return vera(indirizzo, limite, [&](std::string_view pezzo) {
            visti.push_back(contatore->load());
            return ricevi(pezzo);
        }, arresto);
    };
    const Risultato<std::string> esito = esegui(osservata);
    ASSERT_TRUE(esito.ok()) << esito.errore();
    EXPECT_EQ(esito.valore(), eseguibile);

    EXPECT_TRUE(leggi(eseguibile) == nuovo) << "the new program is in place";
    EXPECT_TRUE(leggi(eseguibile + ".old") == vecchio) << "the old program is kept";
    EXPECT_EQ(modo_di(eseguibile), 0751u) << "the new program gets the old one's rights";
    controlla_nuovo(Nuovo::Assente);

    visti.push_back(contatore->load());
    ASSERT_GE(visti.size(), 3u);
    EXPECT_EQ(visti.front(), 0u);
    for (std::size_t i = 1; i < visti.size(); ++i) {
        ASSERT_GE(visti[i], visti[i - 1]) << "the counter went back at step " << i;
        EXPECT_LE(visti[i] - visti[i - 1], PEZZO_SCARICAMENTO);
    }
    EXPECT_EQ(visti.back(), nuovo.size());

    ASSERT_EQ(server.numero_richieste(), 2u);
    for (const prova::RichiestaVista& vista : server.richieste())
        EXPECT_EQ(vista.intestazione("User-Agent"), "CarvestaLavori/" + std::string(VERSIONE));
}

TEST_F(Installazione, OgniFallimentoLasciaLEseguibileComEra) {
    prova::PortaChiusa chiusa;
    ServerProva in_chiaro;
    in_chiaro.rispondi(200, nuovo, "application/octet-stream");
    std::string straniero = nuovo;
    straniero[18] = static_cast<char>(straniero[18] + 1);
    std::string a_32_bit = nuovo;
    a_32_bit[4] = static_cast<char>(a_32_bit[4] == 2 ? 1 : 2);
    const std::string cartella_app = cartella.percorso().string();
    const std::string dimensione = std::to_string(nuovo.size());

    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::string messaggio;
        bool solo_inizio;  // the rest is the client's own text
        Nuovo nuovo;
        bool richieste;  // whether the server was asked at all
    };
    const std::vector<Caso> casi = {
        {"executable path unknown", [&] { percorso.reset(); }, errore_di_sistema(ENOENT), false, Nuovo::Assente,
         false},
        {"no checksum file", [&] { info.url_sha256.reset(); }, MESSAGGIO_SENZA_SHA256, false, Nuovo::Assente, false},
        {"size not given", [&] { info.dimensione = 0; }, MESSAGGIO_SENZA_DIMENSIONE, false, Nuovo::Assente, false},
        {"size over the bound", [&] { info.dimensione = LIMITE_PROGRAMMA + 1; },
         "Il file della release è troppo grande (536870913 byte, al massimo 536870912)", false, Nuovo::Assente,
         false},
        {"download over plain http", [&] { info.url_download = "http://codice.example/programma"; },
         "Download non riuscito: l'indirizzo del file non usa https (http://codice.example/programma)", false,
         Nuovo::Assente, false},
        {"checksum over plain http", [&] { info.url_sha256 = "http://codice.example/programma.sha256"; },
         "Impossibile leggere il file .sha256 della release: l'indirizzo non usa https "
         "(http://codice.example/programma.sha256)",
         false, Nuovo::Assente, false},
        {"nobody listens", [&] { info.url_download = chiusa.base("https") + "/programma"; },
         "Download non riuscito: ", true, Nuovo::Assente, false},
        {"status 404", [&] { pubblica(risposta(404, "no"), risposta(200, sha256_di(nuovo))); },
         "Download non riuscito (errore 404)", false, Nuovo::Assente, true},
        {"status 203", [&] { pubblica(risposta(203, nuovo), risposta(200, sha256_di(nuovo))); },
         "Download non riuscito (errore 203)", false, Nuovo::Assente, true},
        {"redirect to http",
         [&] {
             pubblica([&](const httplib::Request&, httplib::Response& r) { r.set_redirect(in_chiaro.base() + "/p"); },
                      risposta(200, sha256_di(nuovo)));
         },
         "Download non riuscito: ", true, Nuovo::Assente, true},
        {"a folder in the way of the new file", [&] { fs::create_directories(eseguibile + ".new/dentro"); },
         "Non posso scrivere nella cartella dell'app (" + cartella_app + "): " + errore_di_sistema(EEXIST), false,
         Nuovo::Cartella, true},
        {"broken off",
         [&] {
             pubblica(
                 [&](const httplib::Request&, httplib::Response& r) {
                     r.set_content_provider(nuovo.size(), "application/octet-stream",
                                            [&](std::size_t, std::size_t, httplib::DataSink& s) {
                                                s.write(nuovo.data(), 1000);
                                                return false;
                                            });
                 },
                 risposta(200, sha256_di(nuovo)));
         },
         // The thousand bytes that came stay, as for any read that fails.
         "Download interrotto: ", true, Nuovo::Parziale, true},
        {"fewer bytes than announced", [&] { info.dimensione = nuovo.size() + 10; },
         "Download incompleto (" + dimensione + " di " + std::to_string(nuovo.size() + 10) + " byte)", false,
         Nuovo::Assente, true},
        {"more bytes than announced", [&] { info.dimensione = nuovo.size() - 10; }, "Download interrotto: ", true,
         Nuovo::Assente, true},
        {"a script", [&] { pubblica_programma("#!/bin/sh\necho nuova versione\n"); }, MESSAGGIO_NON_ESEGUIBILE,
         false, Nuovo::Assente, true},
        {"one byte", [&] { pubblica_programma("M"); }, MESSAGGIO_NON_ESEGUIBILE, false, Nuovo::Assente, true},
        {"a Windows program", [&] { pubblica_programma("MZ" + std::string(4096, '\x90')); },
         MESSAGGIO_NON_ESEGUIBILE, false, Nuovo::Assente, true},
        {"another processor", [&] { pubblica_programma(straniero); }, MESSAGGIO_NON_ESEGUIBILE, false,
         Nuovo::Assente, true},
        {"another class", [&] { pubblica_programma(a_32_bit); }, MESSAGGIO_NON_ESEGUIBILE, false, Nuovo::Assente,
         true},
        {"checksum answers 404 with the right digest",
         [&] { pubblica(risposta(200, nuovo), risposta(404, sha256_di(nuovo))); }, MESSAGGIO_SHA256_ILLEGGIBILE,
         false, Nuovo::Assente, true},
        {"checksum answers 203 with the right digest",
         [&] { pubblica(risposta(200, nuovo), risposta(203, sha256_di(nuovo))); }, MESSAGGIO_SHA256_ILLEGGIBILE,
         false, Nuovo::Assente, true},
        {"checksum file empty", [&] { pubblica(risposta(200, nuovo), risposta(200, "")); },
         MESSAGGIO_SHA256_ILLEGGIBILE, false, Nuovo::Assente, true},
        {"checksum file of blanks", [&] { pubblica(risposta(200, nuovo), risposta(200, " \n\t\u00a0")); },
         MESSAGGIO_SHA256_ILLEGGIBILE, false, Nuovo::Assente, true},
        {"checksum file not UTF-8", [&] { pubblica(risposta(200, nuovo), risposta(200, sha256_di(nuovo) + " \xff")); },
         MESSAGGIO_SHA256_ILLEGGIBILE, false, Nuovo::Assente, true},
        {"checksum server down", [&] { info.url_sha256 = chiusa.base("https") + "/programma.sha256"; },
         MESSAGGIO_SHA256_ILLEGGIBILE, false, Nuovo::Assente, true},
        {"checksum redirected to http",
         [&] {
             pubblica(risposta(200, nuovo), [&](const httplib::Request&, httplib::Response& r) {
                 r.set_redirect(in_chiaro.base() + "/programma.sha256");
             });
         },
         MESSAGGIO_SHA256_ILLEGGIBILE, false, Nuovo::Assente, true},
        {"another digest", [&] { pubblica(risposta(200, nuovo), risposta(200, sha256_di(vecchio))); },
         MESSAGGIO_SHA256_DIVERSO, false, Nuovo::Assente, true},
        {"a folder in the way of the old file", [&] { fs::create_directories(eseguibile + ".old/dentro"); },
         "Impossibile sostituire l'eseguibile: " + errore_di_sistema(EEXIST), false, Nuovo::Assente, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ripristina();
        const std::size_t prima = server.numero_richieste();
        c.prepara();
        const Risultato<std::string> esito = esegui();
        ASSERT_FALSE(esito.ok()) << "installed";
        if (c.solo_inizio) {
            EXPECT_TRUE(esito.errore().starts_with(c.messaggio)) << esito.errore();
            EXPECT_GT(esito.errore().size(), c.messaggio.size()) << "the client's text is missing";
        } else {
            EXPECT_EQ(esito.errore(), c.messaggio);
        }
        eseguibile_intatto();
        controlla_nuovo(c.nuovo);
        EXPECT_EQ(server.numero_richieste() > prima, c.richieste);
    }
    EXPECT_EQ(in_chiaro.numero_richieste(), 0u) << "nothing is fetched over plain http";
}

TEST_F(Installazione, UnDownloadInterrottoLasciaIlFileParziale) {
    const Risultato<std::string> esito =
        esegui(finta({nuovo.substr(0, 70'000), nuovo.substr(70'000, 30'000)},
                     ErroreScaricamento{TipoErroreScaricamento::Corpo, "connessione chiusa dal server", 0}));
    EXPECT_EQ(esito.ok() ? "installed" : esito.errore(), "Download interrotto: connessione chiusa dal server");
    eseguibile_intatto();
    controlla_nuovo(Nuovo::Parziale);
    EXPECT_TRUE(leggi(eseguibile + ".new") == nuovo.substr(0, 100'000));
    EXPECT_EQ(contatore->load(), 100'000u);
}

TEST_F(Installazione, PiuByteDelPrevistoNonArrivanoSulDisco) {
    // A download that does not keep to the limit it was given.
    const Risultato<std::string> esito = esegui(finta({nuovo, "in più"}));
    EXPECT_EQ(esito.ok() ? "installed" : esito.errore(),
              "Download interrotto: il server ha inviato più dei " + std::to_string(nuovo.size()) +
                  " byte annunciati");
    eseguibile_intatto();
    controlla_nuovo(Nuovo::Assente);
    EXPECT_EQ(contatore->load(), nuovo.size());
}

TEST_F(Installazione, UnaScritturaFallitaDaIlTestoDelSistema) {
    // Files of this process may not grow beyond 50,000 bytes for a while.
    struct rlimit prima {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &prima), 0);
    struct sigaction ignora {}, segnale_prima {};
    ignora.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignora, &segnale_prima), 0);
    struct rlimit limite = prima;
    limite.rlim_cur = 50'000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    const Risultato<std::string> esito = esegui(finta({nuovo}));
    ::setrlimit(RLIMIT_FSIZE, &prima);
    ::sigaction(SIGXFSZ, &segnale_prima, nullptr);

    EXPECT_EQ(esito.ok() ? "installed" : esito.errore(), errore_di_sistema(EFBIG));
    eseguibile_intatto();
    controlla_nuovo(Nuovo::Parziale);
}

TEST_F(Installazione, LaFineDelProgrammaFermaIlDownload) {
    std::atomic<bool> iniziato{false};
    std::optional<Risultato<std::string>> esito;
    const FunzioneScarica lenta = [&](const std::string&, std::uint64_t, const RiceviPezzo& ricevi,
                                      const RichiestaArresto&) -> Risultato<std::uint64_t, ErroreScaricamento> {
        for (std::size_t i = 0; i < nuovo.size(); ++i) {
            if (!ricevi(nuovo.substr(i, 1))) return ErroreScaricamento{TipoErroreScaricamento::Fermato, {}, 0};
            iniziato = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::uint64_t{nuovo.size()};
    };
    {
        Compiti compiti;
        ASSERT_TRUE(compiti.avvia("installazione", AllUscita::Attendi,
                                  [&](const RichiestaArresto& arresto) { esito = esegui(lenta, arresto); }));
        ASSERT_TRUE(prova::attendi([&] { return iniziato.load(); }));
        compiti.chiudi();
    }
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito->ok() ? "installed" : esito->errore(), "Download interrotto: il programma si sta chiudendo");
    eseguibile_intatto();
}

TEST_F(Installazione, IlLavoratoreInviaUnSoloMessaggio) {
    // The worker installs over the running program's own path: here only its
    // refusal of a release without a checksum is safe to watch.
    info.url_sha256.reset();
    auto gui = std::make_shared<prova::GuiFinta>();
    auto [tx, rx] = CanaleAggiornamento::crea();
    installa_aggiornamento(info, contatore, std::move(tx), gui, RichiestaArresto{}, configurazione);
    std::optional<MessaggioAggiornamento> messaggio = rx.prova_ricevere();
    ASSERT_TRUE(messaggio);
    const auto* fine = std::get_if<FineInstallazione>(&*messaggio);
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->esito.ok() ? "installed" : fine->esito.errore(), MESSAGGIO_SENZA_SHA256);
    EXPECT_TRUE(rx.chiuso());
    EXPECT_EQ(gui->ridisegni.load(), 1);
    EXPECT_EQ(server.numero_richieste(), 0u);
}

// --- the swap on its own

TEST_F(Installazione, ScambioCheNonPuoRinominare) {
    // A folder cannot be renamed over a file: the executable keeps its place.
    fs::create_directories(eseguibile + ".new/dentro");
    const Esito esito = sostituisci_eseguibile(percorsi_aggiornamento(eseguibile));
    EXPECT_EQ(esito.ok() ? "done" : esito.errore(),
              "Impossibile installare la nuova versione: " + errore_di_sistema(ENOTDIR));
    eseguibile_intatto();
    controlla_nuovo(Nuovo::Cartella);
    EXPECT_TRUE(leggi(eseguibile + ".old") == vecchio);
}

TEST_F(Installazione, ScambioConUnNomeInPiuNonUnaCopia) {
    scrivi(eseguibile + ".new", nuovo, 0751);
    struct stat prima {};
    ASSERT_EQ(::stat(eseguibile.c_str(), &prima), 0);
    ASSERT_TRUE(sostituisci_eseguibile(percorsi_aggiornamento(eseguibile)).ok());
    struct stat vecchio_dopo {};
    ASSERT_EQ(::stat((eseguibile + ".old").c_str(), &vecchio_dopo), 0);
    EXPECT_EQ(vecchio_dopo.st_ino, prima.st_ino) << "the running program's own file keeps a name";
    EXPECT_TRUE(leggi(eseguibile) == nuovo);
}

}  // namespace
}  // namespace carvesta
