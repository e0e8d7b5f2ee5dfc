#pragma once
// The disk store of the HTTP cache: one file per URL in one folder, which
// several threads and program instances may share. Each file is written
// whole to a temporary file of its own beside it and renamed over the old
// one, so a reader sees an entry either as it was or as it is; a file that is
// short, damaged or of another URL reads as no entry.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "map/regole_cache.hpp"
#include "piattaforma/risultato.hpp"

namespace carvesta::cache_http {

// Hex digits (lower case) of the SHA-256 digest of the bytes.
std::string sha256_esadecimale(std::string_view dati);

// The bytes of an entry as they are stored, and back; none for anything that
// is not one whole entry of this format.
std::string serializza(const VoceCache& voce);
std::optional<VoceCache> deserializza(std::string_view dati);

class DepositoCache {
public:
    // The folder is not created until the first write.
    explicit DepositoCache(std::string cartella);

    const std::string& cartella() const { return cartella_; }

    // The file of a URL's entry: the hex SHA-256 of the URL in the folder.
    std::string percorso_voce(std::string_view url) const;

    // The stored entry of the URL; none when there is none or it cannot be used.
    std::optional<VoceCache> leggi(const std::string& url) const;

    // Stores the entry under its URL, replacing the one there.
    Esito scrivi(const VoceCache& voce) const;

    // Drops the URL's entry; one that is not there is no failure.
    Esito rimuovi(const std::string& url) const;

private:
    std::string cartella_;
};

inline constexpr std::uintmax_t DIMENSIONE_MASSIMA_CACHE = 500ull * 1024 * 1024;
// How often, at most, a caller runs `limita_dimensione` (off the UI thread).
inline constexpr std::chrono::minutes INTERVALLO_LIMITE{1};

struct EsitoLimite {
    std::size_t rimossi = 0;
    std::uintmax_t byte_rimasti = 0;
};

// Removes the entries written longest ago until the entries of the folder
// take at most `massimo` bytes; also removes temporary files left over by a
// write that never ended (older than an hour). Other files are left alone.
EsitoLimite limita_dimensione(const std::string& cartella, std::uintmax_t massimo);

}  // namespace carvesta::cache_http
