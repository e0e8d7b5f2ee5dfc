// The view's input step (pan, wheel zoom around the pointer, glide) and the
// click rule of the primary button.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "map/vista.hpp"

namespace carvesta {
namespace {

// The trailing underscore keeps the name apart from the NAN macro of <cmath>.
constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
constexpr double FOTOGRAMMA = 1.0 / 60.0;
// Used as larghezza and altezza in the inputs below, so the middle of the view is at (400, 300).
constexpr double L = 800.0;
constexpr double A = 600.0;

// The zoom is written straight into the field and not through imposta_zoom(), so a test can start
// from a value out of range or not a number.
MemoriaMappa vista_esatta(double lat = 46.3, double lon = 8.88, double zoom = 12.0) {
    MemoriaMappa m;
    m.centra(lat, lon);
    m.zoom = zoom;
    return m;
}

// A frame in which the user does nothing. The helpers below start from it and set only their own
// fields, so the view's size and dt are filled in everywhere.
InputVista nessun_input(double dt = FOTOGRAMMA) {
    InputVista i;
    i.larghezza = L;
    i.altezza = A;
    i.dt = dt;
    return i;
}

// The displacement is the one of this frame alone, not the distance since the press, so a long
// drag is a series of these.
InputVista trascina(double dx, double dy, double dt = FOTOGRAMMA) {
    InputVista i = nessun_input(dt);
    i.trascinando = true;
    i.trascinamento = {dx, dy};
    return i;
}

// The frame of the release has no drag of its own. Any glide has to come from the velocity kept in
// the view by the frames before.
InputVista rilascia() {
    InputVista i = nessun_input();
    i.rilasciato = true;
    return i;
}

InputVista rotella(double scatti, std::optional<Punto> puntatore) {
    InputVista i = nessun_input();
    i.rotella = scatti;
    i.puntatore = puntatore;
    return i;
}

// The wheel's zoom eases over frames: one frame of 1/60 s after the other,
// with no more input, until the view rests. Counts the frames in `quanti`.
PassoVista a_riposo(PassoVista p, int* quanti = nullptr) {
    InputVista fermo = nessun_input();
    fermo.dt = 1.0 / 60.0;
    int n = 0;
    // The bound keeps a view that does not settle from looping for ever. It then comes back with
    // in_movimento still true.
    while (p.in_movimento && n < 1000) {
        // Each step reports only its own change. The flags are joined so that the result tells
        // whether the view changed at any point, even if the last frame did nothing.
        const bool cambiata = p.cambiata;
        p = passo_vista(p.vista, fermo);
        p.cambiata = p.cambiata || cambiata;
        ++n;
    }
    if (quanti) *quanti = n;
    return p;
}

// The centre in projected coordinates at the view's own zoom, so two results can be compared only
// when their zoom is the same.
Punto centro_mondo(const MemoriaMappa& m) {
    const auto [lat, lon] = m.centro();
    return proietta(lat, lon, m.zoom);
}

// The projection from the map to the view's 800 by 600 points. The tests use it to find which
// place lies under the pointer, and where that place is after a step.
Proiezione proiezione(const MemoriaMappa& m) {
    const auto [lat, lon] = m.centro();
    return {{lat, lon}, m.zoom, {0.0, 0.0}, L, A};
}

TEST(PassoVista, UnaVistaFermaSenzaInputNonCambia) {
    for (const MemoriaMappa& m : {MemoriaMappa{}, vista_esatta()}) {
        const PassoVista p = passo_vista(m, nessun_input());
        EXPECT_EQ(p.vista, m);
        EXPECT_FALSE(p.cambiata);
        EXPECT_FALSE(p.in_movimento);
    }
}

TEST(PassoVista, TrascinareSpostaIlContenutoConIlPuntatore) {
    const MemoriaMappa prima = vista_esatta();
    const PassoVista p = passo_vista(prima, trascina(120.0, -40.0));
    EXPECT_TRUE(p.cambiata);
    EXPECT_FALSE(p.in_movimento);
    EXPECT_EQ(p.vista.modo, ModoCentro::Esatto);
    const Punto a = centro_mondo(prima);
    const Punto b = centro_mondo(p.vista);
    // The centre goes the opposite way to the content: dragging 120 to the right takes 120 off its
    // x, dragging 40 up adds 40 to its y.
    EXPECT_NEAR(b.x, a.x - 120.0, 1e-6);
    EXPECT_NEAR(b.y, a.y + 40.0, 1e-6);
}

TEST(PassoVista, SenzaCentroProprioSiParteDallaPosizionePredefinita) {
    const PassoVista p = passo_vista(MemoriaMappa{}, trascina(-256.0, 0.0));
    EXPECT_EQ(p.vista.modo, ModoCentro::Esatto);
    // A default MemoriaMappa has no centre of its own, so the drag has to start from the region's
    // default point and zoom, and then fix the result as an exact centre.
    const Punto atteso = proietta(LAT_REGIONE, LON_REGIONE, ZOOM_REGIONE);
    const Punto b = centro_mondo(p.vista);
    EXPECT_NEAR(b.x, atteso.x + 256.0, 1e-6);
    EXPECT_NEAR(b.y, atteso.y, 1e-6);

    // A wheel step at the middle keeps the default point: still no centre of its own.
    const PassoVista z = a_riposo(passo_vista(MemoriaMappa{}, rotella(1.0, Punto{L / 2, A / 2})));
    // Zooming around the middle leaves the centre where it is, so there is no reason to store one
    // and the view keeps following the default.
    EXPECT_EQ(z.vista.modo, ModoCentro::Libero);
    EXPECT_DOUBLE_EQ(z.vista.zoom, ZOOM_REGIONE + ZOOM_PER_SCATTO);
    EXPECT_TRUE(z.cambiata);
}

TEST(PassoVista, LaRotellaTieneFermoIlPuntoSottoIlPuntatore) {
    struct Caso {
        std::string nome;
        double scatti;
        std::optional<Punto> puntatore;
    };
    const std::vector<Caso> casi = {
        {"one step in at the top right", 1.0, Punto{700.0, 80.0}},
        {"a touch pad's fraction", 0.3, Punto{100.0, 500.0}},
        {"three steps out", -3.0, Punto{10.0, 10.0}},
        {"no pointer: around the middle", 2.0, std::nullopt},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const MemoriaMappa prima = vista_esatta();
        const Punto sotto = c.puntatore.value_or(Punto{L / 2, A / 2});
        // The place under the pointer before the zoom. It must be found at the same spot of the
        // view in the frames that follow.
        const PosizioneGeo punto = proiezione(prima).deproietta(sotto);
        const PassoVista primo = passo_vista(prima, rotella(c.scatti, c.puntatore));
        EXPECT_TRUE(primo.in_movimento) << "the zoom eases over the next frames";
        // Halfway the point stays under the pointer too.
        InputVista fermo = nessun_input();
        fermo.dt = 1.0 / 60.0;
        const PassoVista meta = passo_vista(primo.vista, fermo);
        EXPECT_TRUE(meta.cambiata);
        const Punto a_meta = proiezione(meta.vista).proietta(punto.lat, punto.lon);
        EXPECT_NEAR(a_meta.x, sotto.x, 1e-6);
        EXPECT_NEAR(a_meta.y, sotto.y, 1e-6);
        int fotogrammi = 0;
        const PassoVista p = a_riposo(meta, &fotogrammi);
        EXPECT_FALSE(p.in_movimento);
        EXPECT_LT(fotogrammi, 40) << "at rest within about half a second";
        // Compared as equal and not as near: the easing has to land on the target level itself,
        // since an approach that only comes close would leave a small error at every step of the
        // wheel.
        EXPECT_DOUBLE_EQ(p.vista.zoom, 12.0 + c.scatti * ZOOM_PER_SCATTO);
        const Punto dopo = proiezione(p.vista).proietta(punto.lat, punto.lon);
        EXPECT_NEAR(dopo.x, sotto.x, 1e-6);
        EXPECT_NEAR(dopo.y, sotto.y, 1e-6);
    }
}

TEST(PassoVista, ScattiDiFilaSiSommanoEUnoZoomDatoAltroveFermaLAndata) {
    InputVista fermo = nessun_input();
    fermo.dt = 1.0 / 60.0;
    // A second step while the first still eases: the level goes on from
    // where the first was headed, not from where the view is now.
    PassoVista p = passo_vista(vista_esatta(), rotella(1.0, Punto{200.0, 200.0}));
    p = passo_vista(p.vista, fermo);
    InputVista ancora = rotella(1.0, Punto{200.0, 200.0});
    ancora.dt = 1.0 / 60.0;
    // The target is two whole steps above 12. Adding the second step to the level reached so far
    // would end lower, because the first was still easing.
    p = a_riposo(passo_vista(p.vista, ancora));
    EXPECT_DOUBLE_EQ(p.vista.zoom, 12.0 + 2.0 * ZOOM_PER_SCATTO);

    // "Zoom avanti" or a selection sets the zoom meanwhile: the easing ends there.
    p = passo_vista(vista_esatta(), rotella(2.0, Punto{200.0, 200.0}));
    p = passo_vista(p.vista, fermo);
    // The field is changed behind the easing's back, as plain data. The next step has to notice
    // that the zoom is no longer the one it left and give up its target, or 16 would be pulled
    // back.
    MemoriaMappa m = p.vista;
    m.zoom = 16.0;  // as the dispatcher writes it
    p = passo_vista(m, fermo);
    EXPECT_FALSE(p.in_movimento);
    EXPECT_DOUBLE_EQ(p.vista.zoom, 16.0);
    // The same interruption through imposta_zoom() instead of a plain write.
    m = passo_vista(vista_esatta(), rotella(2.0, std::nullopt)).vista;
    EXPECT_TRUE(m.imposta_zoom(5.0));
    EXPECT_FALSE(passo_vista(m, fermo).in_movimento);
}

TEST(PassoVista, LoZoomRestaTraZeroEVentiseiEdEUnNumero) {
    struct Caso {
        std::string nome;
        double zoom;
        double scatti;
        double atteso;
        bool cambiata;
    };
    // A level is held within 0 and 26, and `cambiata` tells whether anything moved: a step that
    // starts at a limit and pushes outwards reports no change. A bad starting zoom is corrected
    // even without input, which does count as a change. A wheel value that is not a number is
    // ignored.
    const std::vector<Caso> casi = {
        {"in past the deepest", 25.8, 2.0, 26.0, true},
        {"in at the deepest", 26.0, 1.0, 26.0, false},
        {"out past the top", 0.2, -3.0, 0.0, true},
        {"out at the top", 0.0, -1.0, 0.0, false},
        {"a wheel that is not a number", 12.0, NAN_, 12.0, false},
        {"a zoom that is not a number", NAN_, 0.0, ZOOM_REGIONE, true},
        {"a zoom beyond the deepest", 40.0, 0.0, 26.0, true},
        {"a negative zoom", -5.0, 0.0, 0.0, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The pointer is away from the middle, so the centre is computed anew together with the
        // zoom, and a NaN in either would show up in the coordinates checked below.
        const PassoVista p =
            a_riposo(passo_vista(vista_esatta(46.3, 8.88, c.zoom), rotella(c.scatti, Punto{650.0, 120.0})));
        EXPECT_DOUBLE_EQ(p.vista.zoom, c.atteso);
        EXPECT_EQ(p.cambiata, c.cambiata);
        EXPECT_TRUE(std::isfinite(p.vista.lat) && std::isfinite(p.vista.lon));
    }
}

TEST(PassoVista, IlCentroNonEsceDalMondo) {
    // Content dragged to the left and down: the view goes east and north.
    const PassoVista nord_est = passo_vista(vista_esatta(46.3, 8.88, 3.0), trascina(-1e7, 1e7));
    // Ten million points is far more than the world's width at this zoom. The longitude stops at
    // the edge and does not wrap round to the other side.
    EXPECT_NEAR(nord_est.vista.lon, 180.0, 1e-9);
    EXPECT_NEAR(nord_est.vista.lat, LAT_MASSIMA, 1e-9);
    const PassoVista sud_ovest = passo_vista(vista_esatta(46.3, 8.88, 3.0), trascina(1e7, -1e7));
    EXPECT_NEAR(sud_ovest.vista.lon, -180.0, 1e-9);
    EXPECT_NEAR(sud_ovest.vista.lat, -LAT_MASSIMA, 1e-9);
}

// A drag at `velocita` points per second for a quarter of a second, then the release.
PassoVista lancia(MemoriaMappa m, double velocita) {
    // Fifteen frames of 1/60 s make a quarter of a second. At 900 points per second each frame
    // moves 15 points, 225 in all. The view is passed on from frame to frame because it carries
    // the velocity.
    for (int i = 0; i < 15; ++i) m = passo_vista(m, trascina(velocita * FOTOGRAMMA, 0.0)).vista;
    return passo_vista(m, rilascia());
}

TEST(PassoVista, DopoUnTrascinamentoVeloceLaMappaPlanaFinoAFermarsi) {
    const MemoriaMappa inizio = vista_esatta();
    PassoVista p = lancia(inizio, 900.0);
    ASSERT_TRUE(p.in_movimento);
    EXPECT_EQ(p.vista.modo, ModoCentro::Planata);

    double x_prima = centro_mondo(p.vista).x;
    int fotogrammi = 0;
    while (p.in_movimento && fotogrammi < 10'000) {
        p = passo_vista(p.vista, nessun_input());
        ++fotogrammi;
        // Holds for the last frame too, the one that ends the glide, so a caller that redraws on
        // `cambiata` also shows the final position.
        EXPECT_TRUE(p.cambiata);
        const double x = centro_mondo(p.vista).x;
        EXPECT_LE(x, x_prima);  // keeps moving the way the drag went
        x_prima = x;
    }
    EXPECT_LT(fotogrammi, 10'000);
    // At rest the glide turns into an exact centre, and the step after this one finds nothing to
    // do.
    EXPECT_EQ(p.vista.modo, ModoCentro::Esatto);
    // About 900 / 4 points further than where the drag left it.
    const double dopo_trascinamento = centro_mondo(inizio).x - 900.0 * 15 * FOTOGRAMMA;
    // A velocity v that decays with friction k covers v / k in total. The tolerance of 30 points
    // leaves room for a glide that ends after a finite number of frames, before the whole of that
    // distance is covered.
    EXPECT_NEAR(centro_mondo(p.vista).x, dopo_trascinamento - 900.0 / ATTRITO_PLANATA, 30.0);

    const PassoVista ferma = passo_vista(p.vista, nessun_input());
    EXPECT_FALSE(ferma.cambiata);
    EXPECT_FALSE(ferma.in_movimento);
}

TEST(PassoVista, LaPlanataNonDipendeDalRitmoDeiFotogrammi) {
    const MemoriaMappa lanciata = lancia(vista_esatta(), 900.0).vista;
    MemoriaMappa lenta = lanciata, veloce = lanciata;
    for (int i = 0; i < 5; ++i) lenta = passo_vista(lenta, nessun_input(0.1)).vista;
    for (int i = 0; i < 50; ++i) veloce = passo_vista(veloce, nessun_input(0.01)).vista;
    // Both runs cover half a second, as 5 steps of 0.1 s and as 50 of 0.01 s. They agree this
    // closely only if the decay is computed from dt itself and not as a fixed loss per frame.
    EXPECT_NEAR(centro_mondo(lenta).x, centro_mondo(veloce).x, 1e-6);

    // A long pause advances the glide by at most a tenth of a second.
    const MemoriaMappa dopo_pausa = passo_vista(lanciata, nessun_input(5.0)).vista;
    const MemoriaMappa dopo_decimo = passo_vista(lanciata, nessun_input(0.1)).vista;
    // The step of 5 s must land where the step of 0.1 s does, or a stalled window would throw the
    // map far ahead in one frame.
    EXPECT_DOUBLE_EQ(centro_mondo(dopo_pausa).x, centro_mondo(dopo_decimo).x);
}

TEST(PassoVista, QuandoNonPlana) {
    struct Caso {
        std::string nome;
        std::vector<InputVista> input;
        bool gia_in_planata = false;
    };
    // The slow drag moves 0.1 points a frame, about 6 points per second. The second row drags at
    // 900 points per second, then holds still for 20 frames, a third of a second, in which the
    // measured velocity has to fade. In the last row a drag of zero length catches a gliding map,
    // and letting go must not send it off again.
    const std::vector<Caso> casi = {
        {"a slow drag", {trascina(0.1, 0.0), trascina(0.1, 0.0), rilascia()}},
        {"the pointer held still before the release",
         [] {
             std::vector<InputVista> v(10, trascina(15.0, 0.0));
             v.insert(v.end(), 20, trascina(0.0, 0.0));
             v.push_back(rilascia());
             return v;
         }()},
        {"a release with no drag", {rilascia()}},
        {"a gliding map caught and let go", {trascina(0.0, 0.0), rilascia()}, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        MemoriaMappa m = c.gia_in_planata ? lancia(vista_esatta(), 900.0).vista : vista_esatta();
        PassoVista p;
        // Each step starts from the view the step before returned, and only the outcome of the
        // last input is checked.
        for (const auto& i : c.input) p = passo_vista(m, i), m = p.vista;
        EXPECT_FALSE(p.in_movimento);
        EXPECT_EQ(m.modo, ModoCentro::Esatto);
        // Exactly zero, so no remainder is left in the view to feed a later release.
        EXPECT_EQ(m.velocita_x, 0.0);
    }
}

TEST(PassoVista, LaPlanataPartePiuVeloceDelMassimo) {
    const PassoVista p = lancia(vista_esatta(), 1e6);
    ASSERT_TRUE(p.in_movimento);
    // The limit applies to the length of the velocity vector, not to each axis on its own, hence
    // hypot.
    EXPECT_NEAR(std::hypot(p.vista.velocita_x, p.vista.velocita_y), VELOCITA_MASSIMA, 1e-6);
}

// ---------------------------------------------------------------------------
// Clicks against drags.

EventoPuntatore giu(double x, double y, bool sopra = true) { return {true, Punto{x, y}, sopra}; }
// A release is reported as over the map. Only giu() can set a press beside it, which is what
// decides whether the gesture belongs to the map.
EventoPuntatore su(double x, double y) { return {false, Punto{x, y}, true}; }

TEST(GestoPrimario, UnClicEPressioneERilascioEntroLaSoglia) {
    struct Caso {
        std::string nome;
        std::vector<EventoPuntatore> eventi;
        std::optional<Punto> clic;
        Punto spostamento;  // the pan over the whole gesture
        int rilasci;        // pans ended
    };
    // A click is reported at the point of the press: released at (13, 12), it still gives (10,
    // 10). Once past the threshold the gesture stays a drag, even if it comes back to its start
    // and the moves add up to zero. When the pointer is unknown for a frame, the next known
    // position makes up for it: 10 to 20, then 20 to 30, gives 20 in all.
    const std::vector<Caso> casi = {
        {"press and release in place", {giu(10, 10), su(10, 10)}, Punto{10, 10}, {0, 0}, 0},
        {"a tremble within the threshold", {giu(10, 10), giu(12, 13), su(13, 12)}, Punto{10, 10}, {0, 0}, 0},
        {"a drag", {giu(10, 10), giu(30, 10), giu(50, 20), su(50, 20)}, std::nullopt, {40, 10}, 1},
        {"a drag that comes back", {giu(10, 10), giu(30, 10), giu(10, 10), su(10, 10)}, std::nullopt, {0, 0}, 1},
        {"a press beside the map", {giu(10, 10, false), su(10, 10)}, std::nullopt, {0, 0}, 0},
        {"a press beside the map dragged onto it", {giu(10, 10, false), giu(40, 40), su(40, 40)}, std::nullopt,
         {0, 0}, 0},
        {"a release where the pointer is unknown", {giu(10, 10), {false, std::nullopt, false}}, std::nullopt, {0, 0}, 0},
        {"the frames without a pointer do not end the drag",
         {giu(10, 10), giu(20, 10), {true, std::nullopt, false}, giu(30, 10), su(30, 10)}, std::nullopt, {20, 0}, 1},
        {"a second click after a drag", {giu(0, 0), giu(20, 0), su(20, 0), giu(5, 5), su(6, 5)}, Punto{5, 5}, {20, 0}, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // One object lives through the whole row, so the last row also checks that a finished drag
        // leaves nothing behind that would spoil the next click.
        GestoPrimario gesto;
        std::optional<Punto> clic;
        Punto spostamento;
        int rilasci = 0;
        for (const auto& e : c.eventi) {
            const EsitoGesto esito = gesto.passo(e);
            if (esito.clic) clic = esito.clic;
            if (esito.trascinando) {
                spostamento.x += esito.trascinamento.x;
                spostamento.y += esito.trascinamento.y;
            }
            // One event can be a pan or a click, so a caller may handle the two without ranking
            // them.
            EXPECT_FALSE(esito.trascinando && esito.clic);
            // The flag adds as 0 or 1. A click ends with no release of a pan, so its row expects
            // 0.
            rilasci += esito.rilasciato;
        }
        EXPECT_EQ(clic, c.clic);
        EXPECT_EQ(spostamento, c.spostamento);
        EXPECT_EQ(rilasci, c.rilasci);
    }
}

TEST(GestoPrimario, PassataLaSogliaIlTrascinamentoParteDalPuntoDellaPressione) {
    GestoPrimario gesto;
    (void)gesto.passo(giu(100, 100));
    // Three points from the press is still within the threshold, and no movement is reported for
    // it.
    EXPECT_FALSE(gesto.passo(giu(103, 100)).trascinando);
    const EsitoGesto primo = gesto.passo(giu(106, 100));
    EXPECT_TRUE(primo.trascinando);
    // The first pan covers the whole way from the press at 100 to 106. Reporting only the 3 points
    // since the last event would leave the content trailing behind the pointer.
    EXPECT_EQ(primo.trascinamento, (Punto{6, 0}));
    // From here on the movement is measured from the previous event: (106, 100) to (110, 98).
    EXPECT_EQ(gesto.passo(giu(110, 98)).trascinamento, (Punto{4, -2}));
}

}  // namespace
}  // namespace carvesta
