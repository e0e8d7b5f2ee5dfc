// The strict JSON reader (pull cursor and value tree) and the pretty writer.

#include "model/json.hpp"
#include "model/numeri.hpp"
#include "model/testo.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace carvesta::json {

namespace {

std::string con_posizione(std::string testo, std::size_t riga, std::size_t colonna) {
    testo += " at line ";
    testo += std::to_string(riga);
    testo += " column ";
    testo += std::to_string(colonna);
    return testo;
}

bool e_cifra(char c) { return c >= '0' && c <= '9'; }

// Decimal digits within [0, massimo]; none on overflow.
std::optional<std::uint64_t> cifre_in_naturale(std::string_view cifre, std::uint64_t massimo) {
    // The unsigned conversion takes no sign, so "-0" must be handled by the caller first. The end
    // check refuses text with anything after the digits, and empty text gives none.
    std::uint64_t valore = 0;
    const auto [fine, errore] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), valore);
    if (errore != std::errc{} || fine != cifre.data() + cifre.size() || valore > massimo) return std::nullopt;
    return valore;
}

// How an unexpected value is named in "invalid type: X, expected Y".
std::string descrivi(Tipo tipo, std::string_view testo, std::size_t inizio) {
    // Works from the first byte, before the value itself has been checked: a damaged `tru` is
    // still named boolean `true`.
    switch (tipo) {
    case Tipo::Null:
        return "null";
    case Tipo::Booleano:
        return testo[inizio] == 't' ? "boolean `true`" : "boolean `false`";
    case Tipo::Numero: {
        std::size_t fine = inizio;
        bool intero = true;
        // This scan is loose and stops after 40 bytes, so a huge number cannot swell the message.
        // `12.5,` gives floating point `12.5`.
        while (fine < testo.size() && fine - inizio < 40) {
            const char c = testo[fine];
            if (c == '.' || c == 'e' || c == 'E') intero = false;
            else if (!e_cifra(c) && c != '-' && c != '+') break;
            ++fine;
        }
        return std::string(intero ? "integer `" : "floating point `") +
               std::string(testo.substr(inizio, fine - inizio)) + "`";
    }
    case Tipo::Stringa:
        return "string";
    case Tipo::Array:
        return "sequence";
    case Tipo::Oggetto:
        return "map";
    }
    return "value";
}

}  // namespace

ErroreJson::ErroreJson(std::string testo, std::size_t riga, std::size_t colonna)
    : std::runtime_error(con_posizione(std::move(testo), riga, colonna)), riga_(riga), colonna_(colonna) {}

// These are the JSON names; descrivi uses "sequence" and "map" for the same two container types in
// its messages.
std::string_view nome_tipo(Tipo tipo) {
    switch (tipo) {
    case Tipo::Null: return "null";
    case Tipo::Booleano: return "boolean";
    case Tipo::Numero: return "number";
    case Tipo::Stringa: return "string";
    case Tipo::Array: return "array";
    case Tipo::Oggetto: return "object";
    }
    return "value";
}

// ---------------------------------------------------------------- Lettore

namespace {

// The value of a number just read (the reader's position still at its start
// for the message): too large is an error, too small reads as zero.
double in_double(const Lettore& l, std::string_view testo) {
    // Both error calls throw, so the dereferences below are reached only with a value present.
    const std::optional<double> valore = numero_decimale(testo);
    if (!valore) l.errore("invalid number");
    if (std::isinf(*valore)) l.errore("number out of range");
    return *valore;
}

}  // namespace


// Numbers and escape-free strings are handed out as slices of this text, so the caller's bytes
// must outlive those results.
Lettore::Lettore(std::string_view testo) : testo_(testo) {}

void Lettore::errore_a(std::size_t offset, const std::string& testo) const {
    if (offset > testo_.size()) offset = testo_.size();
    std::size_t riga = 1;
    std::size_t inizio_riga = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (testo_[i] == '\n') {
            ++riga;
            inizio_riga = i + 1;
        }
    }
    // Columns count characters: every byte but the UTF-8 continuation bytes.
    std::size_t colonna = 1;
    for (std::size_t i = inizio_riga; i < offset; ++i)
        if ((static_cast<unsigned char>(testo_[i]) & 0xC0) != 0x80) ++colonna;
    throw ErroreJson(testo, riga, colonna);
}

// Reports at the start of the last value or key looked at, not at pos_, which may already be past
// it.
void Lettore::errore(const std::string& testo) const { errore_a(inizio_, testo); }

void Lettore::spazi() {
    while (pos_ < testo_.size()) {
        const char c = testo_[pos_];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') break;
        ++pos_;
    }
}

// Classifies the next value by its first byte and consumes only the blanks before it, so calling
// it again gives the same answer; tipo_errato relies on that. The literal or number itself is
// checked later, by the method that reads it.
Tipo Lettore::guarda() {
    spazi();
    // Set before the end-of-input check, because errore reports at this offset.
    inizio_ = pos_;
    if (pos_ >= testo_.size()) errore("EOF while parsing a value");
    switch (testo_[pos_]) {
    case 'n': return Tipo::Null;
    case 't':
    case 'f': return Tipo::Booleano;
    case '"': return Tipo::Stringa;
    case '[': return Tipo::Array;
    case '{': return Tipo::Oggetto;
    case '-':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': return Tipo::Numero;
    default: break;
    }
    // Only the very start of the input gets this clearer message; the same bytes elsewhere fall
    // through to "expected value".
    if (pos_ == 0 && testo_.substr(0, 3) == "\xEF\xBB\xBF") errore("byte-order mark not allowed");
    errore("expected value");
}

// Always throws, since guarda or errore ends it, so a caller that gets past its type check has the
// type it asked for.
void Lettore::tipo_errato(std::string_view atteso) {
    const Tipo tipo = guarda();
    errore("invalid type: " + descrivi(tipo, testo_, inizio_) + ", expected " + std::string(atteso));
}

// Comparing byte by byte puts the error on the first wrong character. What follows the word is not
// looked at: `nullx` passes here and is refused by the next step, such as termina or elemento.
void Lettore::parola(std::string_view p) {
    for (char c : p) {
        if (pos_ >= testo_.size()) errore_a(pos_, "EOF while parsing a value");
        if (testo_[pos_] != c) errore_a(pos_, "expected ident");
        ++pos_;
    }
}

void Lettore::leggi_null() {
    if (guarda() != Tipo::Null) tipo_errato("null");
    parola("null");
}

bool Lettore::leggi_booleano(std::string_view atteso) {
    if (guarda() != Tipo::Booleano) tipo_errato(atteso);
    if (testo_[pos_] == 't') {
        parola("true");
        return true;
    }
    parola("false");
    return false;
}

// Checks the number grammar and returns the slice without converting it. `intero` tells how the
// number is written, not its value: `1e2` and `1.0` both count as non-integers. pos_ must already
// stand on the first character.
Numero Lettore::numero_grezzo() {
    const std::size_t inizio = pos_;
    bool intero = true;
    if (attuale() == '-') ++pos_;
    // A leading zero ends the integer part, so `01` stops after the 0 and the stray 1 is refused
    // by whatever reads next.
    if (attuale() == '0') {
        ++pos_;
    } else if (e_cifra(attuale())) {
        while (e_cifra(attuale())) ++pos_;
    } else {
        errore_a(pos_, pos_ >= testo_.size() ? "EOF while parsing a value" : "invalid number");
    }
    if (attuale() == '.') {
        intero = false;
        ++pos_;
        // At least one digit must follow the point: `1.` is an error, as is `1e+` in the exponent
        // below.
        if (!e_cifra(attuale()))
            errore_a(pos_, pos_ >= testo_.size() ? "EOF while parsing a value" : "invalid number");
        while (e_cifra(attuale())) ++pos_;
    }
    if (attuale() == 'e' || attuale() == 'E') {
        intero = false;
        ++pos_;
        if (attuale() == '+' || attuale() == '-') ++pos_;
        if (!e_cifra(attuale()))
            errore_a(pos_, pos_ >= testo_.size() ? "EOF while parsing a value" : "invalid number");
        while (e_cifra(attuale())) ++pos_;
    }
    return Numero{testo_.substr(inizio, pos_ - inizio), intero};
}

Numero Lettore::leggi_numero(std::string_view atteso) {
    if (guarda() != Tipo::Numero) tipo_errato(atteso);
    return numero_grezzo();
}

double Lettore::leggi_double(std::string_view atteso) {
    const Numero n = leggi_numero(atteso);
    return in_double(*this, n.testo);
}

// Accepts 0 to massimo inclusive: with 255 as the limit, 255 passes and 256 is an "invalid value".
// `5.0` is refused as an "invalid type" because of its spelling, although its value is whole.
std::uint64_t Lettore::leggi_naturale(std::uint64_t massimo, std::string_view atteso) {
    const Numero n = leggi_numero(atteso);
    if (!n.intero) errore("invalid type: floating point `" + std::string(n.testo) + "`, expected " + std::string(atteso));
    std::string_view cifre = n.testo;
    // The grammar guarantees at least one digit, so front() has a character to read. `-0` is the
    // one signed form accepted.
    if (cifre.front() == '-') {
        if (cifre != "-0") errore("invalid value: integer `" + std::string(n.testo) + "`, expected " + std::string(atteso));
        return 0;
    }
    const auto valore = cifre_in_naturale(cifre, massimo);
    if (!valore) errore("invalid value: integer `" + std::string(n.testo) + "`, expected " + std::string(atteso));
    return *valore;
}

// The signed conversion takes the minus sign itself. 9223372036854775808, one above the largest
// 64-bit signed value, comes back as out of range and becomes an "invalid value" error.
std::int64_t Lettore::leggi_intero(std::string_view atteso) {
    const Numero n = leggi_numero(atteso);
    if (!n.intero) errore("invalid type: floating point `" + std::string(n.testo) + "`, expected " + std::string(atteso));
    std::int64_t valore = 0;
    const char* inizio = n.testo.data();
    const auto [fine, esito] = std::from_chars(inizio, inizio + n.testo.size(), valore);
    if (esito != std::errc{} || fine != inizio + n.testo.size())
        errore("invalid value: integer `" + std::string(n.testo) + "`, expected " + std::string(atteso));
    return valore;
}

// Exactly four digits are needed, in either case, so the result stays within 0xFFFF. For `00e9`
// the value goes 0, 0, 14, then 14 * 16 + 9 = 233. Surrogates are left to the caller.
unsigned Lettore::esadecimale4() {
    unsigned valore = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos_ >= testo_.size()) errore_a(pos_, "EOF while parsing a string");
        const char c = testo_[pos_];
        unsigned cifra;
        if (c >= '0' && c <= '9') cifra = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') cifra = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') cifra = static_cast<unsigned>(c - 'A' + 10);
        else errore_a(pos_, "invalid escape");
        valore = valore * 16 + cifra;
        ++pos_;
    }
    return valore;
}

void Lettore::sequenza_utf8() {
    const CarattereUtf8 c = leggi_utf8(testo_, pos_);
    if (!c.valido) errore_a(pos_, "invalid unicode code point");
    pos_ += c.lunghezza;
}

// The result is a view either into the input or, once an escape is met, into buffer_. The next
// string with an escape overwrites buffer_, so a caller that needs the text longer must copy it
// before reading on. pos_ must stand on the opening quote.
std::string_view Lettore::stringa_grezza() {
    ++pos_;  // the opening quote
    const std::size_t inizio = pos_;
    // Plain run: no escape, no control character, ASCII checked byte by byte.
    for (;;) {
        if (pos_ >= testo_.size()) errore_a(pos_, "EOF while parsing a string");
        const unsigned char c = static_cast<unsigned char>(testo_[pos_]);
        if (c == '"') {
            ++pos_;
            // pos_ is already past the closing quote, hence the 1 taken off: for `"ab"` at offset
            // 0 the length is 4 - 1 - 1 = 2.
            return testo_.substr(inizio, pos_ - 1 - inizio);
        }
        // pos_ stays on the backslash: the plain part before it is copied to the buffer and the
        // second loop decodes the escape.
        if (c == '\\') break;
        if (c < 0x20) errore_a(pos_, "control character (\\u0000-\\u001F) found while parsing a string");
        if (c >= 0x80) sequenza_utf8();
        else ++pos_;
    }
    // With escapes: the decoded text goes into the buffer.
    buffer_.assign(testo_.data() + inizio, pos_ - inizio);
    for (;;) {
        if (pos_ >= testo_.size()) errore_a(pos_, "EOF while parsing a string");
        const unsigned char c = static_cast<unsigned char>(testo_[pos_]);
        if (c == '"') {
            ++pos_;
            return buffer_;
        }
        if (c < 0x20) errore_a(pos_, "control character (\\u0000-\\u001F) found while parsing a string");
        if (c >= 0x80) {
            const std::size_t da = pos_;
            sequenza_utf8();
            buffer_.append(testo_.data() + da, pos_ - da);
            continue;
        }
        if (c != '\\') {
            buffer_.push_back(static_cast<char>(c));
            ++pos_;
            continue;
        }
        // Kept so that an error can point at the backslash after pos_ has moved on.
        const std::size_t escape = pos_;
        ++pos_;
        if (pos_ >= testo_.size()) errore_a(pos_, "EOF while parsing a string");
        const char e = testo_[pos_++];
        switch (e) {
        case '"': buffer_.push_back('"'); break;
        case '\\': buffer_.push_back('\\'); break;
        case '/': buffer_.push_back('/'); break;
        case 'b': buffer_.push_back('\b'); break;
        case 'f': buffer_.push_back('\f'); break;
        case 'n': buffer_.push_back('\n'); break;
        case 'r': buffer_.push_back('\r'); break;
        case 't': buffer_.push_back('\t'); break;
        case 'u': {
            unsigned cp = esadecimale4();
            // A trailing half may only come second; one that follows a valid leading half is
            // consumed below and never reaches this test.
            if (cp >= 0xDC00 && cp <= 0xDFFF) errore_a(escape, "lone trailing surrogate in hex escape");
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (pos_ + 1 >= testo_.size() || testo_[pos_] != '\\' || testo_[pos_ + 1] != 'u')
                    errore_a(pos_, "unexpected end of hex escape");
                pos_ += 2;
                const unsigned basso = esadecimale4();
                // The second escape is six bytes long, so pos_ - 6 is its backslash.
                if (basso < 0xDC00 || basso > 0xDFFF) errore_a(pos_ - 6, "lone leading surrogate in hex escape");
                cp = 0x10000 + ((cp - 0xD800) << 10) + (basso - 0xDC00);
            }
            aggiungi_utf8(buffer_, cp);
            break;
        }
        default:
            errore_a(escape, "invalid escape");
        }
    }
}

std::string_view Lettore::leggi_vista(std::string_view atteso) {
    if (guarda() != Tipo::Stringa) tipo_errato(atteso);
    return stringa_grezza();
}

// The copy frees the text from buffer_, so it survives later reads; leggi_vista gives no such
// guarantee.
std::string Lettore::leggi_stringa(std::string_view atteso) { return std::string(leggi_vista(atteso)); }

// salta and leggi_valore recurse once per nested container, and this count stops deep input before
// it can exhaust the stack. Exactly PROFONDITA_MASSIMA open levels are allowed.
void Lettore::apri() {
    if (++profondita_ > PROFONDITA_MASSIMA) errore("recursion limit exceeded");
    ++pos_;
    primo_ = true;
}

// One primo_ flag serves all levels. It must be false after a close, because the closed container
// was itself an element and the enclosing one now needs a comma or its own end.
void Lettore::chiudi() {
    ++pos_;
    --profondita_;
    primo_ = false;
}

void Lettore::entra_array(std::string_view atteso) {
    if (guarda() != Tipo::Array) tipo_errato(atteso);
    apri();
}

// True means one element follows, and the caller must read or skip exactly that value before
// calling again. False means the closing bracket has been consumed and the array is finished.
bool Lettore::elemento() {
    spazi();
    if (primo_) {
        primo_ = false;
        if (attuale() == ']') {
            chiudi();
            return false;
        }
        if (pos_ >= testo_.size()) errore_a(pos_, "EOF while parsing a list");
        return true;
    }
    if (pos_ >= testo_.size()) errore_a(pos_, "EOF while parsing a list");
    const char c = testo_[pos_];
    if (c == ']') {
        chiudi();
        return false;
    }
    if (c != ',') errore_a(pos_, "expected `,` or `]`");
    // Remembered so that `[1,]` is reported at the comma rather than at the bracket.
    const std::size_t virgola = pos_;
    ++pos_;
    spazi();
    if (attuale() == ']') errore_a(virgola, "trailing comma");
    return true;
}

void Lettore::entra_oggetto(std::string_view atteso) {
    if (guarda() != Tipo::Oggetto) tipo_errato(atteso);
    apri();
}

// Same protocol as elemento, but true leaves the reader after the colon, ready for the value. The
// key may be a view into buffer_, so it must be used or copied before that value is read.
bool Lettore::chiave(std::string_view& chiave) {
    spazi();
    if (primo_) {
        primo_ = false;
        if (attuale() == '}') {
            chiudi();
            return false;
        }
    } else {
        if (pos_ >= testo_.size()) errore_a(pos_, "EOF while parsing an object");
        const char c = testo_[pos_];
        if (c == '}') {
            chiudi();
            return false;
        }
        if (c != ',') errore_a(pos_, "expected `,` or `}`");
        const std::size_t virgola = pos_;
        ++pos_;
        spazi();
        if (attuale() == '}') errore_a(virgola, "trailing comma");
    }
    if (pos_ >= testo_.size()) errore_a(pos_, "EOF while parsing an object");
    if (testo_[pos_] != '"') errore_a(pos_, "key must be a string");
    // Makes errore and inizio() refer to the key until the value is looked at; leggi_valore uses
    // this to place its duplicate-key error.
    inizio_ = pos_;
    chiave = stringa_grezza();
    spazi();
    if (pos_ >= testo_.size()) errore_a(pos_, "EOF while parsing an object");
    if (testo_[pos_] != ':') errore_a(pos_, "expected `:`");
    ++pos_;
    return true;
}

// Checks syntax without building anything. Number range and repeated keys go unnoticed here:
// `1e999` passes, while leggi_valore refuses it.
void Lettore::salta() {
    switch (guarda()) {
    case Tipo::Null:
        parola("null");
        return;
    case Tipo::Booleano:
        parola(testo_[pos_] == 't' ? "true" : "false");
        return;
    case Tipo::Numero:
        (void)numero_grezzo();
        return;
    case Tipo::Stringa:
        (void)stringa_grezza();
        return;
    case Tipo::Array:
        apri();
        while (elemento()) salta();
        return;
    case Tipo::Oggetto: {
        apri();
        std::string_view k;
        while (chiave(k)) salta();
        return;
    }
    }
}

// Builds the whole tree and drops it, because leggi_valore is what checks for repeated keys.
// Numbers out of range are therefore refused too.
void Lettore::salta_senza_chiavi_ripetute() { (void)leggi_valore(*this); }

// To be called after the outermost value; without it `1 2` would be accepted as 1.
void Lettore::termina() {
    spazi();
    if (pos_ < testo_.size()) errore_a(pos_, "trailing characters");
}

// ---------------------------------------------------------------- Valore

Valore::Valore(std::int64_t n) : dato_(NumeroValore{static_cast<double>(n), std::to_string(n)}) {}
// A double cannot hold all integers above 2^53: 9007199254740993 would become 9007199254740992.
// The decimal text kept beside it lets intero() and naturale() return the exact number.
Valore::Valore(std::uint64_t n) : dato_(NumeroValore{static_cast<double>(n), std::to_string(n)}) {}

// The pointer leads into this value and is valid only while the value lives and keeps its content.
const double* Valore::numero() const {
    const auto* n = std::get_if<NumeroValore>(&dato_);
    return n ? &n->valore : nullptr;
}

// Empty digits mean the number has no exact 64-bit integer form. Values above the signed range
// give none here, but naturale() can still return them.
std::optional<std::int64_t> Valore::intero() const {
    const auto* n = std::get_if<NumeroValore>(&dato_);
    if (!n || n->testo.empty()) return std::nullopt;
    std::int64_t valore = 0;
    const char* inizio = n->testo.data();
    const auto [fine, esito] = std::from_chars(inizio, inizio + n->testo.size(), valore);
    if (esito != std::errc{} || fine != inizio + n->testo.size()) return std::nullopt;
    return valore;
}

// Negative numbers other than "-0" give none, since the unsigned conversion rejects the sign.
std::optional<std::uint64_t> Valore::naturale() const {
    const auto* n = std::get_if<NumeroValore>(&dato_);
    if (!n || n->testo.empty()) return std::nullopt;
    if (n->testo == "-0") return 0;
    return cifre_in_naturale(n->testo, UINT64_MAX);
}

// A linear search that returns the first match. Null means either that the key is absent or that
// this value is not an object.
const Valore* Valore::membro(std::string_view chiave) const {
    const auto* o = oggetto();
    if (!o) return nullptr;
    for (const auto& [k, v] : *o)
        if (k == chiave) return &v;
    return nullptr;
}

Valore leggi_valore(Lettore& l) {
    switch (l.guarda()) {
    case Tipo::Null:
        l.leggi_null();
        return Valore();
    case Tipo::Booleano:
        return Valore(l.leggi_booleano());
    case Tipo::Numero: {
        const Numero n = l.leggi_numero();
        Valore v;
        // The text stays empty for `1.5`, for `1e2` and for integers beyond 64 bits, which then
        // keep only their double.
        Valore::NumeroValore numero{in_double(l, n.testo), {}};
        // An integer keeps its exact digits when a 64-bit integer holds it.
        if (n.intero) {
            std::int64_t i = 0;
            std::uint64_t u = 0;
            const char* inizio = n.testo.data();
            const char* fine = inizio + n.testo.size();
            // Both ranges are tried: the signed one covers negatives, the unsigned one covers
            // 9223372036854775808 to 18446744073709551615.
            const auto ri = std::from_chars(inizio, fine, i);
            const auto ru = std::from_chars(inizio, fine, u);
            // Going through the integer turns `-0` into "0"; the double beside it is unaffected.
            if (ri.ec == std::errc{} && ri.ptr == fine) numero.testo = std::to_string(i);
            else if (ru.ec == std::errc{} && ru.ptr == fine) numero.testo = std::string(n.testo);
        }
        v.dato_ = std::move(numero);
        return v;
    }
    case Tipo::Stringa:
        return Valore(l.leggi_stringa());
    case Tipo::Array: {
        Valore::Array a;
        l.entra_array();
        while (l.elemento()) a.push_back(leggi_valore(l));
        return Valore(std::move(a));
    }
    case Tipo::Oggetto: {
        Valore::Oggetto o;
        ChiaviViste chiavi;
        l.entra_oggetto();
        std::string_view k;
        while (l.chiave(k)) {
            // Taken before the value is read, as reading it moves inizio() away from the key.
            const std::size_t posizione = l.inizio();
            // The copy must come before the value is read: k may point into buffer_, which an
            // escaped string in the value would overwrite.
            std::string nome(k);
            if (!chiavi.inserisci(nome)) l.errore_a(posizione, "duplicate key `" + nome + "`");
            Valore v = leggi_valore(l);
            o.emplace_back(std::move(nome), std::move(v));
        }
        return Valore(std::move(o));
    }
    }
    return Valore();
}

// Turns the reader's exceptions into an error result. Only ErroreJson is caught, so others, such
// as a failed allocation, still reach the caller.
Risultato<Valore> analizza(std::string_view testo) {
    try {
        Lettore l(testo);
        Valore v = leggi_valore(l);
        l.termina();
        return v;
    } catch (const ErroreJson& e) {
        return Errore{e.what()};
    }
}

// ---------------------------------------------------------------- writer

void scrivi_stringa(std::string& uscita, std::string_view testo) {
    static const char esadecimali[] = "0123456789abcdef";
    uscita.push_back('"');
    // `da` marks the start of the text not yet copied, so plain runs are appended in one go. For
    // a"b the quote at 1 flushes "a", writes its escape and sets da to 2; the last append adds
    // "b".
    std::size_t da = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(testo[i]);
        // Bytes from 0x80 up pass unchanged, so the output is valid UTF-8 only if the input was.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        uscita.append(testo.data() + da, i - da);
        da = i + 1;
        switch (c) {
        case '"': uscita += "\\\""; break;
        case '\\': uscita += "\\\\"; break;
        case '\b': uscita += "\\b"; break;
        case '\t': uscita += "\\t"; break;
        case '\n': uscita += "\\n"; break;
        case '\f': uscita += "\\f"; break;
        case '\r': uscita += "\\r"; break;
        default:
            uscita += "\\u00";
            uscita.push_back(esadecimali[c >> 4]);
            uscita.push_back(esadecimali[c & 0xF]);
        }
    }
    uscita.append(testo.data() + da, testo.size() - da);
    uscita.push_back('"');
}

void scrivi_numero(std::string& uscita, double valore) {
    // JSON has no notation for infinities or NaN, so such a value reads back as null, not as a
    // number.
    if (!std::isfinite(valore)) {
        uscita += "null";
        return;
    }
    // The shortest digits that read back to the same value, from the
    // scientific form "d.ddde±x", laid out in plain decimals for moderate
    // magnitudes and with an exponent beyond.
    char buffer[64];
    const auto fine = std::to_chars(buffer, buffer + sizeof buffer, valore, std::chars_format::scientific).ptr;
    const char* p = buffer;
    if (*p == '-') {
        uscita.push_back('-');
        ++p;
    }
    char cifre[24];
    int n = 0;
    for (; p < fine && *p != 'e'; ++p)
        if (*p != '.') cifre[n++] = *p;
    int esponente = 0;
    // At this point p is on the 'e'. from_chars does not accept a plus sign, so it is stepped
    // over; a minus sign is left in place.
    std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, fine, esponente);
    // The decimal point stands after `punto` digits.
    const int punto = esponente + 1;
    // Whole numbers: 1500 arrives as 1.5e+03, giving digits "15" and punto 4, so two zeros are
    // added for "1500.0". The ".0" makes the number read back as floating point. Zero gives "0.0".
    if (n <= punto && punto <= 16) {
        uscita.append(cifre, static_cast<std::size_t>(n));
        uscita.append(static_cast<std::size_t>(punto - n), '0');
        uscita += ".0";
    } else if (0 < punto && punto <= 16) {
        // The point falls inside the digits: 46.3 has digits "463" and punto 2.
        uscita.append(cifre, static_cast<std::size_t>(punto));
        uscita.push_back('.');
        uscita.append(cifre + punto, static_cast<std::size_t>(n - punto));
    } else if (-5 < punto && punto <= 0) {
        // Small values: 0.00012 has digits "12" and punto -3, so three zeros follow the point. The
        // smallest exponent handled here is -5.
        uscita += "0.";
        uscita.append(static_cast<std::size_t>(-punto), '0');
        uscita.append(cifre, static_cast<std::size_t>(n));
    } else {
        // The remaining magnitudes: 1e16 has punto 17 and is written "1e16", while 0.0000012
        // becomes "1.2e-6".
        uscita.push_back(cifre[0]);
        if (n > 1) {
            uscita.push_back('.');
            uscita.append(cifre + 1, static_cast<std::size_t>(n - 1));
        }
        uscita.push_back('e');
        uscita += std::to_string(punto - 1);
    }
}

void Scrittore::a_capo() {
    testo_.push_back('\n');
    testo_.append(2 * livello_, ' ');
}

// Called before each value to place separators. After a key nothing is added, since chiave has
// done it; at the top level there is nothing to separate; otherwise the value is an array element
// and needs a comma, unless first, and a new line.
void Scrittore::prima_del_valore() {
    if (dopo_chiave_) {
        dopo_chiave_ = false;
        return;
    }
    if (livello_ == 0) return;
    if (!primo_) testo_.push_back(',');
    a_capo();
    primo_ = false;
}

// The separator must come first, while livello_ and primo_ still describe the enclosing container.
void Scrittore::apri_oggetto() {
    prima_del_valore();
    testo_.push_back('{');
    ++livello_;
    primo_ = true;
}

// Must be followed by exactly one value: dopo_chiave_ lets that value skip its own separator and
// is cleared by it.
void Scrittore::chiave(std::string_view chiave) {
    if (!primo_) testo_.push_back(',');
    a_capo();
    primo_ = false;
    scrivi_stringa(testo_, chiave);
    testo_ += ": ";
    dopo_chiave_ = true;
}

void Scrittore::chiudi_oggetto() {
    // Lowered before the line break so that the brace lines up with the line that opened the
    // object. An empty object stays on one line as {}.
    --livello_;
    if (!primo_) a_capo();
    testo_.push_back('}');
    primo_ = false;
}

void Scrittore::apri_array() {
    prima_del_valore();
    testo_.push_back('[');
    ++livello_;
    primo_ = true;
}

void Scrittore::chiudi_array() {
    --livello_;
    if (!primo_) a_capo();
    testo_.push_back(']');
    primo_ = false;
}

void Scrittore::null() {
    prima_del_valore();
    testo_ += "null";
}

void Scrittore::booleano(bool valore) {
    prima_del_valore();
    testo_ += valore ? "true" : "false";
}

void Scrittore::naturale(std::uint64_t valore) {
    prima_del_valore();
    // Large enough for the 20 digits of the largest 64-bit value; no terminator is written, so the
    // end pointer sets the length.
    char buffer[24];
    const auto fine = std::to_chars(buffer, buffer + sizeof buffer, valore).ptr;
    testo_.append(buffer, fine);
}

void Scrittore::intero(std::int64_t valore) {
    prima_del_valore();
    char buffer[24];
    const auto fine = std::to_chars(buffer, buffer + sizeof buffer, valore).ptr;
    testo_.append(buffer, fine);
}

void Scrittore::numero(double valore) {
    prima_del_valore();
    scrivi_numero(testo_, valore);
}

void Scrittore::stringa(std::string_view valore) {
    prima_del_valore();
    scrivi_stringa(testo_, valore);
}

// Recurses through the tree, calling the same methods an outside caller would, so layout and
// separators come out the same.
void Scrittore::valore(const Valore& v) {
    switch (v.tipo()) {
    case Tipo::Null:
        null();
        return;
    case Tipo::Booleano:
        booleano(*v.booleano());
        return;
    case Tipo::Numero:
        // Exact integers are tried first so that they keep their digits and get no ".0". An
        // integer beyond 64 bits has only its double left: 100000000000000000000 is written as
        // "1e20".
        if (auto n = v.intero()) intero(*n);
        else if (auto u = v.naturale()) naturale(*u);
        else numero(*v.numero());
        return;
    case Tipo::Stringa:
        stringa(*v.stringa());
        return;
    case Tipo::Array:
        apri_array();
        for (const auto& e : *v.array()) valore(e);
        chiudi_array();
        return;
    case Tipo::Oggetto:
        apri_oggetto();
        // Members are written in stored order, which for a parsed object is the order of the
        // input.
        for (const auto& [k, e] : *v.oggetto()) {
            chiave(k);
            valore(e);
        }
        chiudi_oggetto();
        return;
    }
}

// The text ends with the value itself, without a final line break.
std::string scrivi(const Valore& valore) {
    Scrittore s;
    s.valore(valore);
    return s.prendi();
}

}  // namespace carvesta::json
