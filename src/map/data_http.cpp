// Reading and writing HTTP dates.

#include "map/data_http.hpp"

#include <array>
#include <cstdio>

#include "piattaforma/ascii.hpp"

namespace carvesta::cache_http {

namespace {

using namespace std::chrono;

// Parses HTTP dates by trying three fixed layouts in turn, and prints times in the first of them.
// Each layout is read field by field through a Lettore, which remembers a failure until the end;
// istante then turns the fields into a time or refuses an impossible date. A position in these
// tables is itself the value used: months count from 0, and weekdays start at Monday to match the
// ISO number less one when writing.
constexpr std::array<std::string_view, 7> GIORNI = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> GIORNI_LUNGHI = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                            "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> MESI = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads the text from left to right; every step fails for good once one fails.
class Lettore {
public:
    explicit Lettore(std::string_view testo) : testo_(testo) {}

    bool fine() const { return ok_ && testo_.empty(); }
    bool ok() const { return ok_; }

    void letterale(std::string_view atteso) {
        if (ok_ && ascii::inizia_senza_maiuscole(testo_, atteso)) testo_.remove_prefix(atteso.size());
        else ok_ = false;
    }

    // Exactly `cifre` digits.
    int numero(int cifre) {
        int valore = 0;
        for (int i = 0; i < cifre; ++i) {
            // Signs and blanks are refused as well, so "+6" or " 6" fails where two digits are
            // due.
            if (!ok_ || testo_.empty() || testo_.front() < '0' || testo_.front() > '9') {
                ok_ = false;
                return 0;
            }
            valore = valore * 10 + (testo_.front() - '0');
            testo_.remove_prefix(1);
        }
        return valore;
    }

    // The position in `nomi` of the name that comes next.
    template <std::size_t N>
    int nome(const std::array<std::string_view, N>& nomi) {
        // No name is the beginning of another in the same table, so the first match is the only
        // possible one.
        for (std::size_t i = 0; ok_ && i < N; ++i) {
            if (ascii::inizia_senza_maiuscole(testo_, nomi[i])) {
                testo_.remove_prefix(nomi[i].size());
                return static_cast<int>(i);
            }
        }
        ok_ = false;
        return 0;
    }

    // "HH:MM:SS".
    seconds ora() {
        const int h = numero(2);
        letterale(":");
        const int m = numero(2);
        letterale(":");
        const int s = numero(2);
        // Second 60 is let through for leap seconds: 23:59:60 adds up to 24 hours, the first
        // second of the next day.
        if (h > 23 || m > 59 || s > 60) ok_ = false;
        return hours(h) + minutes(m) + seconds(s);
    }

private:
    std::string_view testo_;
    bool ok_ = true;
};

std::optional<Istante> istante(int anno, int mese, int giorno, seconds ora, bool ok) {
    if (!ok) return std::nullopt;
    // Positions in MESI start at 0 and chrono months at 1: "Nov" is 10 and becomes month 11.
    const year_month_day data{year(anno), month(static_cast<unsigned>(mese + 1)),
                              day(static_cast<unsigned>(giorno))};
    // Refuses day 00, 31 April, or 29 February outside a leap year, which the digit checks let
    // through.
    if (!data.ok()) return std::nullopt;
    return Istante(sys_days(data)) + ora;
}

std::string_view senza_spazi(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// The fields of a date as read; `ok` false when the text is not of its form.
struct Campi {
    int anno = 0;
    int mese = 0;  // 0 for January
    int giorno = 0;
    seconds ora{0};
    bool ok = false;
};

// "<day name>, DD<sep>Mon<sep>YYYY HH:MM:SS GMT", the year in `cifre_anno` digits.
template <std::size_t N>
Campi con_virgola(std::string_view t, const std::array<std::string_view, N>& giorni, std::string_view separatore,
                  int cifre_anno) {
    Lettore l(t);
    Campi c;
    l.nome(giorni);
    l.letterale(", ");
    c.giorno = l.numero(2);
    l.letterale(separatore);
    c.mese = l.nome(MESI);
    l.letterale(separatore);
    c.anno = l.numero(cifre_anno);
    l.letterale(" ");
    c.ora = l.ora();
    l.letterale(" GMT");
    // Text left over after " GMT" makes the whole date fail.
    c.ok = l.fine();
    return c;
}

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::optional<Istante> imf(std::string_view t) {
    const Campi c = con_virgola(t, GIORNI, " ", 4);
    return istante(c.anno, c.mese, c.giorno, c.ora, c.ok);
}

// "Sunday, 06-Nov-94 08:49:37 GMT"
std::optional<Istante> rfc850(std::string_view t, Istante adesso) {
    const Campi c = con_virgola(t, GIORNI_LUNGHI, "-", 2);
    if (!c.ok) return std::nullopt;
    // Rounds down to the century, 2024 to 2000. For the year 94 the loop then passes over 2194 and
    // 2094 as too far ahead and takes 1994; for 30 it takes 2030.
    const int secolo = static_cast<int>(year_month_day(floor<days>(adesso)).year()) / 100 * 100;
    // The latest year with those two digits that is no more than 50 years ahead.
    for (int anno : {secolo + 100 + c.anno, secolo + c.anno, secolo - 100 + c.anno}) {
        // 29 February may exist in one candidate year and not in another, so an impossible date
        // only moves on to the next candidate.
        const auto d = istante(anno, c.mese, c.giorno, c.ora, true);
        if (d && *d <= adesso + years(50)) return d;
    }
    return std::nullopt;
}

// "Sun Nov  6 08:49:37 1994"
std::optional<Istante> asctime(std::string_view t) {
    Lettore l(t);
    l.nome(GIORNI);
    l.letterale(" ");
    const int m = l.nome(MESI);
    l.letterale(" ");
    int g = 0;
    // Position 8 is the first place of the day in "Sun Nov  6". A blank there means a single digit
    // follows; the size check keeps the index inside a short text, which the reader then refuses.
    if (t.size() > 8 && t[8] == ' ') {
        l.letterale(" ");
        g = l.numero(1);
    } else {
        g = l.numero(2);
    }
    l.letterale(" ");
    const seconds o = l.ora();
    l.letterale(" ");
    const int a = l.numero(4);
    return istante(a, m, g, o, l.fine());
}

}  // namespace

std::optional<Istante> leggi_data_http(std::string_view testo, Istante adesso) {
    const std::string_view t = senza_spazi(testo);
    // The layouts cannot be mistaken for one another: "Sunday, 06-Nov-94" matches "Sun" here but
    // fails at the comma, because "day" comes next, and rfc850 then reads it.
    if (auto d = imf(t)) return d;
    if (auto d = rfc850(t, adesso)) return d;
    return asctime(t);
}

std::string scrivi_data_http(Istante i) {
    // Rounding down, not towards zero, keeps the time of day from being negative for times before
    // 1970.
    const auto giorno = floor<days>(i);
    const year_month_day data(giorno);
    const hh_mm_ss ora(i - giorno);
    const unsigned settimana = weekday(giorno).iso_encoding();  // 1 = Monday
    char testo[40];
    // %s needs terminated text, which data() gives here because the table entries are whole string
    // literals. With a four-digit year the result is 29 characters and a terminator, within the
    // 40.
    std::snprintf(testo, sizeof testo, "%s, %02u %s %04d %02d:%02d:%02d GMT", GIORNI[settimana - 1].data(),
                  static_cast<unsigned>(data.day()), MESI[static_cast<unsigned>(data.month()) - 1].data(),
                  static_cast<int>(data.year()), static_cast<int>(ora.hours().count()),
                  static_cast<int>(ora.minutes().count()), static_cast<int>(ora.seconds().count()));
    return testo;
}

}  // namespace carvesta::cache_http
