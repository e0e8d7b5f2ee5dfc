#pragma once
#include <string_view>

namespace carvesta {

inline constexpr std::string_view VERSIONE = "1.4.0";
inline constexpr std::string_view USER_AGENT = "CarvestaLavori/1.4.0";
inline constexpr std::string_view NOME_PROGRAMMA = "Mappa lavori Carvesta";

}  // namespace carvesta
