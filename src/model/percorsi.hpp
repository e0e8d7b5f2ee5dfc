#pragma once
// Archive names and job folder paths: pure text rules, no file system.
//
// Two rule sets: the Windows one (drives, shares, verbatim prefixes, "\" and
// "/" both separators) and the POSIX one ("/" root and separator, "\" inside
// a stored relative folder also a separator, Windows-absolute folders
// recognised as foreign). `nativo` is the set of the platform we build for.

#include <string>
#include <string_view>
#include <vector>

#include "archivio.hpp"
#include "impostazioni.hpp"

namespace carvesta {

namespace percorsi_windows {
bool assoluto(std::string_view percorso);
std::string unisci(std::string_view base, std::string_view aggiunta);
std::string nome_file(std::string_view percorso);  // empty when there is none
std::string genitore(std::string_view percorso);   // empty when there is none
std::string nome_da_percorso(std::string_view percorso);
std::string cartella_lavoro(std::string_view base, std::string_view cartella);
std::string percorso_relativo(std::string_view base, std::string_view scelto);
bool stesso_percorso(std::string_view a, std::string_view b);  // component by component
// A form of the path in which equal paths (by stesso_percorso) are equal texts.
std::string chiave_percorso(std::string_view percorso);
}  // namespace percorsi_windows

namespace percorsi_posix {
bool assoluto(std::string_view percorso);
// A folder written on Windows as absolute (C:\..., \\srv\...): foreign here.
bool assoluto_windows(std::string_view percorso);
std::string unisci(std::string_view base, std::string_view aggiunta);
std::string nome_file(std::string_view percorso);
std::string genitore(std::string_view percorso);
std::string nome_da_percorso(std::string_view percorso);
std::string cartella_lavoro(std::string_view base, std::string_view cartella);
std::string percorso_relativo(std::string_view base, std::string_view scelto);
bool stesso_percorso(std::string_view a, std::string_view b);
std::string chiave_percorso(std::string_view percorso);
}  // namespace percorsi_posix

#ifdef _WIN32
namespace percorsi = percorsi_windows;
#else
namespace percorsi = percorsi_posix;
#endif

// The rules of the platform we run on.
std::string nome_da_percorso(std::string_view percorso);
std::string nome_archivio_corrente(const Impostazioni& impostazioni);
std::string cartella_lavoro(std::string_view base, std::string_view cartella);
std::string percorso_relativo(std::string_view base, std::string_view scelto);
std::vector<Categoria> clona_categorie(const std::vector<Categoria>& categorie);
// A folder written on Windows as absolute (C:\..., \\srv\...) in a shared
// archive while we run elsewhere: it names nothing on this machine and must
// never be resolved against the current folder. Always false on Windows.
bool percorso_windows_straniero(std::string_view percorso);

}  // namespace carvesta
