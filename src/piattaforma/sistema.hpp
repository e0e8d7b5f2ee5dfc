#pragma once
// What the program asks of the operating system besides files: its own
// executable, the file manager and starting a process.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "piattaforma/risultato.hpp"

namespace carvesta::piattaforma {

// Path of the running executable, read once on the first call and kept for
// the rest of the run; none when the system cannot tell it.
const std::optional<std::string>& percorso_eseguibile();

// Shows an absolute folder in the file manager, which gets it as its one
// argument; no shell is involved, and the manager is not waited for.
// Nothing on success, else the system's error text.
Esito apri_nel_file_manager(const std::string& cartella);

// Opens a web address in the browser, through the same opener, the address
// its one argument. Only http and https addresses with no control characters
// are opened; anything else fails without starting anything.
Esito apri_nel_browser(const std::string& indirizzo);

// True for an address the browser may be given: "http://" or "https://"
// (any letter case) followed by a host, and no control character.
bool indirizzo_web(const std::string& indirizzo);

// Starts the program at `eseguibile` as a new process with no arguments, the
// environment of this one and no descriptors beyond 0 to 2. It is not waited
// for. Nothing on success, else the system's error text.
Esito avvia_processo(const std::string& eseguibile);

// The arguments this program was started with, after its own name; read
// once on the first call (empty when the system cannot tell them).
const std::vector<std::string>& argomenti_programma();

// As `avvia_processo`, with `argomenti` after the program's name.
Esito avvia_processo(const std::string& eseguibile, const std::vector<std::string>& argomenti);

// What an ELF header says about the machine code it holds.
struct IdentitaElf {
    std::uint8_t classe = 0;    // 1: 32-bit, 2: 64-bit
    std::uint8_t ordine = 0;    // byte order, 1: little endian, 2: big endian
    std::uint16_t macchina = 0; // the processor (e_machine)

    bool operator==(const IdentitaElf&) const = default;
};

// Bytes of a file's start that `identita_elf` needs.
inline constexpr std::size_t LUNGHEZZA_INTESTAZIONE_ELF = 20;

// The identity in the first bytes of a file; none when they are not the start
// of an ELF file of a known class and byte order.
std::optional<IdentitaElf> identita_elf(std::string_view inizio);

// The running program's own identity, read once from its executable.
const std::optional<IdentitaElf>& identita_elf_in_esecuzione();

}  // namespace carvesta::piattaforma
