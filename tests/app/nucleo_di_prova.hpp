#pragma once
// A small world for the application core's tests: a temporary folder that
// also holds the per-user folders (so settings are written there), archive
// files with modification times set explicitly, and fakes of the dialogs,
// the folder opener and the GUI.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "comune/dialoghi_finti.hpp"
#include "comune/gui_finta.hpp"
#include "comune/cartella_temporanea.hpp"
#include "comune/esito.hpp"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/nucleo/app.hpp"
#include "model/archivio.hpp"
#include "model/cartelle.hpp"
#include "model/impostazioni.hpp"

namespace carvesta::prova {

namespace fs = std::filesystem;



inline std::string leggi(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void scrivi(const std::string& percorso, const std::string& testo) {
    std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
    f << testo;
}

// Sets the file's modification time to `secondi` since the epoch.
inline void imposta_tempo(const std::string& percorso, long secondi) {
    const struct timespec tempi[2] = {{secondi, 0}, {secondi, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, percorso.c_str(), tempi, 0), 0) << percorso;
}

// Changes bytes of the file where they stand, `da` to `a` of the same length,
// and puts its modification time back: the file keeps its id, size and
// time, so its version looks unchanged although the content differs.
inline void cambia_sul_posto(const std::string& percorso, const std::string& da, const std::string& a) {
    ASSERT_EQ(da.size(), a.size());
    struct stat prima {};
    ASSERT_EQ(::stat(percorso.c_str(), &prima), 0) << percorso;
    const std::string testo = leggi(percorso);
    const auto dove = testo.find(da);
    ASSERT_NE(dove, std::string::npos) << da;
    {
        std::fstream f(percorso, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(dove));
        f.write(a.data(), static_cast<std::streamsize>(a.size()));
    }
    const struct timespec tempi[2] = {prima.st_atim, prima.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, percorso.c_str(), tempi, 0), 0) << percorso;
}

inline piattaforma::TempoFile secondi(long s) { return std::chrono::seconds(s); }

// The modification time of a stored file version.
inline std::optional<piattaforma::TempoFile> tempo_di(const std::optional<piattaforma::IdentitaFile>& versione) {
    if (!versione) return std::nullopt;
    return versione->modifica;
}

inline Lavoro lavoro(std::uint64_t id, std::string nome, double lat = 46.0, double lon = 9.0) {
    Lavoro l;
    l.id = id;
    l.nome = std::move(nome);
    l.lat = lat;
    l.lon = lon;
    l.categoria = 1;
    return l;
}

inline Archivio archivio_con(std::vector<Lavoro> lavori) {
    Archivio a{categorie_predefinite(), std::move(lavori)};
    return a;
}

// Writes the archive and gives the file the time `secondi`.
inline void scrivi_archivio_a(const std::string& percorso, const Archivio& a, long secondi) {
    ASSERT_TRUE(salva_archivio(percorso, a).ok());
    imposta_tempo(percorso, secondi);
}

// The temporary folder, the per-user folders inside it and an App whose
// services are fakes.
class NucleoDiProva : public ::testing::Test {
public:
    void SetUp() override { nuova_app(); }

    // A fresh App on the default settings, its archive file in the folder.
    void nuova_app() {
        app = App{};
        app.impostazioni = impostazioni_predefinite();
        app.impostazioni.file_dati = file("lavori.json");
        app.impostazioni.archivi = {VoceArchivio{"Lavori", app.impostazioni.file_dati, ""}};
        app.servizi.gui = gui;
        app.servizi.dialoghi = dialoghi;
        app.servizi.apri_cartella = [this](const std::string& c) -> Esito {
            aperte.push_back(c);
            return esito_da(esito_apertura);
        };
        aperte.clear();
        esito_apertura.reset();
        dialoghi->azzera();
    }

    std::string file(const std::string& nome) const { return cartella + "/" + nome; }
    std::string file_impostazioni() const { return cartella_impostazioni() + "/impostazioni.json"; }

    CartellaTemporanea temporanea{"carvesta-nucleo"};
    CartelleUtente utente{temporanea.percorso()};
    std::string cartella = temporanea.testo();
    App app;
    std::shared_ptr<GuiFinta> gui = std::make_shared<GuiFinta>();
    std::shared_ptr<DialoghiFinti> dialoghi = std::make_shared<DialoghiFinti>();
    std::vector<std::string> aperte;
    std::optional<std::string> esito_apertura;  // none: the folder opens
};

}  // namespace carvesta::prova
