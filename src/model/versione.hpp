#pragma once
// The program's name, version and the names every layer shares. The version
// and the default update repository come from the build (CMake's project
// version and the CARVESTA_REPO_AGGIORNAMENTI cache entry), so they are
// written in one place.

#include <string_view>

#ifndef CARVESTA_VERSIONE
#error "CARVESTA_VERSIONE comes from the build (src/model/CMakeLists.txt)"
#endif
#ifndef CARVESTA_REPO_AGGIORNAMENTI
#error "CARVESTA_REPO_AGGIORNAMENTI comes from the build (src/model/CMakeLists.txt)"
#endif

namespace carvesta {

inline constexpr std::string_view VERSIONE = CARVESTA_VERSIONE;
inline constexpr std::string_view USER_AGENT = "CarvestaLavori/" CARVESTA_VERSIONE;
inline constexpr std::string_view NOME_PROGRAMMA = "Mappa lavori Carvesta";
inline constexpr std::string_view REPO_AGGIORNAMENTI_PREDEFINITO = CARVESTA_REPO_AGGIORNAMENTI;
// The settings file in the settings folder.
inline constexpr std::string_view FILE_IMPOSTAZIONI = "impostazioni.json";

}  // namespace carvesta
