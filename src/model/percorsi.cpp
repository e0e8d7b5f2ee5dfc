// Archive names and job folder paths as pure text rules.

#include "model/percorsi.hpp"

#include <cstddef>
#include <optional>

#include "model/testo.hpp"
#include "piattaforma/ascii.hpp"

namespace carvesta {

namespace {

// ---------------------------------------------------------------------------
// Splitting a path into its components.

enum class TipoPrefisso {
    Verbatim,       // \\?\nome
    VerbatimUnc,    // \\?\UNC\server\share
    VerbatimDisco,  // \\?\C:
    Unc,            // \\server\share
    Dispositivo,    // \\.\nome
    Disco,          // C:
};

// The views point into the analysed path, so they must not outlive its text. `lunghezza` counts
// the bytes the prefix takes there, markers and inner separators included, so it is also the
// offset where the rest of the path begins.
struct Prefisso {
    TipoPrefisso tipo;
    std::string_view primo;    // name, server or drive
    std::string_view secondo;  // share
    std::size_t lunghezza = 0;

    bool verbatim() const {
        return tipo == TipoPrefisso::Verbatim || tipo == TipoPrefisso::VerbatimUnc ||
               tipo == TipoPrefisso::VerbatimDisco;
    }
    bool disco() const { return tipo == TipoPrefisso::Disco || tipo == TipoPrefisso::VerbatimDisco; }
    // Every prefix but a bare drive carries its root with it.
    bool radice_implicita() const { return tipo != TipoPrefisso::Disco; }
};


// Only letters have two different ASCII cases, so comparing the two forms tests for a letter.
bool lettera_ascii(char c) { return ascii::minuscola(c) != ascii::maiuscola(c); }

// The kind counts as well as the name: "C:" and "\\?\C:" are different prefixes. Drive letters
// match in either case, while server, share and device names must match byte for byte.
bool prefissi_uguali(const Prefisso& a, const Prefisso& b) {
    if (a.tipo != b.tipo) return false;
    // A drive prefix is built with exactly one letter in `primo`, so index 0 exists.
    if (a.disco()) return ascii::maiuscola(a.primo[0]) == ascii::maiuscola(b.primo[0]);
    return a.primo == b.primo && a.secondo == b.secondo;
}

bool separatore_windows(char c) { return c == '\\' || c == '/'; }

// The text up to the next separator and the text after it.
std::pair<std::string_view, std::string_view> prossima_parte(std::string_view testo, bool verbatim) {
    for (std::size_t i = 0; i < testo.size(); ++i) {
        // In a verbatim path "/" is an ordinary character of a name and does not end the part.
        if (verbatim ? testo[i] == '\\' : separatore_windows(testo[i]))
            return {testo.substr(0, i), testo.substr(i + 1)};
    }
    // Without a separator the whole text is the part and nothing follows it.
    return {testo, std::string_view()};
}

// Whether `testo` starts with `atteso`, "/" and "\" counting alike.
bool inizia_con_separatori_liberi(std::string_view testo, std::string_view atteso) {
    if (testo.size() < atteso.size()) return false;
    for (std::size_t i = 0; i < atteso.size(); ++i) {
        // Only the path's side is folded, so `atteso` must be written with "\".
        char a = testo[i] == '/' ? '\\' : testo[i];
        if (a != atteso[i]) return false;
    }
    return true;
}

// Recognises the prefix from the text alone. The order of the tests matters: the share rule comes
// last because it would otherwise take the "?" or "." of the special forms for a server name.
std::optional<Prefisso> prefisso_windows(std::string_view p) {
    if (p.size() >= 2 && separatore_windows(p[0]) && separatore_windows(p[1])) {
        // A verbatim path keeps its meaning only with "\" as separator.
        if (p.substr(0, 4) == "\\\\?\\") {
            std::string_view resto = p.substr(4);
            if (inizia_con_separatori_liberi(resto, "UNC\\")) {
                auto [server, dopo] = prossima_parte(resto.substr(4), true);
                auto [share, _] = prossima_parte(dopo, true);
                // The 8 bytes are "\\?\" and "UNC\". For "\\?\UNC\srv\dati\x" the length is 8 + 3
                // + 1 + 4 = 16, which leaves "\x" for the root and the names. Without a share, the
                // separator after the server is not counted.
                std::size_t n = 8 + server.size() + (share.empty() ? 0 : 1 + share.size());
                return Prefisso{TipoPrefisso::VerbatimUnc, server, share, n};
            }
            // The colon must end the text or be followed by a separator; "\\?\C:x" is therefore no
            // drive but a verbatim prefix named "C:x".
            if (resto.size() >= 2 && lettera_ascii(resto[0]) && resto[1] == ':' &&
                (resto.size() == 2 || separatore_windows(resto[2])))
                return Prefisso{TipoPrefisso::VerbatimDisco, resto.substr(0, 1), {}, 6};
            auto [nome, _] = prossima_parte(resto, true);
            return Prefisso{TipoPrefisso::Verbatim, nome, {}, 4 + nome.size()};
        }
        // Unlike the verbatim marker, this one may be written with either separator: "//./COM1" is
        // a device prefix of 4 + 4 = 8 bytes.
        if (inizia_con_separatori_liberi(p, "\\\\.\\")) {
            auto [nome, _] = prossima_parte(p.substr(4), false);
            return Prefisso{TipoPrefisso::Dispositivo, nome, {}, 4 + nome.size()};
        }
        auto [server, dopo] = prossima_parte(p.substr(2), false);
        auto [share, _] = prossima_parte(dopo, false);
        // A share needs both names: "\\srv\dati" gives 2 + 3 + 1 + 4 = 10 bytes. "\\srv" alone has
        // no prefix and is later split into a root and the name "srv".
        if (!server.empty() && !share.empty())
            return Prefisso{TipoPrefisso::Unc, server, share, 2 + server.size() + 1 + share.size()};
        return std::nullopt;
    }
    // Whatever follows the colon is left to the caller, so "C:a" also has a drive prefix, only
    // without a root.
    if (p.size() >= 2 && lettera_ascii(p[0]) && p[1] == ':')
        return Prefisso{TipoPrefisso::Disco, p.substr(0, 1), {}, 2};
    return std::nullopt;
}

enum class TipoComponente { Prefisso, Radice, Corrente, Superiore, Normale };

// `inizio` and `fine` are byte offsets into the analysed text, the end excluded. They let callers
// cut a piece out of the original path with its own separators instead of rebuilding it.
struct Componente {
    TipoComponente tipo;
    std::string_view testo;
    std::size_t inizio = 0;
    std::size_t fine = 0;
};

// Holds views into the text given to analizza(), which must stay alive and unchanged as long as
// this is used.
struct Analisi {
    std::optional<Prefisso> prefisso;
    // True when a separator really stands after the prefix, or at the start when there is none;
    // ha_radice() also counts the roots that a prefix implies.
    bool radice_fisica = false;
    std::vector<Componente> componenti;

    bool ha_radice() const { return radice_fisica || (prefisso && prefisso->radice_implicita()); }
};

// Only the Windows rules look for a prefix; under the other two "C:" is an ordinary name.
enum class Regole {
    Windows,
    Posix,               // "/" only
    PosixConRovescia,    // "/" and "\" both separators
};

// Splits the path in one pass over its text, without asking the file system. Empty parts are
// dropped and ".." is kept unresolved, so "a//b/../c" gives "a", "b", ".." and "c". A prefix, if
// present, is the first component, and a root comes directly after it or first.
Analisi analizza(std::string_view p, Regole regole) {
    Analisi a;
    if (regole == Regole::Windows) a.prefisso = prefisso_windows(p);
    const bool verbatim = a.prefisso && a.prefisso->verbatim();
    auto separatore = [&](char c) {
        switch (regole) {
            case Regole::Windows: return verbatim ? c == '\\' : separatore_windows(c);
            case Regole::Posix: return c == '/';
            case Regole::PosixConRovescia: return c == '/' || c == '\\';
        }
        // Reached only by a value outside the enumeration.
        return false;
    };
    // The root right after a prefix may be written either way.
    auto separatore_radice = [&](char c) {
        return regole == Regole::Windows ? separatore_windows(c) : separatore(c);
    };

    std::size_t pos = 0;
    if (a.prefisso) {
        pos = a.prefisso->lunghezza;
        a.componenti.push_back({TipoComponente::Prefisso, p.substr(0, pos), 0, pos});
    }
    // The separator makes the difference between "C:\a", which is prefix, root and name, and
    // "C:a", which is prefix and name only.
    if (pos < p.size() && separatore_radice(p[pos])) {
        a.radice_fisica = true;
        a.componenti.push_back({TipoComponente::Radice, p.substr(pos, 1), pos, pos + 1});
        ++pos;
    } else if (a.prefisso && a.prefisso->radice_implicita() && !verbatim) {
        // The path ends right after its prefix here. The zero-width root makes "\\srv\dati"
        // compare equal to "\\srv\dati\", and its equal offsets keep cuts of the original text
        // correct.
        a.componenti.push_back({TipoComponente::Radice, std::string_view(), pos, pos});
    } else if (!a.ha_radice() && pos < p.size() && p[pos] == '.' &&
               (pos + 1 == p.size() || separatore(p[pos + 1]))) {
        // A leading "." is kept: "./a" is not "a" for the comparisons.
        a.componenti.push_back({TipoComponente::Corrente, p.substr(pos, 1), pos, pos + 1});
        // The separator after the "." is left to the loop, which reads an empty part there and
        // drops it.
        ++pos;
    }
    while (pos < p.size()) {
        std::size_t fine = pos;
        while (fine < p.size() && !separatore(p[fine])) ++fine;
        std::string_view parte = p.substr(pos, fine - pos);
        // A "." inside the path survives only in a verbatim one, where it is literal. Elsewhere it
        // vanishes together with the empty parts left by doubled or trailing separators, so
        // "a/./b/" is the same as "a/b".
        if (parte == "..")
            a.componenti.push_back({TipoComponente::Superiore, parte, pos, fine});
        else if (parte == "." && verbatim)
            a.componenti.push_back({TipoComponente::Corrente, parte, pos, fine});
        else if (!parte.empty() && parte != ".")
            a.componenti.push_back({TipoComponente::Normale, parte, pos, fine});
        // Steps over the separator. After the last part this lands one past the end of the text,
        // which the loop condition allows for.
        pos = fine + 1;
    }
    return a;
}

// Both indexes must be in range. Each analysis is passed whole because a prefix is compared
// through its parsed form, not through the component's text.
bool componenti_uguali(const Analisi& a, std::size_t i, const Analisi& b, std::size_t j) {
    const Componente& x = a.componenti[i];
    const Componente& y = b.componenti[j];
    if (x.tipo != y.tipo) return false;
    switch (x.tipo) {
        // A component of this kind is added only when the prefix was found, so both optionals hold
        // a value.
        case TipoComponente::Prefisso: return prefissi_uguali(*a.prefisso, *b.prefisso);
        case TipoComponente::Normale: return x.testo == y.testo;
        // The remaining kinds are equal by kind alone, which makes a root written "/", one written
        // "\" and an implied one the same.
        default: return true;
    }
}

// Equal counts are checked first, so the loop can use one index for both lists.
bool analisi_uguali(const Analisi& a, const Analisi& b) {
    if (a.componenti.size() != b.componenti.size()) return false;
    for (std::size_t i = 0; i < a.componenti.size(); ++i)
        if (!componenti_uguali(a, i, b, i)) return false;
    return true;
}

// Rewrites the path in one uniform spelling, so that paths with equal components get the same
// text. Under the Windows rules "c:/dati//a/" becomes "C:\dati\a": drive letter in upper case, one
// kind of separator, none doubled or trailing. The case of names is kept.
std::string chiave(std::string_view p, Regole regole) {
    const Analisi a = analizza(p, regole);
    const char sep = regole == Regole::Windows ? '\\' : '/';
    std::string risultato;
    // True only after a name, "." or "..", the components that do not themselves settle what comes
    // next.
    bool serve_separatore = false;
    for (const Componente& c : a.componenti) {
        switch (c.tipo) {
            case TipoComponente::Prefisso: {
                const Prefisso& pr = *a.prefisso;
                switch (pr.tipo) {
                    case TipoPrefisso::Disco:
                        risultato += ascii::maiuscola(pr.primo[0]);
                        risultato += ':';
                        break;
                    case TipoPrefisso::VerbatimDisco:
                        risultato += "\\\\?\\";
                        risultato += ascii::maiuscola(pr.primo[0]);
                        risultato += ':';
                        break;
                    case TipoPrefisso::Unc:
                        risultato += "\\\\" + std::string(pr.primo) + "\\" + std::string(pr.secondo);
                        break;
                    case TipoPrefisso::VerbatimUnc:
                        risultato += "\\\\?\\UNC\\" + std::string(pr.primo) + "\\" + std::string(pr.secondo);
                        break;
                    case TipoPrefisso::Verbatim: risultato += "\\\\?\\" + std::string(pr.primo); break;
                    case TipoPrefisso::Dispositivo: risultato += "\\\\.\\" + std::string(pr.primo); break;
                }
                // No separator is added after a prefix: "c:a" must give "C:a", since "C:\a" is
                // another path. Where there is a root, its own component writes the separator.
                serve_separatore = false;
                break;
            }
            case TipoComponente::Radice:
                risultato += sep;
                serve_separatore = false;
                break;
            default:
                if (serve_separatore) risultato += sep;
                risultato += c.tipo == TipoComponente::Corrente    ? std::string_view(".")
                             : c.tipo == TipoComponente::Superiore ? std::string_view("..")
                                                                   : c.testo;
                serve_separatore = true;
                break;
        }
    }
    return risultato;
}

// A trailing separator does not hide the name: "/a/b/" gives "b". The result is empty when the
// last component is a root, a prefix, "." or "..".
std::string nome_file_di(std::string_view p, Regole regole) {
    const Analisi a = analizza(p, regole);
    if (a.componenti.empty() || a.componenti.back().tipo != TipoComponente::Normale) return {};
    return std::string(a.componenti.back().testo);
}

// Cuts the original text instead of rebuilding it, so the parent keeps the path's own separators.
// It works on the text only: the parent of "a/.." is "a".
std::string genitore_di(std::string_view p, Regole regole) {
    const Analisi a = analizza(p, regole);
    const auto& c = a.componenti;
    if (c.empty()) return {};
    const auto ultimo = c.back().tipo;
    if (ultimo != TipoComponente::Normale && ultimo != TipoComponente::Corrente &&
        ultimo != TipoComponente::Superiore)
        return {};
    // A lone component such as "a" has nothing before it, so its parent is empty.
    if (c.size() < 2) return {};
    // Ends where the last component but one ends. "C:\a" has the prefix at 0 to 2, the root at 2
    // to 3 and the name at 3 to 4, so the parent is "C:\" with its root kept.
    return std::string(p.substr(0, c[c.size() - 2].fine));
}

// The stem of a file name: before its last ".", unless that "." is the
// first character.
std::string_view radice_nome(std::string_view nome) {
    // The last "." of ".." is not its first character, so the general rule below would cut it to
    // ".".
    if (nome == "..") return nome;
    // Only the last extension goes: "a.tar.gz" gives "a.tar", while ".conf" stays whole.
    auto punto = nome.rfind('.');
    if (punto == std::string_view::npos || punto == 0) return nome;
    return nome.substr(0, punto);
}

std::string nome_da(std::string_view p, Regole regole) {
    // Kept in a variable because radice_nome() returns a view into it.
    const std::string nome = nome_file_di(p, regole);
    if (nome.empty()) return "Lavori";
    const std::string radice = utf8_valido(radice_nome(nome));
    // The default name has one fixed spelling: "LAVORI.json" gives "Lavori", just as a path
    // without a file name does, while "Cantieri.json" gives "Cantieri".
    if (radice.empty() || ascii::uguali_senza_maiuscole(radice, "lavori")) return "Lavori";
    return radice;
}

// Compares whole components, not characters, so "C:\dati2\a" is not taken to lie under "C:\dati".
// When the chosen path is not below the base, or the base is blank, the whole chosen path comes
// back.
std::string relativo(std::string_view base, std::string_view scelto, Regole regole) {
    const std::string_view b = taglia(base);
    if (!b.empty()) {
        const Analisi ab = analizza(b, regole);
        const Analisi as = analizza(scelto, regole);
        const std::size_t n = ab.componenti.size();
        // The chosen path must be strictly longer: the base folder itself has no remainder and is
        // returned in full.
        bool inizia = n > 0 && as.componenti.size() > n;
        for (std::size_t i = 0; inizia && i < n; ++i) inizia = componenti_uguali(ab, i, as, i);
        if (inizia) {
            // Cuts from the first component after the base to the end of the last. With base
            // "C:\dati" and choice "c:/dati/a/b/", component 3 starts at 8 and the last ends at
            // 11, so the result is "a/b": inner separators stay and the trailing one goes.
            const std::size_t da = as.componenti[n].inizio;
            const std::size_t a = as.componenti.back().fine;
            return utf8_valido(scelto.substr(da, a - da));
        }
    }
    return utf8_valido(scelto);
}

// Replacing byte by byte does not disturb UTF-8 text when both characters are ASCII, since no byte
// of a multi-byte character is below 0x80.
std::string sostituisci(std::string_view testo, char da, char a) {
    std::string risultato(testo);
    for (char& c : risultato)
        if (c == da) c = a;
    return risultato;
}

// Joins onto a verbatim base component by component.
std::string unisci_verbatim(std::string_view base, const Analisi& ab, const Analisi& aa) {
    // The base must have a prefix. It is the first element and is never removed, so back() below
    // always has something to read.
    std::vector<Componente> parti = ab.componenti;
    for (const Componente& c : aa.componenti) {
        switch (c.tipo) {
            case TipoComponente::Radice:
                // A root in the added part discards every name of the base and keeps only its
                // prefix.
                parti.resize(1);
                parti.push_back(c);
                break;
            case TipoComponente::Corrente: break;
            case TipoComponente::Superiore:
                // Going up stops at the root or the prefix: "\\?\C:\a" joined with "..\b/c" gives
                // "\\?\C:\b\c", and further ".." parts before the "b" would change nothing.
                if (parti.back().tipo == TipoComponente::Normale) parti.pop_back();
                break;
            default: parti.push_back(c); break;
        }
    }
    std::string risultato;
    bool serve_separatore = false;
    for (const Componente& c : parti) {
        // A root writes its own "\", so one here would double it. After a prefix without a root
        // the separator is needed: "\\?\C:" and "a" give "\\?\C:\a".
        if (serve_separatore && c.tipo != TipoComponente::Radice) risultato += '\\';
        switch (c.tipo) {
            case TipoComponente::Prefisso:
                risultato += base.substr(0, ab.prefisso->lunghezza);
                serve_separatore = true;
                break;
            case TipoComponente::Radice:
                risultato += '\\';
                serve_separatore = false;
                break;
            case TipoComponente::Corrente: risultato += '.'; serve_separatore = true; break;
            case TipoComponente::Superiore: risultato += ".."; serve_separatore = true; break;
            case TipoComponente::Normale: risultato += c.testo; serve_separatore = true; break;
        }
    }
    return risultato;
}

}  // namespace

// ---------------------------------------------------------------------------

namespace percorsi_windows {

// Both parts are needed: "C:a" depends on the drive's current folder and "\a" on the current
// drive, so neither is absolute.
bool assoluto(std::string_view percorso) {
    const Analisi a = analizza(percorso, Regole::Windows);
    return a.prefisso && a.ha_radice();
}

std::string unisci(std::string_view base, std::string_view aggiunta) {
    const Analisi ab = analizza(base, Regole::Windows);
    bool serve_separatore = !base.empty() && !separatore_windows(base.back());
    // "C:" followed directly by a relative name stays relative to that drive.
    if (ab.prefisso && ab.prefisso->lunghezza == base.size() && ab.prefisso->tipo == TipoPrefisso::Disco)
        serve_separatore = false;

    const Analisi aa = analizza(aggiunta, Regole::Windows);
    // An added path with any prefix replaces the base completely, even a relative one such as
    // "D:x".
    if (aa.prefisso) return std::string(aggiunta);
    // The system takes a verbatim path literally: "." and ".." of the added
    // part are resolved here, and "\" is the only separator.
    if (ab.prefisso && ab.prefisso->verbatim() && !aggiunta.empty())
        return unisci_verbatim(base, ab, aa);
    // With base "C:\a" and addition "\b" the result is "C:\b"; a base without a prefix contributes
    // nothing.
    if (aa.ha_radice()) {
        // A root without a drive: the base's prefix with the added path.
        std::string risultato(base.substr(0, ab.prefisso ? ab.prefisso->lunghezza : 0));
        risultato += aggiunta;
        return risultato;
    }
    // Plain joining of text: ".." is not resolved, and an empty addition still leaves a separator
    // at the end of "C:\a".
    std::string risultato(base);
    if (serve_separatore) risultato += '\\';
    risultato += aggiunta;
    return risultato;
}

std::string nome_file(std::string_view percorso) { return nome_file_di(percorso, Regole::Windows); }

std::string genitore(std::string_view percorso) { return genitore_di(percorso, Regole::Windows); }

std::string nome_da_percorso(std::string_view percorso) { return nome_da(percorso, Regole::Windows); }

std::string cartella_lavoro(std::string_view base, std::string_view cartella) {
    // Both parts are converted before any test, so the result holds "\" only. The trimmed views
    // below point into these two strings, hence the copies returned.
    const std::string base_rovescia = sostituisci(base, '/', '\\');
    const std::string cartella_rovescia = sostituisci(cartella, '/', '\\');
    const std::string_view c = taglia(cartella_rovescia);
    if (assoluto(c)) return std::string(c);
    const std::string_view b = taglia(base_rovescia);
    // Without a base the folder stays relative instead of gaining a leading separator.
    if (b.empty()) return std::string(c);
    // "\\srv" without a share has no prefix and so is not absolute above. unisci() would take it
    // for a rooted path and put the base's drive in front, as in "C:\\srv".
    if (c.size() >= 2 && c.substr(0, 2) == "\\\\") return std::string(c);
    return unisci(b, c);
}

std::string percorso_relativo(std::string_view base, std::string_view scelto) {
    return relativo(base, scelto, Regole::Windows);
}

// "c:/a/" and "C:\a" are the same path here; "C:\A" is not, because names are compared with their
// case.
bool stesso_percorso(std::string_view a, std::string_view b) {
    return analisi_uguali(analizza(a, Regole::Windows), analizza(b, Regole::Windows));
}

// Paths that stesso_percorso() finds equal have equal keys, so the key can stand in for the path
// in a look-up.
std::string chiave_percorso(std::string_view percorso) { return chiave(percorso, Regole::Windows); }

}  // namespace percorsi_windows

namespace percorsi_posix {

bool assoluto(std::string_view percorso) { return !percorso.empty() && percorso.front() == '/'; }

// Judges the text alone. "C:" and "C:a" do not count, as a separator must follow the colon.
// "//srv/dati" counts, but "///srv" does not, its third character being a separator too.
bool assoluto_windows(std::string_view percorso) {
    const std::string_view p = taglia(percorso);
    if (p.size() >= 3 && lettera_ascii(p[0]) && p[1] == ':' && separatore_windows(p[2])) return true;
    // Two separators and a name: a share, a device or a verbatim path.
    return p.size() >= 2 && separatore_windows(p[0]) && separatore_windows(p[1]) &&
           (p.size() == 2 || !separatore_windows(p[2]));
}

std::string unisci(std::string_view base, std::string_view aggiunta) {
    if (assoluto(aggiunta)) return std::string(aggiunta);
    std::string risultato(base);
    // An empty base gets no "/", which would turn a relative addition into an absolute path.
    if (!base.empty() && base.back() != '/') risultato += '/';
    risultato += aggiunta;
    return risultato;
}

std::string nome_file(std::string_view percorso) { return nome_file_di(percorso, Regole::Posix); }

std::string genitore(std::string_view percorso) { return genitore_di(percorso, Regole::Posix); }

std::string nome_da_percorso(std::string_view percorso) { return nome_da(percorso, Regole::Posix); }

std::string cartella_lavoro(std::string_view base, std::string_view cartella) {
    const std::string_view c = taglia(cartella);
    // Written on Windows for a drive or a share: nothing here to join it to.
    if (assoluto_windows(c)) return std::string(c);
    // An absolute folder of this system: its names are taken as they are.
    if (assoluto(c)) return std::string(c);
    // Archives are shared with Windows users: "\" separates there.
    const std::string barre = sostituisci(c, '\\', '/');
    // A folder written "\dati\a" becomes absolute only by the replacement, so it is tested again
    // and returned as "/dati/a" without the base.
    if (assoluto(barre)) return barre;
    const std::string_view b = taglia(base);
    if (b.empty()) return barre;
    // Base "/home/dati" and folder "clienti\12" give "/home/dati/clienti/12".
    return unisci(b, barre);
}

// Only "/" separates here, so a "\" in a chosen name is returned as part of that name.
std::string percorso_relativo(std::string_view base, std::string_view scelto) {
    return relativo(base, scelto, Regole::Posix);
}

// Both separators are accepted, so "a\b" and "a/b" are the same path.
bool stesso_percorso(std::string_view a, std::string_view b) {
    return analisi_uguali(analizza(a, Regole::PosixConRovescia), analizza(b, Regole::PosixConRovescia));
}

std::string chiave_percorso(std::string_view percorso) {
    // Must use the same rules as stesso_percorso(), or equal paths would get different keys; "a\b"
    // gives "a/b".
    return chiave(percorso, Regole::PosixConRovescia);
}

}  // namespace percorsi_posix

// ---------------------------------------------------------------------------

std::string nome_da_percorso(std::string_view percorso) { return percorsi::nome_da_percorso(percorso); }

std::string nome_archivio_corrente(const Impostazioni& impostazioni) {
    for (const VoceArchivio& voce : impostazioni.archivi) {
        // The paths must match as exact text; another spelling of the same path is passed over.
        if (voce.percorso != impostazioni.file_dati) continue;
        if (!vuoto(voce.nome)) return voce.nome;
        // The first entry with this path decides. If its name is blank the search ends, and the
        // name is taken from the path as if there were no entry.
        break;
    }
    return nome_da_percorso(impostazioni.file_dati);
}

std::string cartella_lavoro(std::string_view base, std::string_view cartella) {
    return percorsi::cartella_lavoro(base, cartella);
}

std::string percorso_relativo(std::string_view base, std::string_view scelto) {
    return percorsi::percorso_relativo(base, scelto);
}

// Categories are plain values: a copy of the list is independent of it.
std::vector<Categoria> clona_categorie(const std::vector<Categoria>& categorie) { return categorie; }

bool percorso_windows_straniero(std::string_view percorso) {
#ifdef _WIN32
    (void)percorso;
    // Windows paths are native on this system, so none is foreign.
    return false;
#else
    return percorsi_posix::assoluto_windows(percorso);
#endif
}

}  // namespace carvesta
