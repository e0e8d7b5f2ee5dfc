// The jobs layer's rules without a window: targets in paint order, clicks
// by placement mode, pin looks, culling, labels, overlay geometry.

#include "map/ui/regole_livello.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace carvesta {
namespace {

using B = Bersaglio::Tipo;

// The view behind the hand-computed numbers in these tests: the right edge at 800 places the map
// buttons, and the culling bounds of -40, 840 and 640 lie 40 pixels outside its sides.
const RettangoloSchermo MAPPA{ImVec2(0, 0), ImVec2(800, 600)};

// Marker at (100, 100), two pins on one tip at (300, 300) (job 8 painted
// last), the first map button, the attribution.
std::vector<Bersaglio> bersagli() {
    // The order is the paint order, and a hit test has to prefer the later entry: at (300, 290)
    // both pins match and index 2, job 8, wins. SopraECursore also expects these vector indices
    // (0, 2, 4, 5), so inserting or moving an entry changes its table. Pin 9 has its tip at y 130
    // and spans y 92 to 132, so (100, 105) hits both pin and marker, while (100, 90) hits the
    // marker alone.
    return {
        {B::Segnaposto, 0, {ImVec2(88, 88), ImVec2(112, 112)}},
        {B::Pin, 7, area_pin(ImVec2(300, 300))},
        {B::Pin, 8, area_pin(ImVec2(300, 300))},
        {B::Pin, 9, area_pin(ImVec2(100, 130))},  // over the marker's lower part
        {B::Bottone, 0, area_bottone(MAPPA, 0)},
        {B::Attribuzione, 0, {ImVec2(700, 580), ImVec2(800, 600)}},
    };
}

std::pair<double, double> deproietta(ImVec2 p) { return {p.x / 10.0, p.y / 100.0}; }

// Runs one primary click per row through interpreta_input and compares the whole action list, so
// an extra action fails as much as a missing one.
TEST(RegoleLivello, ClicPerModoEBersaglio) {
    const Posizionamento nessuno = posizionamento::Nessuno{};
    const Posizionamento nuovo = posizionamento::NuovoLavoro{};
    // The 7 is the job being moved. It has to come back as the last field of SpostaPin, next to
    // the projected point.
    const Posizionamento sposta = posizionamento::Spostamento{7};
    // Handed over in every case. A click on the marker has to yield these stored coordinates, not
    // the projection of the clicked pixel, which for (100, 90) would be (10.0, 0.9). The action
    // lists the two numbers in the opposite order from this initialiser.
    const std::optional<Segnaposto> marker = Segnaposto{"Via Roma 1", 46.5, 8.5};
    struct Caso {
        const char* nome;
        Posizionamento modo;
        ImVec2 punto;
        // An empty list means that the click has no effect, which is also how a pin takes a click
        // during placement.
        std::vector<AzioneMappa> attese;
    };
    // The placement mode matters on the bare map and on pins: a pin opens its folder only in mode
    // Nessuno, and otherwise swallows the click so that no job lands underneath it. The marker
    // answers with NuovoLavoroQui even while a pin is being moved, and a button still works during
    // placement. The point (770, 30) is the centre of button 0, which spans x 754 to 786 and y 14
    // to 46.
    const Caso casi[] = {
        {"mappa vuota, nessun modo", nessuno, ImVec2(500, 400), {}},
        {"mappa vuota, nuovo lavoro", nuovo, ImVec2(500, 400), {azione::NuovoLavoroQui{50.0, 4.0}}},
        {"mappa vuota, spostamento", sposta, ImVec2(500, 400), {azione::SpostaPin{50.0, 4.0, 7}}},
        {"pin, nessun modo: quello dipinto sopra", nessuno, ImVec2(300, 290), {azione::ApriCartella{8}}},
        {"pin, nuovo lavoro: il pin prende il clic", nuovo, ImVec2(300, 290), {}},
        {"pin, spostamento", sposta, ImVec2(300, 290), {}},
        {"segnaposto, nessun modo", nessuno, ImVec2(100, 90), {azione::NuovoLavoroQui{8.5, 46.5}}},
        {"segnaposto, spostamento: al segnaposto", sposta, ImVec2(100, 90), {azione::NuovoLavoroQui{8.5, 46.5}}},
        {"pin sopra il segnaposto", nessuno, ImVec2(100, 105), {azione::ApriCartella{9}}},
        {"bottone, nuovo lavoro", nuovo, ImVec2(770, 30), {azione::ZoomAvanti{}}},
        {"attribuzione", sposta, ImVec2(750, 590), {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The fields in order: pointer over the map, primary click, secondary click, pointer
        // position.
        InputLivello input{true, true, false, c.punto};
        const EsitoLivello e = interpreta_input(bersagli(), input, c.modo, marker, deproietta);
        EXPECT_EQ(e.azioni, c.attese);
        // A primary click must leave the menus closed and the remembered menu point unchanged,
        // whatever it hits.
        EXPECT_FALSE(e.nuovo_punto_menu);
        EXPECT_FALSE(e.apri_menu_mappa);
        EXPECT_FALSE(e.apri_menu_pin);
    }
}

// Two ways to get no action in placement mode: the pointer is there but no click is reported, or a
// click is reported without a position to project.
TEST(RegoleLivello, TrascinareNonCliccaESenzaPuntatoreNienteAzioni) {
    const Posizionamento nuovo = posizionamento::NuovoLavoro{};
    // A drag pans the map: the map item reports no click.
    EsitoLivello e = interpreta_input(bersagli(), InputLivello{true, false, false, ImVec2(500, 400)}, nuovo,
                                      std::nullopt, deproietta);
    EXPECT_TRUE(e.azioni.empty());
    // The crosshair depends on mode and hover, not on a click, so it stays during the drag.
    EXPECT_EQ(e.cursore, CursoreMappa::Mirino);
    // The click flag is set here, so the missing position alone has to stop the action.
    e = interpreta_input(bersagli(), InputLivello{true, true, false, std::nullopt}, nuovo, std::nullopt, deproietta);
    EXPECT_TRUE(e.azioni.empty());
}

// Follows the three outcomes of a secondary click: map menu, pin menu, or nothing. The result
// nests two optionals in nuovo_punto_menu: the outer one says whether the remembered point
// changes, the inner one holds the new point or clears it.
TEST(RegoleLivello, ClicSecondario) {
    const Posizionamento nessuno = posizionamento::Nessuno{};
    // On the bare map: the point is remembered and the map menu opens.
    EsitoLivello e = interpreta_input(bersagli(), InputLivello{true, false, true, ImVec2(500, 400)}, nessuno,
                                      std::nullopt, deproietta);
    // ASSERT rather than EXPECT, because the next line dereferences the outer optional and must
    // not run when it is empty.
    ASSERT_TRUE(e.nuovo_punto_menu);
    EXPECT_EQ(*e.nuovo_punto_menu, std::make_pair(50.0, 4.0));
    EXPECT_TRUE(e.apri_menu_mappa);
    // Without a pointer position the point is cleared.
    e = interpreta_input(bersagli(), InputLivello{true, false, true, std::nullopt}, nessuno, std::nullopt, deproietta);
    ASSERT_TRUE(e.nuovo_punto_menu);
    // The outer optional is set and the inner one empty: this is an order to forget the old point,
    // unlike the pin case below, where the outer one is empty and the old point stays.
    EXPECT_FALSE(*e.nuovo_punto_menu);
    // On a pin: its menu, the point left alone, in any mode.
    e = interpreta_input(bersagli(), InputLivello{true, false, true, ImVec2(300, 290)},
                         Posizionamento{posizionamento::NuovoLavoro{}}, std::nullopt, deproietta);
    // Pins 7 and 8 share this spot, so the secondary click follows the same topmost rule as the
    // primary one.
    EXPECT_EQ(e.apri_menu_pin, 8u);
    EXPECT_FALSE(e.nuovo_punto_menu);
    EXPECT_FALSE(e.apri_menu_mappa);
    // On the marker: no menu at all.
    e = interpreta_input(bersagli(), InputLivello{true, false, true, ImVec2(100, 90)}, nessuno, std::nullopt,
                         deproietta);
    // The marker still counts as a target, so the click must not fall through to the map menu
    // beneath it.
    EXPECT_FALSE(e.apri_menu_pin);
    EXPECT_FALSE(e.apri_menu_mappa);
    EXPECT_FALSE(e.nuovo_punto_menu);
}

// Hover without any click: which target lies under the pointer and which cursor it asks for.
TEST(RegoleLivello, SopraECursore) {
    struct Caso {
        const char* nome;
        Posizionamento modo;
        ImVec2 punto;
        bool sopra;
        // An index into the vector from bersagli(), not a job id: 2 is the pin of job 8. It is
        // nullopt on the bare map or when the pointer is not over the map.
        std::optional<std::size_t> bersaglio;
        CursoreMappa cursore;
    };
    // During placement a pin shows the hand, since it takes the click, while the marker keeps the
    // crosshair. The last row puts the pointer on a pin in placement mode but with the hover flag
    // off: the flag wins, giving no target and the plain arrow.
    const Caso casi[] = {
        {"mappa", posizionamento::Nessuno{}, ImVec2(500, 400), true, std::nullopt, CursoreMappa::Freccia},
        {"mappa in posizionamento", posizionamento::NuovoLavoro{}, ImVec2(500, 400), true, std::nullopt,
         CursoreMappa::Mirino},
        {"pin in posizionamento: la mano", posizionamento::NuovoLavoro{}, ImVec2(300, 290), true, 2,
         CursoreMappa::Mano},
        {"segnaposto in posizionamento", posizionamento::NuovoLavoro{}, ImVec2(95, 90), true, 0,
         CursoreMappa::Mirino},
        {"bottone", posizionamento::Nessuno{}, ImVec2(770, 30), true, 4, CursoreMappa::Mano},
        {"attribuzione", posizionamento::Nessuno{}, ImVec2(750, 590), true, 5, CursoreMappa::Mano},
        {"un menu sopra la mappa", posizionamento::NuovoLavoro{}, ImVec2(300, 290), false, std::nullopt,
         CursoreMappa::Freccia},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoLivello e =
            interpreta_input(bersagli(), InputLivello{c.sopra, false, false, c.punto}, c.modo, std::nullopt, deproietta);
        EXPECT_EQ(e.sotto, c.bersaglio);
        EXPECT_EQ(e.cursore, c.cursore);
    }
}

// Colour and symbol are resolved separately: the job's own value first, then its category's, and
// the first category's when the id is unknown.
TEST(RegoleLivello, AspettoDelPin) {
    Archivio a;
    // The order matters, because the first entry is the fallback: category 99 does not exist and
    // takes the red and the "C" of category 1.
    a.categorie = {Categoria{1, "Cantieri", {207, 46, 46}, "C"}, Categoria{2, "Rilievi", {0, 90, 200}, ""}};
    struct Caso {
        const char* nome;
        std::uint64_t categoria;
        std::optional<Rgb> colore;
        // Unset and set-but-empty differ: nullopt inherits the category's symbol, while an empty
        // std::string overrides it with no symbol.
        std::optional<std::string> simbolo;
        AspettoPin atteso;
    };
    const Caso casi[] = {
        {"dalla categoria", 2, std::nullopt, std::nullopt, {{0, 90, 200}, ""}},
        {"colore proprio, simbolo della categoria", 1, Rgb{1, 2, 3}, std::nullopt, {{1, 2, 3}, "C"}},
        {"simbolo proprio vuoto: nessun simbolo", 1, std::nullopt, std::string(), {{207, 46, 46}, ""}},
        {"categoria che non c'è: la prima", 99, std::nullopt, std::nullopt, {{207, 46, 46}, "C"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Lavoro l;
        l.categoria = c.categoria;
        l.colore = c.colore;
        l.simbolo = c.simbolo;
        const AspettoPin p = aspetto_pin(l, a);
        EXPECT_EQ(p.colore, c.atteso.colore);
        EXPECT_EQ(p.simbolo, c.atteso.simbolo);
    }
}

// The culling rectangle is the map widened by 40 pixels on each side, with its edges included: -40
// and 840 pass, -40.5 and 640.5 do not.
TEST(RegoleLivello, RitaglioEdEtichette) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(dentro_ritaglio(ImVec2(-40.0f, 300), MAPPA));
    EXPECT_FALSE(dentro_ritaglio(ImVec2(-40.5f, 300), MAPPA));
    EXPECT_TRUE(dentro_ritaglio(ImVec2(840.0f, 640.0f), MAPPA));
    EXPECT_FALSE(dentro_ritaglio(ImVec2(300, 640.5f), MAPPA));
    // Comparisons with NaN are false, so a check written as "reject if outside" would let such a
    // point through. A NaN on either axis has to count as outside.
    EXPECT_FALSE(dentro_ritaglio(ImVec2(nan, 300), MAPPA));
    EXPECT_FALSE(dentro_ritaglio(ImVec2(300, nan), MAPPA));

    const double nan_zoom = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        bool evidenziato, mostra;
        double zoom;
        bool etichetta;
    };
    // A highlighted pin shows its label at any zoom, even NaN and with labels switched off. Other
    // pins need the switch on and a zoom of at least 11, so 10.99 and NaN both hide the label.
    const Caso casi[] = {
        {false, true, 10.99, false}, {false, true, 11.0, true}, {false, false, 15.0, false},
        {true, false, 3.0, true},    {false, true, nan_zoom, false}, {true, true, nan_zoom, true},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(etichetta_visibile(c.evidenziato, c.mostra, c.zoom), c.etichetta)
            << c.evidenziato << c.mostra << c.zoom;
}

// Pins down the pixel sizes that the drawn controls and the click points of the tests above share.
TEST(RegoleLivello, GeometriaDeiControlli) {
    for (std::size_t i = 0; i < 3; ++i) {
        const RettangoloSchermo b = area_bottone(MAPPA, i);
        // The right margin is 800 - 786 = 14 pixels, the same as the gap above the first button.
        EXPECT_FLOAT_EQ(b.min.x, 754.0f);
        EXPECT_FLOAT_EQ(b.max.x, 786.0f);
        // Each top is 38 pixels below the previous one, a 32-pixel button plus a gap of 6. The
        // list needs one entry per loop index.
        EXPECT_FLOAT_EQ(b.min.y, (std::vector<float>{14, 52, 90})[i]);
        EXPECT_FLOAT_EQ(b.max.y - b.min.y, 32.0f);
    }
    const RettangoloSchermo pin = area_pin(ImVec2(100, 100));
    EXPECT_FLOAT_EQ(pin.max.x - pin.min.x, 26.0f);
    EXPECT_FLOAT_EQ(pin.max.y - pin.min.y, 40.0f);
    // The area reaches 2 pixels below the tip and 38 above it, so a tip at y 100 gives 62 to 102
    // and a click exactly on the tip still hits.
    EXPECT_FLOAT_EQ(pin.max.y, 102.0f);
    // The text depends on the kind of placement, not on the job id it carries.
    EXPECT_EQ(suggerimento_posizionamento(posizionamento::Spostamento{3}),
              "Clicca sulla mappa la nuova posizione del PIN  (Esc per annullare)");
    EXPECT_EQ(suggerimento_posizionamento(posizionamento::NuovoLavoro{}),
              "Clicca sulla mappa dove si trova il lavoro  (Esc per annullare)");
    EXPECT_EQ(suggerimento_posizionamento(posizionamento::Nessuno{}), "");
}

}  // namespace
}  // namespace carvesta

namespace carvesta {
namespace {

// The geographic box is a cheap filter ahead of the exact pixel test. It may let through points
// that the pixel test then drops, but must not reject one that the pixel test accepts, or a
// visible pin would vanish.
TEST(RegoleLivello, IlRiquadroGeograficoNonScartaPinDelRitaglio) {
    // Points on a fine grid around the view, at two zooms: whatever the
    // projection puts inside the culling rectangle passes the box.
    for (double zoom : {3.0, 12.5}) {
        Proiezione p;
        p.centro = PosizioneGeo{46.0, 9.0};
        p.zoom = zoom;
        p.origine = Punto{0, 0};
        p.larghezza = 800;
        p.altezza = 600;
        const RiquadroGeo r = riquadro_ritaglio(p, MAPPA);
        // Counts the points that reached the check, so that the test cannot pass by checking
        // nothing.
        int dentro = 0;
        for (double sx = -120; sx <= 920; sx += 0.5) {
            // The heights sit on the culling edges (-40 and 640), just inside (-39.9), just
            // outside (640.1) and in the middle, since the edges are where box and pixel test
            // could disagree.
            for (double sy : {-40.0, -39.9, 0.0, 300.0, 640.0, 640.1}) {
                const PosizioneGeo g = p.deproietta(Punto{sx, sy});
                const Punto s = p.proietta(g.lat, g.lon);
                // Narrowing to float can pull a point slightly outside back onto the edge:
                // 640.00002 becomes 640 and is accepted. The box has to admit such points too.
                const ImVec2 punta(static_cast<float>(s.x), static_cast<float>(s.y));
                if (dentro_ritaglio(punta, MAPPA)) {
                    ++dentro;
                    EXPECT_TRUE(r.puo_contenere(g.lat, g.lon)) << zoom << " " << sx << "," << sy;
                }
            }
        }
        // About 1760 of the horizontal steps lie between -40 and 840, at several heights each, so
        // 1000 is a low bar that rounding at the edges cannot upset.
        EXPECT_GT(dentro, 1000);
        // The other coordinate is the view's centre, so only the NaN can cause the rejection.
        EXPECT_FALSE(r.puo_contenere(std::numeric_limits<double>::quiet_NaN(), 9.0));
        EXPECT_FALSE(r.puo_contenere(46.0, std::numeric_limits<double>::quiet_NaN()));
    }
}

}  // namespace
}  // namespace carvesta
