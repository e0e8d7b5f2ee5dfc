#pragma once
// The program's one JSON reader and one JSON writer.
//
// Reading is strict RFC 8259 JSON over UTF-8 bytes: whitespace is space, tab,
// line feed and carriage return; no comments, no byte-order mark, no trailing
// commas; strings must be valid UTF-8 (escaped surrogates must pair up);
// nesting deeper than PROFONDITA_MASSIMA arrays and objects is refused so a
// hostile file cannot exhaust the stack. A number that overflows a double
// (1e400) is an error; one that underflows reads as zero.
//
// Every error is thrown as ErroreJson whose text ends with
// " at line L column C" (both from 1; the column counts characters).
//
// Two ways to read:
//  - Lettore, a pull cursor: the caller asks for the next value of the form it
//    expects and gets a positioned error when the text holds something else.
//    Records are read straight into their structs, fast and without a tree.
//  - analizza(), which builds a Valore tree (objects keep their key order and
//    refuse a repeated key) for small answers such as web-service replies.
//
// Scrittore pretty-prints: line feeds, two spaces of indent per level, one key
// or element per line, "[]" and "{}" when empty, shortest round-trip floats
// with ".0" for integral values, non-finite floats as null, and only the
// escapes \" \\ \b \t \n \f \r and \u00xx for the other control characters.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <functional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "piattaforma/risultato.hpp"

namespace carvesta::json {

inline constexpr std::size_t PROFONDITA_MASSIMA = 512;

class ErroreJson : public std::runtime_error {
public:
    ErroreJson(std::string testo, std::size_t riga, std::size_t colonna);
    std::size_t riga() const { return riga_; }
    std::size_t colonna() const { return colonna_; }

private:
    std::size_t riga_;
    std::size_t colonna_;
};

enum class Tipo { Null, Booleano, Numero, Stringa, Array, Oggetto };

// "null", "boolean", "number", "string", "array", "object".
std::string_view nome_tipo(Tipo tipo);

// The text of a number as it stands in the input.
struct Numero {
    std::string_view testo;
    bool intero = false;  // no fraction and no exponent
};

class Lettore {
public:
    explicit Lettore(std::string_view testo);

    // Skips whitespace and tells the form of the next value without reading
    // it. Fails at the end of the input or on a character no value starts with.
    Tipo guarda();

    // Readers of one value; each fails with "invalid type: X, expected Y"
    // (Y from `atteso`) when the next value has another form.
    void leggi_null();
    bool leggi_booleano(std::string_view atteso = "a boolean");
    double leggi_double(std::string_view atteso = "f64");
    // A plain decimal integer without fraction or exponent within the range.
    std::uint64_t leggi_naturale(std::uint64_t massimo = UINT64_MAX, std::string_view atteso = "u64");
    std::int64_t leggi_intero(std::string_view atteso = "i64");
    Numero leggi_numero(std::string_view atteso = "a number");
    std::string leggi_stringa(std::string_view atteso = "a string");
    // As leggi_stringa; the view holds until the next call on this reader.
    std::string_view leggi_vista(std::string_view atteso = "a string");

    // Arrays: entra_array() reads "[", then each call of elemento() answers
    // whether another element follows (reading the "," before it) or reads
    // the closing "]" and answers false. Read each element before asking again.
    void entra_array(std::string_view atteso = "an array");
    bool elemento();

    // Objects: entra_oggetto() reads "{", then each call of chiave() gives the
    // next key (reading the "," before it and the ":" after it) or reads "}"
    // and gives false. Read or skip the key's value before asking again.
    // The key view holds until the next call on this reader.
    void entra_oggetto(std::string_view atteso = "an object");
    bool chiave(std::string_view& chiave);

    // Skips one whole value of any form, checking its syntax.
    void salta();
    // As salta(); a key that stands twice in one object of the value is an
    // error as well.
    void salta_senza_chiavi_ripetute();

    // Only whitespace may follow.
    void termina();

    // Offset of the value guarda() last looked at (or of the next byte).
    std::size_t inizio() const { return inizio_; }
    std::size_t posizione() const { return pos_; }

    [[noreturn]] void errore(const std::string& testo) const;  // at inizio()
    [[noreturn]] void errore_a(std::size_t offset, const std::string& testo) const;
    // "invalid type: <form of the next value>, expected <atteso>".
    [[noreturn]] void tipo_errato(std::string_view atteso);

private:
    void spazi();
    char attuale() const { return pos_ < testo_.size() ? testo_[pos_] : '\0'; }
    void parola(std::string_view parola);
    Numero numero_grezzo();
    std::string_view stringa_grezza();  // at the opening quote
    void sequenza_utf8();               // at a byte >= 0x80 inside a string
    unsigned esadecimale4();
    void apri();
    void chiudi();

    std::string_view testo_;
    std::size_t pos_ = 0;
    std::size_t inizio_ = 0;
    std::size_t profondita_ = 0;
    bool primo_ = false;  // just inside "[" or "{": no element read yet
    std::string buffer_;
};

// How much a record's text must hold.
enum class Campi {
    // The program's own files: a missing key or a shorter array leaves the
    // remaining fields alone, and an unknown key's value is only checked for
    // its syntax.
    Facoltativi,
    // Web-service answers: every field must be there, in either form, and a
    // repeated key is an error also inside the value of an unknown key.
    Obbligatori,
};

// The keys of one object seen so far, to tell a repeated one in constant
// time however many distinct keys a hostile file puts in one object: their
// bytes one after the other in a single buffer, and an open-addressing table
// of their hashes and places in it (no allocation per key, few cache lines
// touched per look-up).
class ChiaviViste {
public:
    // Adds the key; false when it was there already.
    bool inserisci(std::string_view chiave) {
        if ((usate_ + 1) * 2 > tabella_.size()) cresci();
        const std::size_t hash = std::hash<std::string_view>{}(chiave);
        const std::size_t maschera = tabella_.size() - 1;
        for (std::size_t i = hash & maschera;; i = (i + 1) & maschera) {
            Voce& v = tabella_[i];
            if (v.lunghezza == VUOTA) {
                v = Voce{hash, byte_.size(), chiave.size()};
                byte_.append(chiave);
                ++usate_;
                return true;
            }
            if (v.hash == hash && std::string_view(byte_).substr(v.inizio, v.lunghezza) == chiave) return false;
        }
    }

private:
    static constexpr std::size_t VUOTA = static_cast<std::size_t>(-1);
    struct Voce {
        std::size_t hash = 0;
        std::size_t inizio = 0;
        std::size_t lunghezza = VUOTA;
    };

    void cresci() {
        std::vector<Voce> vecchia(tabella_.empty() ? 16 : tabella_.size() * 2);
        vecchia.swap(tabella_);
        const std::size_t maschera = tabella_.size() - 1;
        for (const Voce& v : vecchia) {
            if (v.lunghezza == VUOTA) continue;
            std::size_t i = v.hash & maschera;
            while (tabella_[i].lunghezza != VUOTA) i = (i + 1) & maschera;
            tabella_[i] = v;
        }
    }

    std::string byte_;
    std::vector<Voce> tabella_;
    std::size_t usate_ = 0;
};

// Reads one record: an object whose keys (`campi`, in field order) may come
// in any order, an unknown key skipped with its value and a repeated key an
// error; or an array of the field values in that order, a longer one an
// error. `nome` names the record in errors ("struct Lavoro"); leggi_campo(k)
// reads field k.
template <class LeggiCampo>
void leggi_record(Lettore& lettore, std::string_view nome, std::initializer_list<std::string_view> campi,
                  LeggiCampo&& leggi_campo, Campi modo = Campi::Facoltativi) {
    const std::size_t n = campi.size();
    const bool obbligatori = modo == Campi::Obbligatori;
    const Tipo tipo = lettore.guarda();
    if (tipo == Tipo::Array) {
        lettore.entra_array();
        for (std::size_t k = 0; k < n; ++k) {
            if (!lettore.elemento()) {
                // At the closing "]".
                if (obbligatori)
                    lettore.errore_a(lettore.posizione() - 1, "invalid length " + std::to_string(k) + ", expected " +
                                                                   std::string(nome) + " with " + std::to_string(n) +
                                                                   " elements");
                return;
            }
            leggi_campo(k);
        }
        if (lettore.elemento()) {
            (void)lettore.guarda();
            lettore.errore("trailing element, expected " + std::string(nome) + " with " + std::to_string(n) +
                           " elements");
        }
        return;
    }
    if (tipo != Tipo::Oggetto) lettore.tipo_errato(nome);
    lettore.entra_oggetto();
    std::uint64_t letti = 0;  // one bit per field (records have far fewer than 64)
    ChiaviViste ignoti;  // unknown keys seen so far
    std::size_t prossimo = 0;  // files usually hold the keys in field order
    std::string_view chiave;
    while (lettore.chiave(chiave)) {
        std::size_t k = n;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (prossimo + i) % n;
            if (campi.begin()[j] == chiave) {
                k = j;
                break;
            }
        }
        if (k == n) {
            if (!ignoti.inserisci(chiave)) lettore.errore("duplicate field `" + std::string(chiave) + "`");
            if (obbligatori) lettore.salta_senza_chiavi_ripetute();
            else lettore.salta();
            continue;
        }
        if (letti & (std::uint64_t{1} << k)) lettore.errore("duplicate field `" + std::string(chiave) + "`");
        letti |= std::uint64_t{1} << k;
        prossimo = k + 1 == n ? 0 : k + 1;
        leggi_campo(k);
    }
    if (!obbligatori) return;
    for (std::size_t k = 0; k < n; ++k) {
        // At the closing "}".
        if (!(letti & (std::uint64_t{1} << k)))
            lettore.errore_a(lettore.posizione() - 1, "missing field `" + std::string(campi.begin()[k]) + "`");
    }
}

// A parsed value tree.
class Valore {
public:
    using Array = std::vector<Valore>;
    using Oggetto = std::vector<std::pair<std::string, Valore>>;

    Valore() = default;  // null
    Valore(std::nullptr_t) {}
    Valore(bool b) : dato_(b) {}
    Valore(double d) : dato_(NumeroValore{d, {}}) {}
    Valore(std::int64_t n);
    Valore(std::uint64_t n);
    Valore(int n) : Valore(static_cast<std::int64_t>(n)) {}
    Valore(std::string s) : dato_(std::move(s)) {}
    Valore(const char* s) : dato_(std::string(s)) {}
    Valore(Array a) : dato_(std::move(a)) {}
    Valore(Oggetto o) : dato_(std::move(o)) {}

    Tipo tipo() const { return static_cast<Tipo>(dato_.index()); }
    bool null() const { return tipo() == Tipo::Null; }

    // Each accessor gives nothing (nullptr) when the value has another form.
    const bool* booleano() const { return std::get_if<bool>(&dato_); }
    const double* numero() const;
    // The number as an exact integer: written without fraction or exponent
    // and within range.
    std::optional<std::int64_t> intero() const;
    std::optional<std::uint64_t> naturale() const;
    const std::string* stringa() const { return std::get_if<std::string>(&dato_); }
    const Array* array() const { return std::get_if<Array>(&dato_); }
    const Oggetto* oggetto() const { return std::get_if<Oggetto>(&dato_); }
    // The member with this key of an object; nullptr when there is none.
    const Valore* membro(std::string_view chiave) const;

    bool operator==(const Valore&) const = default;

private:
    friend Valore leggi_valore(Lettore& lettore);
    struct NumeroValore {
        double valore = 0.0;
        std::string testo;  // the integer's digits when read or made from one
        bool operator==(const NumeroValore&) const = default;
    };
    std::variant<std::monostate, bool, NumeroValore, std::string, Array, Oggetto> dato_;
};

// Reads one value at the reader's position (a repeated key is an error).
Valore leggi_valore(Lettore& lettore);

// Parses a whole text holding one value; the error text ends with the position.
Risultato<Valore> analizza(std::string_view testo);

class Scrittore {
public:
    void apri_oggetto();
    void chiave(std::string_view chiave);  // the key's value comes next
    void chiudi_oggetto();
    void apri_array();
    void chiudi_array();

    void null();
    void booleano(bool valore);
    void naturale(std::uint64_t valore);
    void intero(std::int64_t valore);
    void numero(double valore);
    void stringa(std::string_view valore);
    void valore(const Valore& valore);

    const std::string& testo() const { return testo_; }
    std::string prendi() { return std::move(testo_); }
    void riserva(std::size_t byte) { testo_.reserve(byte); }

private:
    void prima_del_valore();
    void a_capo();

    std::string testo_;
    std::size_t livello_ = 0;
    bool primo_ = false;
    bool dopo_chiave_ = false;
};

// Pretty-prints one value tree.
std::string scrivi(const Valore& valore);

// Appends the escaped string, quotes included.
void scrivi_stringa(std::string& uscita, std::string_view testo);

// Appends the shortest round-trip form, ".0" after an integral one, null for
// a non-finite value.
void scrivi_numero(std::string& uscita, double valore);

}  // namespace carvesta::json
