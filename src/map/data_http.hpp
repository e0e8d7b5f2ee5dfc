#pragma once
// HTTP dates: the preferred fixed form and the two obsolete ones a recipient
// must still read.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace carvesta::cache_http {

// Whole seconds, as HTTP counts time; wide enough for any four-digit year.
using Istante = std::chrono::sys_seconds;

// Reads "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT" or
// "Sun Nov  6 08:49:37 1994" (surrounding blanks ignored, names in any case).
// A two-digit year is the one in the century that puts it no more than 50
// years after `adesso`. None for anything else or an impossible date.
std::optional<Istante> leggi_data_http(std::string_view testo, Istante adesso);

// The fixed form, to the second.
std::string scrivi_data_http(Istante istante);

}  // namespace carvesta::cache_http
