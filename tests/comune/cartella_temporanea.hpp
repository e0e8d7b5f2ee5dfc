#pragma once
// A fresh temporary folder for a test, and the per-user folders pointed into
// one; both put everything back when they go.

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace carvesta::prova {

class CartellaTemporanea {
public:
    explicit CartellaTemporanea(std::string_view prefisso = "carvesta") {
        std::string modello = (std::filesystem::temp_directory_path() / (std::string(prefisso) + "-XXXXXX")).string();
        if (!::mkdtemp(modello.data())) throw std::runtime_error("cartella temporanea non creata");
        percorso_ = modello;
    }
    // Also what a test made unreadable or unwritable goes.
    ~CartellaTemporanea() {
        std::error_code ignorato;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 percorso_, std::filesystem::directory_options::skip_permission_denied, ignorato);
             !ignorato && it != std::filesystem::recursive_directory_iterator(); it.increment(ignorato)) {
            if (it->is_directory(ignorato) && !it->is_symlink(ignorato))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignorato);
        }
        std::filesystem::permissions(percorso_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignorato);
        std::filesystem::remove_all(percorso_, ignorato);
    }
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;

    const std::filesystem::path& percorso() const { return percorso_; }
    std::string testo() const { return percorso_.string(); }
    std::string operator/(std::string_view nome) const { return (percorso_ / nome).string(); }
    std::string file(std::string_view nome) const { return *this / nome; }

    // The names the folder (or a folder inside it) holds, sorted.
    std::vector<std::string> contenuto(std::string_view sotto = {}) const {
        std::vector<std::string> nomi;
        for (const auto& voce : std::filesystem::directory_iterator(percorso_ / sotto))
            nomi.push_back(voce.path().filename().string());
        std::sort(nomi.begin(), nomi.end());
        return nomi;
    }

private:
    std::filesystem::path percorso_;
};

// HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME pointed at "home", "config" and
// "cache" inside `radice` (not created), for as long as this lives; the
// variables and the current folder are then put back, whatever the test
// changed them to.
class CartelleUtente {
public:
    static constexpr std::array<const char*, 3> VARIABILI = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};

    explicit CartelleUtente(const std::filesystem::path& radice) : corrente_(std::filesystem::current_path()) {
        for (std::size_t i = 0; i < VARIABILI.size(); ++i) {
            const char* valore = std::getenv(VARIABILI[i]);
            salvate_[i] = valore ? std::optional<std::string>(valore) : std::nullopt;
        }
        imposta("HOME", (radice / "home").string());
        imposta("XDG_CONFIG_HOME", (radice / "config").string());
        imposta("XDG_CACHE_HOME", (radice / "cache").string());
    }
    ~CartelleUtente() {
        std::error_code ignorato;
        std::filesystem::current_path(corrente_, ignorato);
        for (std::size_t i = 0; i < VARIABILI.size(); ++i) imposta(VARIABILI[i], salvate_[i]);
    }
    CartelleUtente(const CartelleUtente&) = delete;
    CartelleUtente& operator=(const CartelleUtente&) = delete;

    // Sets the variable, or removes it for none.
    static void imposta(const char* nome, const std::optional<std::string>& valore) {
        if (valore)
            ::setenv(nome, valore->c_str(), 1);
        else
            ::unsetenv(nome);
    }

private:
    std::filesystem::path corrente_;
    std::array<std::optional<std::string>, 3> salvate_;
};

}  // namespace carvesta::prova
