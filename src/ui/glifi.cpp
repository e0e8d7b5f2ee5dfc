// Stand-ins for characters above U+FFFF and the atlas character set.

#include "ui/glifi.hpp"

#include <bitset>
#include <unordered_map>

#include "model/testo.hpp"

namespace carvesta::ui {

namespace {

constexpr char32_t SOSTITUZIONE = 0xFFFD;
constexpr char32_t MASSIMO_UNICODE = 0x10FFFF;

bool in_uso_privato(char32_t c) { return c >= PRIMO_SOSTITUTO && c <= ULTIMO_SOSTITUTO; }
bool surrogato(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// Control characters have no glyph; the layout handles the few it knows.
bool di_controllo(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// What the program shows: Latin text with its accents, punctuation, arrows
// and the symbols of its labels, buttons and pin presets.
constexpr char32_t INTERVALLI_BASE[][2] = {
    {0x0020, 0x007E},  // Basic Latin
    {0x00A0, 0x017F},  // Latin-1 Supplement, Latin Extended-A
    {0x2000, 0x206F},  // General Punctuation (– — … · ‘ ’ “ ” …)
    {0x20AC, 0x20AC},  // €
    {0x2190, 0x21FF},  // Arrows
    {0x2212, 0x2212},  // −
    {0x2248, 0x2248},  // ≈
    {0x2264, 0x2265},  // ≤ ≥
    {0x25CF, 0x25CF},  // ●
    {0x2600, 0x2600},  // ☀
    {0x2605, 0x2605},  // ★
    {0x26A0, 0x26A1},  // ⚠ ⚡
    {0x2714, 0x2714},  // ✔
    {0x2716, 0x2716},  // ✖
    {0x2757, 0x2757},  // ❗
    {0x27F3, 0x27F3},  // ⟳
    {0x2B06, 0x2B06},  // ⬆
    {0xFFFD, 0xFFFD},  // what ImGui draws for a character it lacks
};

struct Stato {
    std::vector<Sostituto> sostituti;  // sostituti[i].codice == PRIMO_SOSTITUTO + i
    std::unordered_map<char32_t, ImWchar> per_originale;
    std::bitset<0x10000> caratteri;  // below U+FFFF, outside the private-use block
    std::vector<ImWchar> intervalli;
    bool intervalli_aggiornati = false;
    std::uint64_t generazione = 1;

    Stato() {
        for (const auto& intervallo : INTERVALLI_BASE)
            for (char32_t c = intervallo[0]; c <= intervallo[1]; ++c) caratteri.set(c);
        // Calls the member directly: going through stato() here would re-enter the static's own
        // initialisation.
        for (char32_t c : SIMBOLI_ASTRALI) sostituto(c);
    }

    ImWchar sostituto(char32_t c) {
        if (auto trovato = per_originale.find(c); trovato != per_originale.end()) return trovato->second;
        // Codes follow the list's order, so the third character registered gets PRIMO_SOSTITUTO +
        // 2, and da_schermo can find it by index.
        const char32_t codice = PRIMO_SOSTITUTO + static_cast<char32_t>(sostituti.size());
        if (codice > ULTIMO_SOSTITUTO) {
            // The block is used up: this character is lost, as it would be
            // without stand-ins.
            nota(SOSTITUZIONE);
            return static_cast<ImWchar>(SOSTITUZIONE);
        }
        const auto breve = static_cast<ImWchar>(codice);
        sostituti.push_back({c, breve});
        per_originale.emplace(c, breve);
        ++generazione;
        return breve;
    }

    void nota(char32_t c) {
        // A character already known returns here, so repeated text leaves both the ranges and the
        // generation unchanged.
        if (di_controllo(c) || c > 0xFFFF || in_uso_privato(c) || caratteri.test(c)) return;
        caratteri.set(c);
        intervalli_aggiornati = false;
        ++generazione;
    }
};

Stato& stato() {
    static Stato s;
    return s;
}

// The clipboard functions of the platform backend, wrapped.
const char* (*leggi_originale)(void*) = nullptr;
void (*scrivi_originale)(void*, const char*) = nullptr;

// The static string keeps the returned pointer valid until the next call, as ImGui reads it after
// this function has returned.
const char* leggi_appunti(void* dati_utente) {
    static std::string tradotto;
    const char* testo = leggi_originale ? leggi_originale(dati_utente) : nullptr;
    if (!testo) return nullptr;
    tradotto = a_schermo(std::string_view(testo));
    return tradotto.c_str();
}

void scrivi_appunti(void* dati_utente, const char* testo) {
    if (!scrivi_originale) return;
    const std::string tradotto = da_schermo(std::string_view(testo ? testo : ""));
    scrivi_originale(dati_utente, tradotto.c_str());
}

}  // namespace

ImWchar a_schermo(char32_t c) {
    Stato& s = stato();
    if (c > MASSIMO_UNICODE || surrogato(c)) c = SOSTITUZIONE;
    if (c > 0xFFFF || in_uso_privato(c)) return s.sostituto(c);
    s.nota(c);
    return static_cast<ImWchar>(c);
}

char32_t da_schermo(ImWchar c) {
    const char32_t codice = c;
    if (!in_uso_privato(codice)) return codice;
    const auto& sostituti = stato().sostituti;
    const std::size_t indice = codice - PRIMO_SOSTITUTO;
    // A code in the block that was never given out comes back unchanged.
    return indice < sostituti.size() ? sostituti[indice].originale : codice;
}

std::string a_schermo(std::string_view testo) {
    std::string uscita;
    uscita.reserve(testo.size());
    for (std::size_t pos = 0; pos < testo.size();) aggiungi_utf8(uscita, a_schermo(decodifica_utf8(testo, pos)));
    return uscita;
}

std::string da_schermo(std::string_view testo) {
    std::string uscita;
    uscita.reserve(testo.size());
    for (std::size_t pos = 0; pos < testo.size();) {
        const char32_t c = decodifica_utf8(testo, pos);
        // Only a character ImGui can hold can be a stand-in.
        aggiungi_utf8(uscita, c <= 0xFFFF ? da_schermo(static_cast<ImWchar>(c)) : c);
    }
    return uscita;
}

void inoltra_carattere(unsigned int c) {
    if (c == 0 || !ImGui::GetCurrentContext()) return;
    ImGui::GetIO().AddInputCharacter(a_schermo(static_cast<char32_t>(c)));
}

void collega_appunti() {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    // Wrapping twice would save the wrappers as the originals, and each would then call itself
    // without end.
    if (io.GetClipboardTextFn == leggi_appunti) return;
    leggi_originale = io.GetClipboardTextFn;
    scrivi_originale = io.SetClipboardTextFn;
    io.GetClipboardTextFn = leggi_appunti;
    io.SetClipboardTextFn = scrivi_appunti;
}

const std::vector<Sostituto>& sostituti() { return stato().sostituti; }

// Rebuilt only after a new ordinary character. The reference is to the shared vector, which that
// rebuild rewrites in place.
const std::vector<ImWchar>& intervalli_atlante() {
    Stato& s = stato();
    if (!s.intervalli_aggiornati) {
        s.intervalli.clear();
        // Starts at 1 because 0 ends the list. The 32-bit counter can pass 0xFFFF and stop, where
        // a 16-bit one would wrap round.
        for (char32_t c = 1; c <= 0xFFFF; ++c) {
            if (!s.caratteri.test(c)) continue;
            // Neighbours join into one inclusive pair: U+2264 and U+2265 alone give 0x2264,
            // 0x2265.
            char32_t fine = c;
            while (fine < 0xFFFF && s.caratteri.test(fine + 1)) ++fine;
            s.intervalli.push_back(static_cast<ImWchar>(c));
            s.intervalli.push_back(static_cast<ImWchar>(fine));
            c = fine;
        }
        s.intervalli.push_back(0);
        s.intervalli_aggiornati = true;
    }
    return s.intervalli;
}

std::uint64_t generazione() { return stato().generazione; }

}  // namespace carvesta::ui
