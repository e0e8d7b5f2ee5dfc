// Pixel transforms on decoded images: the EXIF orientation and resampling.
// Shrinking reads the stored pixels once, in memory order, through the
// orientation, so that a turned photo needs no upright full-size copy.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "immagini/immagini.hpp"

namespace carvesta::immagini {

namespace {

bool valido(int orientamento) { return orientamento >= 1 && orientamento <= 8; }
bool trasposta(int orientamento) { return orientamento >= 5 && orientamento <= 8; }

// Whether the upright coordinate that a stored row gives (y, or x when
// transposed) runs backwards, and the same for a stored column.
bool righe_rovesciate(int o) { return o == 3 || o == 4 || o == 6 || o == 7; }
bool colonne_rovesciate(int o) { return o == 2 || o == 3 || o == 7 || o == 8; }

// How one output row or column is made from the upright image along one
// direction: the block [da, a) averaged, or the two neighbours da and a
// mixed by `peso` (the share of a).
struct Campione {
    std::size_t da = 0;
    std::size_t a = 0;
    bool blocco = true;
    double peso = 0;
};

std::vector<Campione> campioni(std::size_t sorgente, std::size_t uscita) {
    std::vector<Campione> c(uscita);
    if (uscita <= sorgente) {
        // Each output covers at least one source pixel: the blocks tile the
        // source, every bound rounded up.
        for (std::size_t i = 0; i < uscita; ++i)
            c[i] = {(i * sorgente + uscita - 1) / uscita, ((i + 1) * sorgente + uscita - 1) / uscita, true, 0};
        return c;
    }
    // Enlarging: the output pixel's centre, placed on the source's pixel
    // centres, falls between two of them.
    const double scala = static_cast<double>(sorgente) / static_cast<double>(uscita);
    for (std::size_t i = 0; i < uscita; ++i) {
        const double s = std::clamp((static_cast<double>(i) + 0.5) * scala - 0.5, 0.0,
                                    static_cast<double>(sorgente - 1));
        const auto j = static_cast<std::size_t>(s);
        c[i] = {j, std::min(j + 1, sorgente - 1), false, s - static_cast<double>(j)};
    }
    return c;
}

std::uint8_t arrotonda(double v) { return static_cast<std::uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0)); }

// For each upright coordinate, the output row or column whose block holds it.
std::vector<std::size_t> blocco_di(const std::vector<Campione>& c, std::size_t n) {
    std::vector<std::size_t> b(n);
    for (std::size_t i = 0; i < c.size(); ++i) std::fill(b.begin() + c[i].da, b.begin() + c[i].a, i);
    return b;
}

// Both directions shrink (or keep their size): every stored pixel is added,
// in memory order, to the one output pixel whose block it falls in.
ImmagineColore a_blocchi(const ImmagineColore& sorgente, std::size_t lo, std::size_t ao, int orientamento,
                         const std::vector<Campione>& cx, const std::vector<Campione>& cy) {
    const std::size_t ls = sorgente.larghezza, as = sorgente.altezza;
    const bool t = trasposta(orientamento);
    const std::vector<std::size_t> bx = blocco_di(cx, t ? as : ls);
    const std::vector<std::size_t> by = blocco_di(cy, t ? ls : as);
    // The output pixel of the stored (xs, ys) is riga[ys] + that of the run
    // of stored columns holding xs.
    std::vector<std::size_t> riga(as);
    for (std::size_t ys = 0; ys < as; ++ys) {
        const std::size_t k = righe_rovesciate(orientamento) ? as - 1 - ys : ys;
        riga[ys] = t ? bx[k] : by[k] * lo;
    }
    struct Tratto {
        std::size_t fine;     // one past its last stored column
        std::size_t colonna;  // its part of the output pixel's index
    };
    std::vector<Tratto> tratti;
    for (std::size_t xs = 0; xs < ls; ++xs) {
        const std::size_t k = colonne_rovesciate(orientamento) ? ls - 1 - xs : xs;
        const std::size_t c = t ? by[k] * lo : bx[k];
        if (!tratti.empty() && tratti.back().colonna == c)
            tratti.back().fine = xs + 1;
        else
            tratti.push_back({xs + 1, c});
    }
    std::vector<std::uint64_t> somme(lo * ao * 4);
    const std::uint8_t* p = sorgente.rgba.data();
    for (std::size_t ys = 0; ys < as; ++ys) {
        const std::size_t r = riga[ys];
        std::size_t xs = 0;
        for (const Tratto& tr : tratti) {
            // A run is at most one block wide: its sums fit 64 bits by far.
            std::uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
            for (; xs < tr.fine; ++xs, p += 4) s0 += p[0], s1 += p[1], s2 += p[2], s3 += p[3];
            std::uint64_t* s = somme.data() + (r + tr.colonna) * 4;
            s[0] += s0, s[1] += s1, s[2] += s2, s[3] += s3;
        }
    }
    ImmagineColore out{static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(ao),
                       std::vector<std::uint8_t>(lo * ao * 4)};
    for (std::size_t v = 0; v < ao; ++v)
        for (std::size_t u = 0; u < lo; ++u) {
            const auto pixel = static_cast<double>((cx[u].a - cx[u].da) * (cy[v].a - cy[v].da));
            for (std::size_t c = 0; c < 4; ++c) {
                const std::size_t i = (v * lo + u) * 4 + c;
                out.rgba[i] = arrotonda(static_cast<double>(somme[i]) / pixel);
            }
        }
    return out;
}

// The general case on an upright image: one output row at a time, the rows
// it draws on summed or mixed into one row, which is then sampled across.
ImmagineColore separabile(const ImmagineColore& sorgente, std::size_t lo, std::size_t ao,
                          const std::vector<Campione>& cx, const std::vector<Campione>& cy) {
    const std::size_t l = sorgente.larghezza;
    ImmagineColore out{static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(ao),
                       std::vector<std::uint8_t>(lo * ao * 4)};
    std::vector<double> somme(l * 4);
    for (std::size_t v = 0; v < ao; ++v) {
        const Campione& cv = cy[v];
        std::fill(somme.begin(), somme.end(), 0.0);
        const auto aggiungi = [&](std::size_t y, double fattore) {
            const std::uint8_t* p = sorgente.rgba.data() + y * l * 4;
            for (std::size_t k = 0; k < l * 4; ++k) somme[k] += fattore * p[k];
        };
        double diviso_y = 1;
        if (cv.blocco) {
            for (std::size_t y = cv.da; y < cv.a; ++y) aggiungi(y, 1.0);
            diviso_y = static_cast<double>(cv.a - cv.da);
        } else {
            aggiungi(cv.da, 1.0 - cv.peso);
            aggiungi(cv.a, cv.peso);
        }
        std::uint8_t* riga_out = out.rgba.data() + v * lo * 4;
        for (std::size_t u = 0; u < lo; ++u) {
            const Campione& cu = cx[u];
            for (std::size_t c = 0; c < 4; ++c) {
                double valore;
                if (cu.blocco) {
                    double s = 0;
                    for (std::size_t i = cu.da; i < cu.a; ++i) s += somme[i * 4 + c];
                    valore = s / (diviso_y * static_cast<double>(cu.a - cu.da));
                } else {
                    valore = ((1.0 - cu.peso) * somme[cu.da * 4 + c] + cu.peso * somme[cu.a * 4 + c]) / diviso_y;
                }
                riga_out[u * 4 + c] = arrotonda(valore);
            }
        }
    }
    return out;
}

}  // namespace

Dimensioni dimensioni_orientate(Dimensioni d, int orientamento) {
    if (trasposta(orientamento)) return {d.altezza, d.larghezza};
    return d;
}

ImmagineColore orienta(const ImmagineColore& im, int orientamento) {
    if (!valido(orientamento) || orientamento == 1) return im;
    const auto l = static_cast<std::ptrdiff_t>(im.larghezza), a = static_cast<std::ptrdiff_t>(im.altezza);
    const Dimensioni d = dimensioni_orientate({im.larghezza, im.altezza}, orientamento);
    ImmagineColore out{d.larghezza, d.altezza, std::vector<std::uint8_t>(im.rgba.size())};
    // The upright pixel (u, v) is the stored pixel origine + u × passo_u + v × passo_v.
    const bool t = trasposta(orientamento);
    const std::ptrdiff_t passo_colonna = colonne_rovesciate(orientamento) ? -1 : 1;
    const std::ptrdiff_t passo_riga = righe_rovesciate(orientamento) ? -l : l;
    const std::ptrdiff_t origine =
        (colonne_rovesciate(orientamento) ? l - 1 : 0) + (righe_rovesciate(orientamento) ? (a - 1) * l : 0);
    const std::ptrdiff_t passo_u = t ? passo_riga : passo_colonna, passo_v = t ? passo_colonna : passo_riga;
    const auto lo = static_cast<std::ptrdiff_t>(out.larghezza), ao = static_cast<std::ptrdiff_t>(out.altezza);
    // In tiles, so that the columns read by a quarter turn stay in the cache.
    constexpr std::ptrdiff_t TESSERA = 64;
    for (std::ptrdiff_t v0 = 0; v0 < ao; v0 += TESSERA)
        for (std::ptrdiff_t u0 = 0; u0 < lo; u0 += TESSERA) {
            const std::ptrdiff_t u1 = std::min(lo, u0 + TESSERA), v1 = std::min(ao, v0 + TESSERA);
            for (std::ptrdiff_t v = v0; v < v1; ++v) {
                std::ptrdiff_t i = origine + u0 * passo_u + v * passo_v;
                std::uint8_t* dest = out.rgba.data() + (v * lo + u0) * 4;
                for (std::ptrdiff_t u = u0; u < u1; ++u, i += passo_u, dest += 4)
                    std::memcpy(dest, im.rgba.data() + i * 4, 4);
            }
        }
    return out;
}

ImmagineColore ridimensiona(const ImmagineColore& sorgente, Dimensioni nuove, int orientamento) {
    if (!valido(orientamento)) orientamento = 1;
    const Dimensioni diritta = dimensioni_orientate({sorgente.larghezza, sorgente.altezza}, orientamento);
    const std::size_t l = diritta.larghezza, a = diritta.altezza;
    const std::size_t lo = std::max<std::uint32_t>(nuove.larghezza, 1), ao = std::max<std::uint32_t>(nuove.altezza, 1);
    if (l == 0 || a == 0)
        return ImmagineColore{static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(ao),
                              std::vector<std::uint8_t>(lo * ao * 4)};
    const std::vector<Campione> cx = campioni(l, lo);
    const std::vector<Campione> cy = campioni(a, ao);
    if (lo <= l && ao <= a) return a_blocchi(sorgente, lo, ao, orientamento, cx, cy);
    // Enlarging in some direction: the image is smaller than its output there,
    // so an upright copy costs little.
    if (orientamento == 1) return separabile(sorgente, lo, ao, cx, cy);
    return separabile(orienta(sorgente, orientamento), lo, ao, cx, cy);
}

}  // namespace carvesta::immagini
