// The jobs layer driven through a headless ImGui frame: clicks on pins,
// marker, buttons and the bare map by placement mode, and the right-click
// point.

#include "map/ui/livello_lavori.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "map/ui/widget_mappa.hpp"
#include "ui/imgui_di_prova.hpp"

namespace carvesta {
namespace {

// Two jobs lie on the same coordinates, at the centre of the view, so their pins cover each other
// exactly and a click there has to be settled by painting order. Tests change the fixture's fields
// between frames, and each frame builds the layer anew from them.
class LivelloDiProva : public ui::prova::ImGuiDiProva {
protected:
    void SetUp() override {
        ImGuiDiProva::SetUp();
        archivio.categorie = {Categoria{1, "Cantieri", {207, 46, 46}, "C"}};
        Lavoro a;
        a.id = 7;
        a.nome = "Sotto";
        a.categoria = 1;
        a.lat = 46.0;
        a.lon = 9.0;
        // Copied before the id and name change, so category and position are sure to be equal.
        Lavoro b = a;
        b.id = 8;
        b.nome = "Sopra";
        archivio.lavori = {a, b};
        memoria.centra(46.0, 9.0);
        memoria.zoom = 12.0;
    }

    // One frame of the map and its layer; the actions of the frame are kept.
    void corpo() {
        LivelloLavori l;
        l.posizionamento = posizionamento;
        l.punto_menu_mappa = &punto_menu;
        l.segnaposto = segnaposto;
        // The layer gets pointers to the archive's own elements. They hold for this frame only,
        // since a test may clear the list before the next one.
        for (const Lavoro& lavoro : archivio.lavori) l.lavori.push_back(&lavoro);
        l.selezionato = selezionato;
        l.archivio = &archivio;
        l.attribuzione = "© swisstopo";
        const FotogrammaMappa f = widget_mappa("##mappa", memoria, widget, nullptr, PosizioneGeo{46.3, 8.88});
        // Known only once the widget has been laid out, which is why tests run one frame before
        // they compute a click position.
        centro_schermo = ImVec2((f.risposta.rettangolo.min.x + f.risposta.rettangolo.max.x) * 0.5f,
                                (f.risposta.rettangolo.min.y + f.risposta.rettangolo.max.y) * 0.5f);
        destra = f.risposta.rettangolo.max.x;
        alto = f.risposta.rettangolo.min.y;
        // Actions pile up over all the frames of a click or drag, so a test clears the list before
        // its next step.
        for (AzioneMappa& a : l.disegna(f, stato).azioni) azioni.push_back(a);
    }
    std::function<void()> c() {
        return [this] { corpo(); };
    }

    Archivio archivio;
    MemoriaMappa memoria;
    StatoWidgetMappa widget;
    StatoLivelloLavori stato;
    // Member and namespace share a name. Lookup before :: ignores variables, so the initialiser
    // still finds the namespace.
    Posizionamento posizionamento = posizionamento::Nessuno{};
    // Longitude first, then latitude, the reverse of the order centra takes.
    std::optional<std::pair<double, double>> punto_menu;
    std::optional<Segnaposto> segnaposto;
    std::optional<std::uint64_t> selezionato;
    std::vector<AzioneMappa> azioni;
    ImVec2 centro_schermo;
    float destra = 0, alto = 0;
};

TEST_F(LivelloDiProva, IlPinDipintoSopraPrendeIlClic) {
    fotogramma(c());  // lays the map out once to know where it is
    // The tip stands on the coordinates and the head above it, so 20 px up lands on the head.
    const ImVec2 pin(centro_schermo.x, centro_schermo.y - 20.0f);
    clic(pin, c());
    // Job 8 comes later in the list and is painted last, so it wins. Comparing the whole list also
    // proves that the covered pin reported nothing.
    EXPECT_EQ(azioni, std::vector<AzioneMappa>{azione::ApriCartella{8}});

    // The selected job moves on top and takes the click.
    azioni.clear();
    selezionato = 7;
    clic(pin, c());
    EXPECT_EQ(azioni, std::vector<AzioneMappa>{azione::ApriCartella{7}});
}

TEST_F(LivelloDiProva, PosizionamentoSullaMappaETrascinamento) {
    fotogramma(c());
    posizionamento = posizionamento::Spostamento{7};
    // Right of and below the centre, so the new position must lie east of 9.0 and south of 46.0.
    const ImVec2 vuoto(centro_schermo.x + 200.0f, centro_schermo.y + 100.0f);
    clic(vuoto, c());
    ASSERT_EQ(azioni.size(), 1u);
    const auto* sposta = std::get_if<azione::SpostaPin>(&azioni[0]);
    ASSERT_NE(sposta, nullptr);
    EXPECT_EQ(sposta->id, 7u);
    EXPECT_GT(sposta->lon, 9.0);
    EXPECT_LT(sposta->lat, 46.0);

    // A drag pans and places nothing.
    azioni.clear();
    const MemoriaMappa prima = memoria;
    trascina(vuoto, ImVec2(vuoto.x + 80.0f, vuoto.y), c());
    EXPECT_TRUE(azioni.empty());
    EXPECT_NE(memoria.lon, prima.lon);

    // On the pin, placement takes no click.
    azioni.clear();
    // The drag moved the view. Restoring it and running a frame puts the pins back under the
    // centre before the click.
    memoria = prima;
    fotogramma(c());
    clic(ImVec2(centro_schermo.x, centro_schermo.y - 20.0f), c());
    EXPECT_TRUE(azioni.empty());
}

TEST_F(LivelloDiProva, SegnapostoBottoniEClicDestro) {
    segnaposto = Segnaposto{"Via Roma 1", 46.0, 9.0};
    // Without jobs, only the marker can take the click at the centre.
    archivio.lavori.clear();
    fotogramma(c());
    // Placement is active, yet a click on the marker must give a new job there and not a moved
    // pin.
    posizionamento = posizionamento::Spostamento{3};
    clic(centro_schermo, c());
    EXPECT_EQ(azioni, (std::vector<AzioneMappa>{azione::NuovoLavoroQui{9.0, 46.0}}));

    azioni.clear();
    posizionamento = posizionamento::Nessuno{};
    // The buttons sit 30 px from the right edge with their centres 38 px apart: 30, 68 and 106 px
    // below the top.
    clic(ImVec2(destra - 30.0f, alto + 30.0f), c());
    clic(ImVec2(destra - 30.0f, alto + 68.0f), c());
    clic(ImVec2(destra - 30.0f, alto + 106.0f), c());
    EXPECT_EQ(azioni, (std::vector<AzioneMappa>{azione::ZoomAvanti{}, azione::ZoomIndietro{}, azione::VistaIntera{}}));

    azioni.clear();
    // Button 1 is the right one in ImGui. The point is level with the centre, so only the
    // longitude changes, and the click yields a menu point without any action.
    clic(ImVec2(centro_schermo.x - 150.0f, centro_schermo.y), c(), 1);
    ASSERT_TRUE(punto_menu);
    EXPECT_LT(punto_menu->first, 9.0);
    EXPECT_NEAR(punto_menu->second, 46.0, 1e-9);
    EXPECT_TRUE(azioni.empty());
}

}  // namespace
}  // namespace carvesta
