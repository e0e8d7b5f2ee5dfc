#pragma once
// Job records and the archive file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "piattaforma/blocco_file.hpp"
#include "piattaforma/identita_file.hpp"
#include "piattaforma/risultato.hpp"

namespace carvesta {

using Rgb = std::array<std::uint8_t, 3>;

struct Categoria {
    std::uint64_t id = 0;
    std::string nome = "Nuova categoria";
    Rgb colore{120, 120, 120};
    std::string simbolo;

    bool operator==(const Categoria&) const = default;
};

struct Lavoro {
    std::uint64_t id = 0;
    std::string numero;
    std::string nome;
    std::string cliente;
    std::string indirizzo;
    std::string cartella;
    std::uint64_t categoria = 0;
    std::optional<Rgb> colore;
    std::optional<std::string> simbolo;
    std::string immagine;
    std::string note;
    double lat = 0.0;
    double lon = 0.0;
    // Legacy state of older files: read, consumed by normalizza_archivio, never written.
    std::optional<std::string> stato;

    bool operator==(const Lavoro&) const = default;
};

struct Archivio {
    std::vector<Categoria> categorie;
    std::vector<Lavoro> lavori;

    // The first category with that id, else the first category; null only
    // for an archive without categories (normalisation never leaves one).
    const Categoria* categoria(std::uint64_t id) const {
        for (const Categoria& c : categorie)
            if (c.id == id) return &c;
        return categorie.empty() ? nullptr : &categorie.front();
    }

    bool operator==(const Archivio&) const = default;
};

// The three categories an archive without any receives.
std::vector<Categoria> categorie_predefinite();

// Reads, parses and normalises an archive file. A missing file gives the
// default categories and no jobs.
Risultato<Archivio> carica_archivio(const std::string& percorso);

// Parses archive bytes (no normalisation); the error is the reader's text
// ending with " at line L column C".
Risultato<Archivio> archivio_da_json(std::string_view testo);

// Pretty-prints the archive exactly as it is written to disk.
std::string archivio_in_json(const Archivio& archivio);

// Writes the archive unchanged through a temporary file renamed over the
// target (which keeps the permissions and group of the file it replaces).
// Gives the identity of the file this write put there.
Risultato<piattaforma::IdentitaFile> salva_archivio(const std::string& percorso, const Archivio& archivio);

// The save lock's file beside an archive file: "lavori.json.lock" for
// "lavori.json".
std::string percorso_blocco(const std::string& archivio);

// Takes the save lock of an archive file, creating the archive's folder
// first when it is missing (as a save would). Every instance of the program
// writes a shared archive only while it holds the lock; readers never take
// it. The message is ready to show: who holds the archive and that the user
// may try again shortly, or the system's error.
Risultato<piattaforma::BloccoFile> blocca_archivio(const std::string& percorso,
                                                   const piattaforma::OpzioniBlocco& opzioni = {});

void normalizza_archivio(Archivio& archivio);

// The id a new job gets: one above the largest in the archive (1 when empty),
// or nothing when the largest id is already the highest value an id can hold.
std::optional<std::uint64_t> prossimo_id(const Archivio& archivio);

}  // namespace carvesta
