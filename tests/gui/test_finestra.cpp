// The real program in a real window (under Xvfb in ./test): start-up on an
// empty settings folder, the three panels, the notice and the delete
// confirmation over their backdrop, alone and together, closing only
// through their own buttons, symbols drawn as glyphs, and the settings
// written when the window is closed; and the UI kit's check boxes, radio
// buttons, combo boxes, focused text field and tooltip alone in a window,
// each look by state in real pixels.
//
// Each scene is saved as a PNG beside this test's executable.

#include <stdlib.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Before X11, whose macros (None, Success, …) clash with cpp-httplib.
#include "map/immagini_prova.hpp"
#include "rete/server_prova.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb/stb_image_write.h>

#include "app/interfaccia/finestra_programma.hpp"
#include "app/interfaccia/runner.hpp"
#include "app/nucleo/avvio.hpp"
#include "model/archivio.hpp"
#include "model/cartelle.hpp"
#include "model/impostazioni.hpp"
#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "ui/cornici.hpp"
#include "ui/glifi.hpp"
#include "ui/stile.hpp"
#include "ui/testo_ui.hpp"
#include "ui/widget.hpp"
#include "gui/finestra_di_prova.hpp"

namespace carvesta::interfaccia {
namespace {

namespace fs = std::filesystem;
using namespace prova;

constexpr const char* TITOLO_ATTESO = "Mappa lavori Carvesta  \u00b7  v1.4.0";
// Every character the scenes must show as a glyph of its own.
constexpr const char* CARATTERI_DI_PROVA =
    "Prova: \u00e0\u00e8\u00e9\u00ec\u00f2\u00f9 \u2013 \u2026 \u00b7 \u26a0 \u2714 \U0001F195 \U0001F5D1\n"
    "\u00c0\u00c8\u00c9\u00cc\u00d2\u00d9 \u00abcitazione\u00bb perch\u00e9 cos\u00ec";


// The window's title as the X server holds it (UTF-8).
std::string titolo_x11(GLFWwindow* finestra) {
    Display* d = glfwGetX11Display();
    const Window w = glfwGetX11Window(finestra);
    const Atom nome = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom tipo = None;
    int formato = 0;
    unsigned long quanti = 0, resto = 0;
    unsigned char* dati = nullptr;
    std::string titolo;
    if (XGetWindowProperty(d, w, nome, 0, 1024, False, utf8, &tipo, &formato, &quanti, &resto, &dati) ==
            Success &&
        dati) {
        titolo.assign(reinterpret_cast<const char*>(dati), quanti);
    }
    if (dati) XFree(dati);
    return titolo;
}

// What the window manager sends when the user clicks the window's close
// button.
void chiedi_chiusura_x11(GLFWwindow* finestra) {
    Display* d = glfwGetX11Display();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = glfwGetX11Window(finestra);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XFlush(d);
}

// The mapped top-level window of process `pid` (a window manager may have
// put it in a frame of its own), or None.
Window finestra_del_processo(Display* d, pid_t pid) {
    const Atom atomo_pid = XInternAtom(d, "_NET_WM_PID", False);
    const auto di_pid = [&](Window w) {
        Atom tipo = None;
        int formato = 0;
        unsigned long quanti = 0, resto = 0;
        unsigned char* dati = nullptr;
        bool suo = false;
        if (XGetWindowProperty(d, w, atomo_pid, 0, 1, False, XA_CARDINAL, &tipo, &formato, &quanti, &resto,
                               &dati) == Success &&
            dati && quanti == 1 && formato == 32)
            suo = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(dati)) == pid;
        if (dati) XFree(dati);
        XWindowAttributes attributi{};
        return suo && XGetWindowAttributes(d, w, &attributi) && attributi.map_state == IsViewable;
    };
    const auto figli = [&](Window w) {
        Window radice = None, genitore = None, *elenco = nullptr;
        unsigned int n = 0;
        std::vector<Window> uscita;
        if (XQueryTree(d, w, &radice, &genitore, &elenco, &n) && elenco) uscita.assign(elenco, elenco + n);
        if (elenco) XFree(elenco);
        return uscita;
    };
    for (Window w : figli(DefaultRootWindow(d))) {
        if (di_pid(w)) return w;
        for (Window c : figli(w))
            if (di_pid(c)) return c;
    }
    return None;
}


Lavoro lavoro_di_prova() {
    Lavoro l;
    l.id = 7;
    l.numero = "12-034";
    l.nome = "Casa Bernasconi, Lugano";
    l.lat = 46.0;
    l.lon = 8.95;
    return l;
}

TEST_F(Finestra, AvvioSuCartellaVuotaPoiChiusuraScriveLaVista) {
    avvia();

    // Title, as sent and as the X server holds it.
    EXPECT_EQ(runner_->comandi().ultimo_titolo(), TITOLO_ATTESO);
    EXPECT_EQ(titolo_x11(runner_->finestra()), TITOLO_ATTESO);
    // The embedded icon, 256 × 256.
    EXPECT_TRUE(runner_->icona_impostata());
    EXPECT_EQ(runner_->larghezza_icona(), 256);
    EXPECT_EQ(runner_->altezza_icona(), 256);
    // 1280 × 820 points.
    int l = 0, a = 0;
    glfwGetWindowSize(runner_->finestra(), &l, &a);
    EXPECT_EQ(l, static_cast<int>(std::lround(1280 * scala_)));
    EXPECT_EQ(a, static_cast<int>(std::lround(820 * scala_)));
    // The window manager is told the least size, 800 × 500.
    XSizeHints suggerimenti{};
    long forniti = 0;
    ASSERT_TRUE(XGetWMNormalHints(glfwGetX11Display(), glfwGetX11Window(runner_->finestra()), &suggerimenti, &forniti));
    ASSERT_TRUE(suggerimenti.flags & PMinSize);
    EXPECT_EQ(suggerimenti.min_width, static_cast<int>(std::lround(800 * scala_)));
    EXPECT_EQ(suggerimenti.min_height, static_cast<int>(std::lround(500 * scala_)));
    // No base folder: the settings window is open, 520 wide, as tall as the
    // window leaves, centred.
    EXPECT_TRUE(app().impostazioni.archivio_base.empty());
    EXPECT_TRUE(app().impostazioni_aperte);
    EXPECT_TRUE(app().archivio.lavori.empty());
    EXPECT_FALSE(app().avviso.has_value());
    ImGuiWindow* impostazioni = finestra_imgui("###finestra_impostazioni");
    ASSERT_NE(impostazioni, nullptr);
    EXPECT_TRUE(impostazioni->Active);
    EXPECT_FLOAT_EQ(impostazioni->Size.x, 520.0f * scala_);
    EXPECT_FLOAT_EQ(impostazioni->Size.y, std::max(820.0f - 70.0f, 300.0f) * scala_);
    EXPECT_NEAR(impostazioni->Pos.x + impostazioni->Size.x * 0.5f, l * 0.5f, 1.0f);
    EXPECT_NEAR(impostazioni->Pos.y + impostazioni->Size.y * 0.5f, a * 0.5f, 1.0f);
    // ImGui keeps no files of its own.
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    EXPECT_EQ(ImGui::GetIO().LogFilename, nullptr);
    cattura("avvio");

    // The user moved the map, then closes the window.
    app().memoria_mappa.centra(46.01, 8.96);
    ASSERT_TRUE(app().memoria_mappa.imposta_zoom(12.5));
    const fs::path file = fs::path(cartella_impostazioni()) / "impostazioni.json";
    ASSERT_FALSE(fs::exists(file));
    chiedi_chiusura_x11(runner_->finestra());
    runner_->esegui(*programma_);
    EXPECT_TRUE(glfwWindowShouldClose(runner_->finestra()));

    ASSERT_TRUE(fs::exists(file));
    auto scritte = impostazioni_da_json(leggi_file(file));
    ASSERT_TRUE(scritte) << scritte.errore();
    EXPECT_DOUBLE_EQ(scritte.valore().ultima_lat, 46.01);
    EXPECT_DOUBLE_EQ(scritte.valore().ultima_lon, 8.96);
    EXPECT_DOUBLE_EQ(scritte.valore().ultimo_zoom, 12.5);
    ASSERT_EQ(scritte.valore().archivi.size(), 1u);
    EXPECT_EQ(scritte.valore().archivi[0].nome, "Lavori");
    // Nothing of ImGui's beside the settings.
    EXPECT_FALSE(fs::exists("imgui.ini"));
}

TEST_F(Finestra, TrePannelliConFondiESeparatori) {
    prepara_archivio({});
    avvia();
    EXPECT_FALSE(app().impostazioni_aperte);

    ImGuiWindow* ricerca = finestra_imgui("##pannello_ricerca");
    ImGuiWindow* laterale = finestra_imgui("##pannello_laterale");
    ImGuiWindow* mappa = finestra_imgui("##pannello_mappa");
    ASSERT_TRUE(ricerca && laterale && mappa);
    const Schermata s = cattura("pannelli");
    const int l = s.larghezza, a = s.altezza;

    // Top panel across the window, as tall as its one row (the search field
    // and the buttons, 26) and its margins of 10; the side panel 290 wide at
    // the right below it; the map in the rest.
    const int alto = static_cast<int>(std::lround(ricerca->Size.y));
    EXPECT_NEAR(alto, (26.0f + 2.0f * 10.0f) * scala_, 1.0f);
    EXPECT_FLOAT_EQ(ricerca->Size.x, static_cast<float>(l));
    const int lato = static_cast<int>(std::lround(290 * scala_));
    EXPECT_FLOAT_EQ(laterale->Size.x, static_cast<float>(lato));
    EXPECT_FLOAT_EQ(laterale->Pos.x, static_cast<float>(l - lato));
    EXPECT_FLOAT_EQ(laterale->Pos.y, static_cast<float>(alto));
    EXPECT_FLOAT_EQ(mappa->Pos.y, static_cast<float>(alto));
    EXPECT_FLOAT_EQ(mappa->Size.x, static_cast<float>(l - lato));
    EXPECT_FLOAT_EQ(mappa->Size.y, static_cast<float>(a - alto));

    // Fills: white top and side panels, the map's grey.
    EXPECT_TRUE(colore_vicino(s.pixel(l / 2, alto / 2), BIANCO, 0));
    EXPECT_TRUE(colore_vicino(s.pixel(l - lato / 2, a / 2), BIANCO, 0));
    EXPECT_TRUE(colore_vicino(s.pixel((l - lato) / 2, a / 2), FONDO_MAPPA, 0));
    EXPECT_TRUE(colore_vicino(s.pixel(5, a - 5), FONDO_MAPPA, 0));
    // Separators: the top panel's last row, the side panel's first column.
    EXPECT_TRUE(colore_vicino(s.pixel(l / 3, alto - 1), GRIGIO_BORDO, 0));
    EXPECT_TRUE(colore_vicino(s.pixel(l - 10, alto - 1), GRIGIO_BORDO, 0));
    EXPECT_TRUE(colore_vicino(s.pixel(l - lato, a / 2), GRIGIO_BORDO, 0));
    EXPECT_TRUE(colore_vicino(s.pixel(l - lato, a - 2), GRIGIO_BORDO, 0));
    EXPECT_TRUE(colore_vicino(s.pixel(l - lato - 1, a / 2), FONDO_MAPPA, 0));
    EXPECT_TRUE(colore_vicino(s.pixel(l - lato + 1, a / 2), BIANCO, 0));
}

// The look of a modal over the panels: dimmed backdrop, the dialog white
// and centred.
void controlla_fondale(const Schermata& s, const Rettangolo& dialogo, int volte) {
    ASSERT_FALSE(dialogo.vuoto());
    EXPECT_NEAR(dialogo.centro().x, s.larghezza * 0.5f, 2.0f);
    EXPECT_NEAR(dialogo.centro().y, s.altezza * 0.5f, 2.0f);
    EXPECT_TRUE(colore_vicino(s.pixel(10, s.altezza - 10), attenuato(FONDO_MAPPA, volte)));
    EXPECT_TRUE(colore_vicino(s.pixel(s.larghezza - 10, s.altezza - 10), attenuato(BIANCO, volte)));
    EXPECT_TRUE(colore_vicino(s.pixel(s.larghezza / 2, 5), attenuato(BIANCO, volte)));
}

TEST_F(Finestra, AvvisoSulFondaleSiChiudeSoloConOk) {
    prepara_archivio({});
    avvia();
    app().imposta_avviso("Salvataggio fallito: disco pieno.");
    const Schermata s = cattura("avviso");
    const Rettangolo dialogo = area_bianca(s);
    controlla_fondale(s, dialogo, 1);
    EXPECT_GE(dialogo.larghezza(), static_cast<int>(460 * scala_));
    const std::vector<Rettangolo> pulsanti = pulsanti_scuri(s, dialogo, scala_);
    ASSERT_EQ(pulsanti.size(), 1u) << "only \"OK\"";
    // Its shadow falls below it, over the backdrop (the dialog's border is
    // the row below its white).
    const int sotto = dialogo.y1 + 1 + static_cast<int>(4 * scala_);
    EXPECT_LT(s.pixel(static_cast<int>(dialogo.centro().x), sotto).r, attenuato(FONDO_MAPPA).r - 5);

    // Neither Escape nor a click on the backdrop closes it; the Escape press
    // still reaches the frame, which leaves the placement mode.
    app().posizionamento = posizionamento::NuovoLavoro{};
    premi(GLFW_KEY_ESCAPE);
    EXPECT_TRUE(std::holds_alternative<posizionamento::Nessuno>(app().posizionamento));
    clic(ImVec2(20.0f, s.altezza - 20.0f));
    clic(ImVec2(dialogo.x0 - 15.0f, dialogo.centro().y));
    ASSERT_TRUE(app().avviso.has_value());

    clic(pulsanti[0].centro());
    EXPECT_FALSE(app().avviso.has_value());
    const Schermata dopo = cattura("avviso_chiuso");
    EXPECT_TRUE(colore_vicino(dopo.pixel(10, dopo.altezza - 10), FONDO_MAPPA, 0));
}

TEST_F(Finestra, InvioChiudeLAvvisoSoloDalFotogrammaDopo) {
    prepara_archivio({});
    avvia();
    // The press arrives in the very frame that raises the notice.
    app().imposta_avviso("Nessun risultato trovato.");
    runner_->simula_tasto(GLFW_KEY_ENTER, true);
    runner_->simula_tasto(GLFW_KEY_ENTER, false);
    fotogrammi(1);
    ASSERT_TRUE(app().avviso.has_value());
    fotogrammi(2);
    ASSERT_TRUE(app().avviso.has_value());
    premi(GLFW_KEY_ENTER);
    EXPECT_FALSE(app().avviso.has_value());
}

TEST_F(Finestra, AvvisoConCartellaMostraDuePulsanti) {
    prepara_archivio({});
    avvia();
    app().avviso = Avviso{"Cartella non trovata:\n/srv/lavori/12-034 Casa Bernasconi", "/srv/lavori/12-034"};
    const Schermata s = cattura("avviso_cartella");
    const Rettangolo dialogo = area_bianca(s);
    controlla_fondale(s, dialogo, 1);
    const std::vector<Rettangolo> pulsanti = pulsanti_scuri(s, dialogo, scala_);
    ASSERT_EQ(pulsanti.size(), 2u) << "\"Crea cartella e apri\" then \"OK\"";
    EXPECT_GT(pulsanti[0].larghezza(), pulsanti[1].larghezza());
    EXPECT_NEAR(pulsanti[0].centro().y, pulsanti[1].centro().y, 1.0f);
    // "OK" closes it and creates nothing.
    clic(pulsanti[1].centro());
    EXPECT_FALSE(app().avviso.has_value());
}

TEST_F(Finestra, CaratteriDisegnatiComeGlifi) {
    prepara_archivio({});
    avvia();
    app().imposta_avviso(CARATTERI_DI_PROVA);
    cattura("caratteri");
    // Every character has a glyph of its own in the atlas, in both weights
    // (no fallback "?" or box).
    for (const bool grassetto : {false, true}) {
        const ui::CarattereScelto c = ui::carattere(14.0f, grassetto);
        ASSERT_NE(c.font, nullptr);
        const std::string testo = CARATTERI_DI_PROVA;
        for (std::size_t pos = 0; pos < testo.size();) {
            const char32_t cp = decodifica_utf8(testo, pos);
            if (cp == U'\n' || cp == U' ') continue;
            const ImWchar codice = ui::a_schermo(cp);
            EXPECT_NE(codice, 0xFFFD) << "U+" << std::hex << static_cast<unsigned>(cp);
            EXPECT_NE(c.font->FindGlyphNoFallback(codice), nullptr)
                << "U+" << std::hex << static_cast<unsigned>(cp) << (grassetto ? " bold" : " regular");
        }
    }
}

TEST_F(Finestra, ConfermaEliminazioneSiChiudeSoloConISuoiPulsanti) {
    prepara_archivio({lavoro_di_prova()});
    avvia();
    ASSERT_EQ(app().archivio.lavori.size(), 1u);

    app().da_eliminare = 7;
    const Schermata s = cattura("elimina");
    const Rettangolo dialogo = area_bianca(s);
    controlla_fondale(s, dialogo, 1);
    const std::vector<Rettangolo> pulsanti = pulsanti_scuri(s, dialogo, scala_);
    ASSERT_EQ(pulsanti.size(), 1u) << "\"Elimina\" (\"Annulla\" is an ordinary button)";
    const Rettangolo elimina = pulsanti[0];
    // "Annulla" stands right of "Elimina" on the same row.
    const ImVec2 annulla(elimina.x1 + (8.0f + 20.0f) * scala_, elimina.centro().y);

    premi(GLFW_KEY_ESCAPE);
    clic(ImVec2(20.0f, s.altezza - 20.0f));
    ASSERT_EQ(app().da_eliminare, 7u);

    clic(annulla);
    EXPECT_FALSE(app().da_eliminare.has_value());
    EXPECT_EQ(app().archivio.lavori.size(), 1u);

    app().da_eliminare = 7;
    fotogrammi(2);
    clic(elimina.centro());
    EXPECT_FALSE(app().da_eliminare.has_value());
    EXPECT_TRUE(app().archivio.lavori.empty());
    auto su_disco = carica_archivio(file_archivio_);
    ASSERT_TRUE(su_disco);
    EXPECT_TRUE(su_disco.valore().lavori.empty());
}

TEST_F(Finestra, AvvisoSopraLaConfermaEntrambiVisibili) {
    prepara_archivio({lavoro_di_prova()});
    avvia();
    app().da_eliminare = 7;
    const Schermata sola = cattura("elimina_prima_dell_avviso");
    const Rettangolo conferma = area_bianca(sola);
    const std::vector<Rettangolo> pulsanti_conferma = pulsanti_scuri(sola, conferma, scala_);
    ASSERT_EQ(pulsanti_conferma.size(), 1u);
    const Rettangolo elimina = pulsanti_conferma[0];

    // A notice raised while the confirmation is open stands over it.
    app().imposta_avviso("Impossibile aprire la cartella: permesso negato.");
    const Schermata s = cattura("avviso_su_elimina");
    const Rettangolo avviso = area_bianca(s);
    controlla_fondale(s, avviso, 2);
    // The confirmation is still drawn, under the notice's backdrop.
    const Colore sotto = s.pixel(conferma.x0 + 3, conferma.y0 + 3);
    EXPECT_TRUE(colore_vicino(sotto, attenuato(BIANCO, 1))) << "the confirmation under the notice";

    // The notice's backdrop takes the click meant for "Elimina".
    clic(elimina.centro());
    ASSERT_TRUE(app().avviso.has_value());
    ASSERT_EQ(app().da_eliminare, 7u);
    EXPECT_EQ(app().archivio.lavori.size(), 1u);

    const std::vector<Rettangolo> pulsanti = pulsanti_scuri(s, avviso, scala_);
    ASSERT_EQ(pulsanti.size(), 1u);
    clic(pulsanti[0].centro());
    EXPECT_FALSE(app().avviso.has_value());
    ASSERT_EQ(app().da_eliminare, 7u) << "the confirmation stays until its own buttons";
    const Schermata dopo = cattura("elimina_dopo_l_avviso");
    controlla_fondale(dopo, area_bianca(dopo), 1);

    clic(ImVec2(elimina.x1 + (8.0f + 20.0f) * scala_, elimina.centro().y));
    EXPECT_FALSE(app().da_eliminare.has_value());
    EXPECT_EQ(app().archivio.lavori.size(), 1u);
}

// The update dialog comes after the notice in the frame, so it stands over
// it; the notice stays open under it and takes no click until it is on top.
TEST_F(Finestra, DialogoDiAggiornamentoSopraLAvviso) {
    prepara_archivio({});
    avvia();
    // Taller than the dialog, so that its bottom rows show below it.
    app().imposta_avviso("Aggiornamento non riuscito:\nla rete non risponde.\n\nRiprova più tardi\noppure\ncontrolla la connessione.");
    const Schermata sola = cattura("avviso_prima_dell_aggiornamento");
    const Rettangolo avviso = area_bianca(sola);
    const std::vector<Rettangolo> pulsanti = pulsanti_scuri(sola, avviso, scala_);
    ASSERT_EQ(pulsanti.size(), 1u);

    app().aggiornamento = stato_aggiornamento::Errore{"Download interrotto: rete assente"};
    app().dialogo_aggiornamento = true;
    const Schermata s = cattura("aggiornamento_su_avviso");
    EXPECT_TRUE(colore_vicino(s.pixel(static_cast<int>(avviso.centro().x), avviso.y1 - 3), attenuato(BIANCO, 1)));
    EXPECT_TRUE(colore_vicino(s.pixel(10, s.altezza - 10), attenuato(FONDO_MAPPA, 2)));
    clic(pulsanti[0].centro());
    ASSERT_TRUE(app().avviso.has_value());
    ASSERT_TRUE(app().dialogo_aggiornamento);

    // The dialog closed (as its own button does), the notice's "OK" works.
    app().dialogo_aggiornamento = false;
    fotogrammi(2);
    clic(pulsanti[0].centro());
    EXPECT_FALSE(app().avviso.has_value());
}

TEST_F(Finestra, EditorAlmenoLargo460ConIlSuoTitolo) {
    prepara_archivio({lavoro_di_prova()});
    avvia();
    FormLavoro form;
    form.lavoro = lavoro_di_prova();
    form.lavoro.id = 0;
    form.nuovo = true;
    app().form = form;
    const Schermata s = cattura("editor");
    ImGuiWindow* editor = finestra_imgui("###finestra_lavoro");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Active);
    // As wide as its grid, never below 460.
    EXPECT_GE(editor->Size.x, 460.0f * scala_);
    EXPECT_FALSE(editor->ScrollbarY);
    EXPECT_NEAR(editor->Pos.x + editor->Size.x * 0.5f, s.larghezza * 0.5f, 1.0f);
    // Its shadow falls below it and leaves the window itself white.
    const int x = static_cast<int>(editor->Pos.x + editor->Size.x * 0.5f);
    const int sotto = static_cast<int>(editor->Pos.y + editor->Size.y + 4.0f * scala_);
    const Colore ombra = s.pixel(x, sotto);
    EXPECT_LT(ombra.r, FONDO_MAPPA.r - 5);
    EXPECT_TRUE(colore_vicino(s.pixel(x, static_cast<int>(editor->Pos.y + editor->Size.y - 4.0f * scala_)), BIANCO, 0));
    EXPECT_TRUE(colore_vicino(s.pixel(x, sotto + static_cast<int>(30 * scala_)), FONDO_MAPPA, 0));
}

// --- The UI kit's looks in real pixels ----------------------------------------

constexpr Colore NERO{5, 5, 5};
constexpr Colore RIEMPIMENTO_INATTIVO{238, 238, 238};
constexpr Colore RIEMPIMENTO_SOPRA{245, 245, 245};
constexpr Colore ROSSO_SELEZIONE{207, 46, 46};

// The widgets the next panels show, one of each, and where they went.
struct PezziVetrina {
    bool spunta_vuota = false;
    bool spunta_piena = true;
    std::string campo = "Lugano";
    ui::Risposta casella, casella_piena, radio, radio_testo, combo, campo_r, pulsante;
    bool combo_aperta = false;
    Rettangolo lista;

    void scena() {
        casella = ui::casella_spunta("Etichette", spunta_vuota);
        ImGui::SameLine();
        casella_piena = ui::casella_spunta("Controlla le nuove versioni all'avvio", spunta_piena);
        radio = ui::pulsante_radio("", true);
        ImGui::SameLine();
        radio_testo = ui::pulsante_radio("Usa questo archivio", false);
        {
            ui::Combo c("sfondo", "Carta nazionale (colori)", {210.0f});
            combo = c.risposta();
            combo_aperta = static_cast<bool>(c);
            if (c) {
                ui::OpzioniPulsante voce;
                voce.cornice = false;
                for (const char* nome : {"Carta nazionale (grigio)", "Foto aerea (swisstopo)", "OpenStreetMap"})
                    if (ui::pulsante(nome, voce).cliccato) c.chiudi();
                const ImVec2 pos = ImGui::GetWindowPos(), dim = ImGui::GetWindowSize();
                lista = {static_cast<int>(pos.x), static_cast<int>(pos.y), static_cast<int>(pos.x + dim.x) - 1,
                         static_cast<int>(pos.y + dim.y) - 1};
            }
        }
        ui::OpzioniCampo o;
        o.larghezza = 250.0f;
        campo_r = ui::campo_testo("##cerca", campo, o);
        pulsante = ui::pulsante("Cartella");
        ui::suggerimento("Mostra il file in Esplora risorse");
    }
};

// The box (or circle) of a check box or radio button, in pixels.
Rettangolo scatola(const ui::Risposta& r, float scala) {
    const int lato = static_cast<int>(std::lround(stile::LATO_CASELLA * scala));
    const int alto = static_cast<int>(std::floor(r.min.y + (r.dimensione().y - lato) * 0.5f));
    const int x = static_cast<int>(r.min.x);
    return {x, alto, x + lato - 1, alto + lato - 1};
}

Rettangolo rettangolo(const ui::Risposta& r) {
    return {static_cast<int>(r.min.x), static_cast<int>(r.min.y), static_cast<int>(r.max.x) - 1,
            static_cast<int>(r.max.y) - 1};
}

// The colours a frame shows: on its top edge, and inside it a few pixels in
// from its left edge (clear of text, marks and arrows).
struct AspettoCornice {
    Colore bordo, riempimento;
};
AspettoCornice aspetto(const Schermata& s, const Rettangolo& r) {
    return {s.pixel(r.x0 + r.larghezza() / 2, r.y0), s.pixel(r.x0 + 3, r.y0 + r.altezza() / 2)};
}

class Vetrina : public Finestra {
protected:
    void SetUp() override {
        Finestra::SetUp();
        if (IsSkipped()) return;
        avvia_vetrina([this] { pezzi_.scena(); });
        fotogrammi(3);
    }
    PezziVetrina pezzi_;
};

TEST_F(Vetrina, CaselleRadioEComboNeiCinqueAspetti) {
    const Schermata riposo = cattura("vetrina_riposo");
    struct Caso {
        const char* nome;
        Rettangolo cornice;
    };
    const Caso casi[] = {
        {"casella", scatola(pezzi_.casella, scala_)},
        {"radio", scatola(pezzi_.radio_testo, scala_)},
        {"combo", rettangolo(pezzi_.combo)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The circle's edge is anti-aliased over its top pixel: there only
        // the change from one look to the other is sure.
        const bool tondo = std::string(c.nome) == "radio";
        // At rest: fill 238, the light border.
        const AspettoCornice quieto = aspetto(riposo, c.cornice);
        EXPECT_TRUE(colore_vicino(quieto.riempimento, RIEMPIMENTO_INATTIVO));
        if (!tondo) {
            EXPECT_TRUE(colore_vicino(quieto.bordo, GRIGIO_BORDO));
        }

        // Hovered: fill 245, near-black border.
        puntatore_ = ImVec2(c.cornice.x0 + 4.0f, c.cornice.centro().y);
        premuto_ = false;
        AspettoCornice a = aspetto(cattura(std::string("vetrina_sopra_") + c.nome), c.cornice);
        EXPECT_TRUE(colore_vicino(a.riempimento, RIEMPIMENTO_SOPRA));
        if (tondo) {
            EXPECT_LT(a.bordo.r, quieto.bordo.r - 40) << "a darker edge while hovered";
        } else {
            EXPECT_TRUE(colore_vicino(a.bordo, NERO)) << "near-black border while hovered";
        }

        // Pressed: near-black fill; released over it, a click.
        premuto_ = true;
        a = aspetto(cattura(std::string("vetrina_premuto_") + c.nome), c.cornice);
        EXPECT_TRUE(colore_vicino(a.riempimento, NERO));
        premuto_ = false;
        fotogrammi(2);
        puntatore_ = ImVec2(5.0f, static_cast<float>(riposo.altezza - 5));
        fotogrammi(3);
    }
    // The clicks went through: the box ticked, the combo box open.
    EXPECT_TRUE(pezzi_.spunta_vuota);
    EXPECT_TRUE(pezzi_.combo_aperta);
    const Schermata aperta = cattura("vetrina_combo_aperta");
    const AspettoCornice a = aspetto(aperta, rettangolo(pezzi_.combo));
    EXPECT_TRUE(colore_vicino(a.riempimento, RIEMPIMENTO_SOPRA));
    EXPECT_LT(a.bordo.r, 100) << "open: near-black border with the pointer away";
    // The ticked box shows its mark, the chosen radio its dot.
    const Rettangolo spunta = scatola(pezzi_.casella, scala_);
    EXPECT_LT(aperta.pixel(static_cast<int>(spunta.centro().x), static_cast<int>(spunta.centro().y) + 2).r, 100);
    const Rettangolo radio = scatola(pezzi_.radio, scala_);
    EXPECT_TRUE(colore_vicino(aperta.pixel(static_cast<int>(radio.centro().x), static_cast<int>(radio.centro().y)),
                              NERO, 10));
}

TEST_F(Vetrina, ListaDellaComboConMarginEOmbra) {
    clic(rettangolo(pezzi_.combo).centro());
    const Schermata s = cattura("vetrina_lista");
    ASSERT_TRUE(pezzi_.combo_aperta);
    const Rettangolo& l = pezzi_.lista;
    ASSERT_FALSE(l.vuoto());
    EXPECT_GE(l.larghezza(), static_cast<int>(210 * scala_));
    EXPECT_GE(l.y0, static_cast<int>(pezzi_.combo.max.y) - 1);
    // Its border, white inside up to the margin of 8, its shadow below it
    // over the white panel.
    EXPECT_TRUE(colore_vicino(s.pixel(l.x0 + l.larghezza() / 2, l.y1), GRIGIO_BORDO));
    EXPECT_TRUE(colore_vicino(s.pixel(l.x0 + l.larghezza() / 2, l.y0 + static_cast<int>(6 * scala_)), BIANCO, 0));
    const Colore ombra = s.pixel(l.x0 + l.larghezza() / 2, l.y1 + static_cast<int>(5 * scala_));
    EXPECT_LT(ombra.r, 250);
    EXPECT_GT(ombra.r, 200);
    EXPECT_TRUE(colore_vicino(s.pixel(l.x0 + l.larghezza() / 2, l.y1 + static_cast<int>(30 * scala_)), BIANCO, 0));
}

TEST_F(Vetrina, CampoConIlFuocoContornatoDiRosso) {
    const Rettangolo campo = rettangolo(pezzi_.campo_r);
    EXPECT_TRUE(colore_vicino(aspetto(cattura("vetrina_campo"), campo).bordo, GRIGIO_BORDO));
    clic(ImVec2(campo.x0 + 30.0f, campo.centro().y));
    const Schermata s = cattura("vetrina_campo_fuoco");
    ASSERT_TRUE(ImGui::IsAnyItemActive());
    // All four sides in the selection stroke, one pixel wide.
    EXPECT_TRUE(colore_vicino(s.pixel(campo.x0 + campo.larghezza() / 2, campo.y0), ROSSO_SELEZIONE));
    EXPECT_TRUE(colore_vicino(s.pixel(campo.x0 + campo.larghezza() / 2, campo.y1), ROSSO_SELEZIONE));
    EXPECT_TRUE(colore_vicino(s.pixel(campo.x0, campo.centro().y), ROSSO_SELEZIONE));
    EXPECT_TRUE(colore_vicino(s.pixel(campo.x1, campo.centro().y), ROSSO_SELEZIONE));
    EXPECT_TRUE(colore_vicino(s.pixel(campo.x0 + campo.larghezza() / 2, campo.y0 + 1), BIANCO, 0));
}

TEST_F(Vetrina, SuggerimentoConMarginePopupEOmbra) {
    puntatore_ = rettangolo(pezzi_.pulsante).centro();
    fotogrammi(40);  // past ImGui's hover delay
    const Schermata s = cattura("vetrina_suggerimento");
    ImGuiWindow* t = finestra_imgui("##Tooltip_00");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->Active);
    EXPECT_FLOAT_EQ(t->WindowPadding.x, 8.0f * scala_);
    EXPECT_FLOAT_EQ(t->WindowPadding.y, 8.0f * scala_);
    const int x = static_cast<int>(t->Pos.x + t->Size.x * 0.5f);
    const int fondo = static_cast<int>(t->Pos.y + t->Size.y);
    // Its border, then its shadow over the white panel, fading out.
    EXPECT_TRUE(colore_vicino(s.pixel(x, fondo - 1), GRIGIO_BORDO));
    const Colore vicino = s.pixel(x, fondo + static_cast<int>(4 * scala_));
    const Colore lontano = s.pixel(x, fondo + static_cast<int>(14 * scala_));
    EXPECT_LT(vicino.r, 250);
    EXPECT_LT(vicino.r, lontano.r);
    EXPECT_TRUE(colore_vicino(s.pixel(x, fondo + static_cast<int>(30 * scala_)), BIANCO, 0));
}

// The program itself, as ./run starts it: it removes what an update left
// beside it, opens its window, and on the window manager's close writes the
// settings and ends with success.
// ---------------------------------------------------------------- map

// The digits 0-9 in a 3 × 5 grid, one row of bits each.
constexpr std::uint8_t CIFRE[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7},
                                       {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                       {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// A 256 × 256 tile in the layer's colour with a dark border and its column
// and row written large in the middle, so a screenshot shows which is where.
std::string tile_numerata(Colore fondo, std::uint32_t x, std::uint32_t y) {
    std::vector<std::uint8_t> rgba(256 * 256 * 4);
    auto metti = [&](int px, int py, Colore c) {
        if (px < 0 || py < 0 || px >= 256 || py >= 256) return;
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * 256 + px) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    };
    for (int py = 0; py < 256; ++py)
        for (int px = 0; px < 256; ++px)
            metti(px, py, (px < 2 || py < 2) ? Colore{60, 60, 60} : fondo);
    const std::string testo = std::to_string(x) + "." + std::to_string(y);
    const int passo = 6;  // pixels per grid cell
    int cx = 128 - static_cast<int>(testo.size()) * 4 * passo / 2;
    for (char c : testo) {
        if (c >= '0' && c <= '9') {
            for (int r = 0; r < 5; ++r)
                for (int b = 0; b < 3; ++b)
                    if (CIFRE[c - '0'][r] & (4 >> b))
                        for (int dy = 0; dy < passo; ++dy)
                            for (int dx = 0; dx < passo; ++dx)
                                metti(cx + b * passo + dx, 113 + r * passo + dy, Colore{20, 20, 20});
        } else {
            for (int dy = 0; dy < passo; ++dy)
                for (int dx = 0; dx < passo; ++dx) metti(cx + passo + dx, 113 + 4 * passo + dy, Colore{20, 20, 20});
        }
        cx += 4 * passo;
    }
    return carvesta::prova::codifica_png(256, 256, rgba.data(), PNG_FORMAT_RGBA);
}

class MappaConTile : public Finestra {
protected:
    static void SetUpTestSuite() { certificati_ = new carvesta::prova::CertificatiProva; }
    static void TearDownTestSuite() {
        delete certificati_;
        certificati_ = nullptr;
    }

    void SetUp() override {
        Finestra::SetUp();
        if (IsSkipped()) return;
        server_ = std::make_unique<carvesta::prova::ServerProva>(certificati_->certificato(), certificati_->chiave());
        server_->gestisci([](const httplib::Request& q, httplib::Response& r) {
            // .../{z}/{x}/{y}.jpeg or .png; the layer's name gives the colour.
            std::vector<std::uint32_t> numeri;
            std::string pezzo;
            for (char c : q.path) {
                if (c >= '0' && c <= '9') {
                    pezzo += c;
                } else {
                    if (!pezzo.empty()) numeri.push_back(static_cast<std::uint32_t>(std::stoul(pezzo)));
                    pezzo.clear();
                }
            }
            if (numeri.size() < 3) {
                r.status = 404;
                return;
            }
            const std::uint32_t x = numeri[numeri.size() - 2], y = numeri.back();
            Colore fondo{200, 225, 255};  // OpenStreetMap
            if (q.path.find("farbe") != std::string::npos) fondo = Colore{250, 235, 190};
            if (q.path.find("grau") != std::string::npos) fondo = Colore{205, 205, 205};
            if (q.path.find("swissimage") != std::string::npos) fondo = Colore{170, 210, 160};
            r.set_header("Cache-Control", "max-age=3600");
            r.set_content(tile_numerata(fondo, x, y), "image/png");
        });
    }
    void TearDown() override {
        Finestra::TearDown();
        server_.reset();
    }

    void avvia_con_tile() {
        ConfigurazioneProgramma c;
        c.livelli.base_swisstopo = server_->base();
        c.livelli.base_osm = server_->base();
        c.file_ca = certificati_->ca();
        avvia(c);
    }

    // Frames until the map's middle shows a tile (not the panel's fill).
    bool attendi_tile() {
        for (int i = 0; i < 400; ++i) {
            fotogrammi(1);
            const Schermata s = cattura_silenziosa();
            const Colore c = s.pixel(s.larghezza / 3, s.altezza / 2);
            if (!colore_vicino(c, FONDO_MAPPA, 1) && server_->numero_richieste() >= 6) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    Schermata cattura_silenziosa() {
        Schermata s;
        EXPECT_TRUE(runner_->esegui_fotogrammi(*in_prova_, 1, [&](Runner& r, int) {
            s.rgba = r.leggi_pixel(s.larghezza, s.altezza);
        }));
        return s;
    }

    static inline carvesta::prova::CertificatiProva* certificati_ = nullptr;
    std::unique_ptr<carvesta::prova::ServerProva> server_;
};

TEST_F(MappaConTile, DisegnataTrascinataZoomataPoiFerma) {
    prepara_archivio({lavoro_di_prova()});
    avvia_con_tile();
    ASSERT_TRUE(attendi_tile()) << server_->numero_richieste() << " tiles served";
    fotogrammi(20);
    cattura("mappa_tile");

    // A drag pans the view by the pointer's way.
    const MemoriaMappa prima = app().memoria_mappa;
    const ImVec2 inizio(400.0f, 400.0f);
    puntatore_ = inizio;
    fotogrammi(2);
    premuto_ = true;
    fotogrammi(1);
    for (int i = 1; i <= 10; ++i) {
        puntatore_ = ImVec2(inizio.x + 15.0f * i, inizio.y);
        fotogrammi(1);
    }
    // Still for a moment, so the release starts no glide.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    fotogrammi(1);
    premuto_ = false;
    fotogrammi(2);
    EXPECT_LT(app().memoria_mappa.lon, prima.lon) << "the map moved with the pointer, east went right";
    EXPECT_DOUBLE_EQ(app().memoria_mappa.zoom, prima.zoom);
    ASSERT_TRUE(attendi_tile());
    cattura("mappa_trascinata");

    // The wheel zooms in around the pointer.
    const double zoom = app().memoria_mappa.zoom;
    rotella_ = 2.0f;
    fotogrammi(2);
    EXPECT_GT(app().memoria_mappa.zoom, zoom);
    ASSERT_TRUE(attendi_tile());
    fotogrammi(10);
    cattura("mappa_zoomata");

    // A quick flick glides on after the release, then the frames stop.
    puntatore_ = inizio;
    fotogrammi(2);
    premuto_ = true;
    fotogrammi(1);
    for (int i = 1; i <= 4; ++i) {
        puntatore_ = ImVec2(inizio.x - 40.0f * i, inizio.y);
        fotogrammi(1);
    }
    premuto_ = false;
    fotogrammi(1);
    EXPECT_TRUE(programma_->in_movimento()) << "a glide after the release";
    int in_moto = 0;
    for (; in_moto < 600 && programma_->in_movimento(); ++in_moto) fotogrammi(1);
    EXPECT_LT(in_moto, 600) << "the glide came to rest";
    EXPECT_GT(in_moto, 2);
    EXPECT_FALSE(programma_->in_movimento());
    std::cout << "glide frames: " << in_moto << "\n";
}

TEST_F(MappaConTile, LeQuattroMappeDiBase) {
    prepara_archivio({lavoro_di_prova()});
    avvia_con_tile();
    const char* nomi[] = {"mappa_carta", "mappa_grigia", "mappa_foto", "mappa_osm"};
    const Colore colori[] = {{250, 235, 190}, {205, 205, 205}, {170, 210, 160}, {200, 225, 255}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(nomi[i]);
        app().impostazioni.sfondo = static_cast<Sfondo>(i);
        bool visto = false;
        for (int n = 0; n < 400 && !visto; ++n) {
            const Schermata s = cattura_silenziosa();
            // Somewhere along a row through the map the layer's colour shows.
            for (int x = 20; x < s.larghezza * 2 / 3 && !visto; x += 7)
                visto = colore_vicino(s.pixel(x, s.altezza / 2 + 37), colori[i], 3);
            if (!visto) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(visto);
        // Then the whole view fills: three points far apart show the layer.
        const auto inizio = std::chrono::steady_clock::now();
        bool piena = false;
        for (int n = 0; n < 400 && !piena; ++n) {
            const Schermata s = cattura_silenziosa();
            piena = true;
            for (const auto& [px, py] : {std::pair{60, 100}, std::pair{s.larghezza / 2, s.altezza - 60},
                                         std::pair{s.larghezza / 3, s.altezza / 2 + 37}})
                piena = piena && colore_vicino(s.pixel(px, py), colori[i], 3);
            if (!piena) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(piena);
        std::cout << nomi[i] << " filled in "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio)
                         .count()
                  << " ms\n";
        cattura(nomi[i]);
    }
}

// Fifty jobs in three categories whose symbols are a letter, "★" and an
// emoji, one with a picture in its folder, around the view's centre.
Archivio archivio_da_mappa(const fs::path& base) {
    Archivio a;
    a.categorie = {Categoria{1, "Cantieri", {207, 46, 46}, "C"}, Categoria{2, "Rilievi", {40, 110, 200}, "\u2605"},
                   Categoria{3, "Impianti", {255, 220, 0}, "\U0001F3E0"}};
    for (std::uint64_t i = 1; i <= 50; ++i) {
        Lavoro l;
        l.id = i;
        l.numero = "24-" + std::to_string(100 + i);
        l.nome = "Lavoro " + std::to_string(i);
        l.cliente = i % 2 ? "Cliente SA" : "";
        l.indirizzo = "Via Nassa " + std::to_string(i) + ", Lugano";
        l.categoria = 1 + i % 3;
        // A spiral around the first job, which sits at the centre.
        const double r = i == 1 ? 0.0 : 0.012 + 0.0022 * static_cast<double>(i - 2), t = 0.7 * static_cast<double>(i);
        l.lat = 46.0 + r * std::sin(t) * 0.7;
        l.lon = 8.95 + r * std::cos(t);
        a.lavori.push_back(l);
    }
    a.lavori[0].cartella = "Cantiere Uno";
    a.lavori[0].note = "Accesso dal cortile.";
    fs::create_directories(base / "Cantiere Uno");
    ImmagineColore foto{400, 300, std::vector<std::uint8_t>(400 * 300 * 4)};
    for (std::size_t p = 0; p < foto.rgba.size(); p += 4) {
        const std::size_t x = (p / 4) % 400, y = (p / 4) / 400;
        foto.rgba[p] = static_cast<std::uint8_t>(x * 255 / 400);
        foto.rgba[p + 1] = static_cast<std::uint8_t>(y * 255 / 300);
        foto.rgba[p + 2] = 160;
        foto.rgba[p + 3] = 255;
    }
    std::ofstream(base / "Cantiere Uno" / "anteprima.png", std::ios::binary) << carvesta::prova::codifica_png(foto);
    return a;
}

TEST_F(MappaConTile, PinEtichetteSchedaMenuSegnapostoESuggerimenti) {
    prepara_archivio({});
    ASSERT_TRUE(salva_archivio(file_archivio_, archivio_da_mappa(radice_ / "base")).ok());
    avvia_con_tile();
    app().memoria_mappa.centra(46.0, 8.95);
    app().memoria_mappa.zoom = 12.0;
    ASSERT_TRUE(attendi_tile());
    fotogrammi(20);
    cattura("pin_etichette_zoom12");

    // The map's middle: the first job's tip.
    ImGuiWindow* mappa = finestra_imgui("##pannello_mappa");
    ASSERT_NE(mappa, nullptr);
    const ImVec2 centro(mappa->Pos.x + mappa->Size.x / 2, mappa->Pos.y + mappa->Size.y / 2);
    const ImVec2 sul_pin(centro.x, centro.y - 20.0f * scala_);

    // Hovered: highlighted, and after the delay its card, with the picture once loaded.
    puntatore_ = sul_pin;
    for (int i = 0; i < 60; ++i) {
        fotogrammi(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    cattura("scheda_pin");

    // Its menu; then the map's menu at an empty place.
    clic_destro(sul_pin);
    cattura("menu_pin");
    EXPECT_FALSE(app().punto_menu_mappa) << "a click on a pin remembers no map point";
    clic(ImVec2(centro.x - 300.0f * scala_, centro.y + 250.0f * scala_));  // closes the menu
    const ImVec2 vuoto(mappa->Pos.x + 40.0f * scala_, mappa->Pos.y + mappa->Size.y - 60.0f * scala_);
    clic_destro(vuoto);
    cattura("menu_mappa");
    EXPECT_TRUE(app().punto_menu_mappa);
    clic(ImVec2(centro.x - 300.0f * scala_, centro.y + 250.0f * scala_));

    // The search marker, and the two placement hints.
    app().segnaposto = Segnaposto{"Via Nassa 1, 6900 Lugano", 46.002, 8.955};
    app().posizionamento = posizionamento::NuovoLavoro{};
    puntatore_ = ImVec2(mappa->Pos.x + 60.0f * scala_, mappa->Pos.y + 200.0f * scala_);
    cattura("suggerimento_nuovo_lavoro");
    app().posizionamento = posizionamento::Spostamento{1};
    cattura("suggerimento_spostamento");
    app().posizionamento = posizionamento::Nessuno{};

    // A map button hovered, then the attribution of OpenStreetMap.
    puntatore_ = ImVec2(mappa->Pos.x + mappa->Size.x - 30.0f * scala_, mappa->Pos.y + 30.0f * scala_);
    for (int i = 0; i < 40; ++i) {
        fotogrammi(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    cattura("bottone_sopra");
    app().impostazioni.sfondo = Sfondo::OpenStreetMap;
    ASSERT_TRUE(attendi_tile());
    cattura("attribuzione_osm");

    // The job editor with the same picture.
    app().form = FormLavoro{app().archivio.lavori[0], std::nullopt, false};
    for (int i = 0; i < 40; ++i) {
        fotogrammi(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    cattura("editor_con_anteprima");
}

TEST_F(Finestra, DialogoDiAggiornamentoInOgniStato) {
    namespace sa = stato_aggiornamento;
    prepara_archivio({lavoro_di_prova()});
    avvia();
    InfoRelease info;
    info.versione = "1.5.0";
    info.note_release = "Novità:\n- mappa più veloce\n- anteprime ruotate secondo la foto\n- salvataggio condiviso sicuro";
    info.url_pagina = "https://codice.example/ditta/mappa/releases/tag/v1.5.0";
    info.url_download = "https://codice.example/carvesta-lavori-linux-x86_64";
    info.url_sha256 = info.url_download + ".sha256";
    info.dimensione = 24'000'000;
    InfoRelease senza_sha = info;
    senza_sha.url_sha256.reset();
    auto ricevuti = std::make_shared<std::atomic<std::uint64_t>>(12'300'000);

    struct Caso {
        const char* nome;
        StatoAggiornamento stato;
        std::size_t pulsanti;  // dark areas: primary buttons, or the bar's filled part
    };
    const Caso casi[] = {
        {"aggiornamento_disponibile", sa::Disponibile{info}, 1},
        {"aggiornamento_senza_sha256", sa::Disponibile{senza_sha}, 0},
        {"aggiornamento_scaricamento", sa::Scaricamento{info, ricevuti}, 1},  // no button: the bar
        {"aggiornamento_installato", sa::Installato{"/opt/carvesta-lavori"}, 1},
        {"aggiornamento_errore", sa::Errore{"Download interrotto: connessione chiusa dal server"}, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        app().aggiornamento = c.stato;
        app().dialogo_aggiornamento = true;
        const Schermata s = cattura(c.nome);
        EXPECT_TRUE(app().dialogo_aggiornamento);
        const Rettangolo dialogo = area_bianca(s);
        ASSERT_FALSE(dialogo.vuoto());
        EXPECT_GE(dialogo.larghezza(), static_cast<int>(440 * scala_));
        EXPECT_EQ(pulsanti_scuri(s, dialogo, scala_).size(), c.pulsanti);
    }
    // "OK" of the error closes the dialog and clears the error.
    const Schermata s = cattura("aggiornamento_errore_ok");
    const std::vector<Rettangolo> ok = pulsanti_scuri(s, area_bianca(s), scala_);
    ASSERT_EQ(ok.size(), 1u);
    clic(ok[0].centro());
    EXPECT_FALSE(app().dialogo_aggiornamento);
    EXPECT_EQ(app().aggiornamento, StatoAggiornamento{sa::Inattivo{}});
}

// --- The settings window -------------------------------------------------------

// Three archives (the second's file missing), a base folder that is not
// there, four categories with symbols: the settings window open over them.
class FinestraImpostazioni : public Finestra {
protected:
    void SetUp() override {
        Finestra::SetUp();
        if (IsSkipped()) return;
        fs::create_directories(radice_ / "base");
        file_archivio_ = (radice_ / "base" / "lavori.json").string();
        const std::string altro = (radice_ / "altrove" / "altri lavori.json").string();
        const std::string terzo = (radice_ / "base" / "archivio storico con un nome molto lungo di progetti.json").string();
        Archivio archivio{{Categoria{1, "Elettrico", {207, 46, 46}, "\u26A1"},
                           Categoria{2, "Civile", {30, 110, 200}, "\U0001F3E0"},
                           Categoria{3, "Industria", {255, 220, 0}, "C4"},
                           Categoria{4, "Varie", {120, 120, 120}, ""}},
                          {lavoro_di_prova()}};
        ASSERT_TRUE(salva_archivio(file_archivio_, archivio).ok());
        ASSERT_TRUE(salva_archivio(terzo, archivio).ok());
        Impostazioni imp = impostazioni_predefinite();
        imp.titolo = "Studio Rossi";
        imp.file_dati = file_archivio_;
        imp.archivio_base = (radice_ / "nas" / "Archivio").string();
        imp.archivi = {VoceArchivio{"Lavori", file_archivio_, imp.archivio_base},
                       VoceArchivio{"Altri lavori", altro, ""}, VoceArchivio{"Storico", terzo, ""}};
        ASSERT_TRUE(salva_impostazioni(imp).ok());
        avvia();
        app().impostazioni_aperte = true;
        // The checks of the paths answer from their workers.
        for (int i = 0; i < 50 && !controlli_arrivati(); ++i) {
            fotogrammi(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(controlli_arrivati());
    }

    bool controlli_arrivati() {
        App& a = app();
        for (const VoceArchivio& v : a.impostazioni.archivi)
            if (!a.controllo_file.esiste(a.servizi, v.percorso)) return false;
        return a.controllo_cartelle.esiste(a.servizi, a.impostazioni.archivio_base).has_value();
    }

    ImGuiWindow* impostazioni() { return finestra_imgui("###finestra_impostazioni"); }

    void scorri(float frazione) {
        ImGuiWindow* w = impostazioni();
        ASSERT_NE(w, nullptr);
        ImGui::SetScrollY(w, std::round(w->ScrollMax.y * frazione));
        fotogrammi(2);
    }

    // The category grid's columns, laid out in the last frame.
    ImGuiTable* griglia_categorie() {
        ImGuiWindow* w = impostazioni();
        return w ? ImGui::TableFindByID(ImHashStr("##griglia_categorie", 0, w->ID)) : nullptr;
    }

    // The vertical middle of the colour button of the category with colour
    // `c`, found in the colour column of the screenshot.
    std::optional<float> riga_del_colore(const Schermata& s, Colore c) {
        ImGuiTable* t = griglia_categorie();
        if (!t) return std::nullopt;
        const int x = static_cast<int>(t->Columns[2].WorkMinX + 8 * scala_);
        int primo = -1, ultimo = -1;
        for (int y = 0; y < s.altezza; ++y)
            if (colore_vicino(s.pixel(x, y), c, 0)) {
                if (primo < 0) primo = y;
                ultimo = y;
            }
        if (primo < 0) return std::nullopt;
        return (primo + ultimo) * 0.5f;
    }
};

TEST_F(FinestraImpostazioni, ScorsaDallAltoInBassoConPickerEPreset) {
    ImGuiWindow* w = impostazioni();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->Size.y, (820.0f - 70.0f) * scala_);
    EXPECT_GT(w->ScrollMax.y, 0.0f) << "the body is taller than the window";
    cattura("impostazioni_alto");
    scorri(0.5f);
    cattura("impostazioni_mezzo");
    scorri(1.0f);
    cattura("impostazioni_basso");

    // The colour picker of "Civile", then the preset list of "Industria".
    scorri(0.55f);
    Schermata s = cattura("impostazioni_categorie");
    const auto civile = riga_del_colore(s, {30, 110, 200});
    ASSERT_TRUE(civile.has_value());
    ImGuiTable* t = griglia_categorie();
    ASSERT_NE(t, nullptr);
    clic(ImVec2(t->Columns[2].WorkMinX + 8 * scala_, *civile));
    s = cattura("impostazioni_colore");
    ImGuiWindow* picker = GImGui->NavWindow;
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->Flags & ImGuiWindowFlags_Popup) << picker->Name;
    premi(GLFW_KEY_ESCAPE);

    s = cattura("impostazioni_categorie");
    const auto industria = riga_del_colore(s, {255, 220, 0});
    ASSERT_TRUE(industria.has_value());
    // The preset arrow: 24 points right of the 36-point field and a spacing.
    clic(ImVec2(griglia_categorie()->Columns[3].WorkMinX + (36 + 8 + 12) * scala_, *industria));
    cattura("impostazioni_preset");
    ImGuiWindow* lista = finestra_imgui("##Combo_00");
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->Active);
    // Its id is the third row's.
    EXPECT_TRUE(ImGui::IsPopupOpen(ImHashStr("##lista", 0, ImHashStr("sim_cat_2", 0, griglia_categorie()->ID)),
                                   ImGuiPopupFlags_None));
    premi(GLFW_KEY_ESCAPE);
}

TEST_F(FinestraImpostazioni, AllaMinimaAltezzaDellaFinestra) {
    glfwSetWindowSize(runner_->finestra(), static_cast<int>(std::lround(1280 * scala_)),
                      static_cast<int>(std::lround(500 * scala_)));
    for (int i = 0; i < 20; ++i) {
        fotogrammi(1);
        int l = 0, a = 0;
        glfwGetWindowSize(runner_->finestra(), &l, &a);
        if (a == static_cast<int>(std::lround(500 * scala_))) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    fotogrammi(3);
    ImGuiWindow* w = impostazioni();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->Size.y, std::max(500.0f - 70.0f, 300.0f) * scala_);
    cattura("impostazioni_minima_alto");
    scorri(1.0f);
    cattura("impostazioni_minima_basso");
}

TEST_F(Finestra, ProgrammaTogliIResiduiEdEsceBeneAllaChiusura) {
    const fs::path cartella = radice_ / "programma";
    fs::create_directories(cartella);
    const fs::path eseguibile = cartella / "carvesta-lavori";
    fs::copy_file(PROGRAMMA, eseguibile);
    for (const char* residuo : {".old", ".new"}) std::ofstream(eseguibile.string() + residuo) << "residuo";
    const fs::path impostazioni = fs::path(cartella_impostazioni()) / "impostazioni.json";
    ASSERT_FALSE(fs::exists(impostazioni));

    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl(eseguibile.c_str(), eseguibile.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }

    // Its window shows up among the root's children; each change there is
    // an event, and a check each second covers a window manager's frames.
    Window finestra = None;
    int stato = 0;
    bool finito = false;
    for (int secondi = 0; secondi < 90 && finestra == None && !finito; ++secondi) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
        }
        finestra = finestra_del_processo(d, pid);
        if (finestra != None) break;
        finito = ::waitpid(pid, &stato, WNOHANG) == pid;
        fd_set pronti;
        FD_ZERO(&pronti);
        FD_SET(ConnectionNumber(d), &pronti);
        timeval attesa{1, 0};
        ::select(ConnectionNumber(d) + 1, &pronti, nullptr, nullptr, &attesa);
    }
    ASSERT_FALSE(finito) << "the program ended before opening its window, status " << stato;
    ASSERT_NE(finestra, None) << "no window of the program";

    // The leftovers went before the window opened.
    EXPECT_FALSE(fs::exists(eseguibile.string() + ".old"));
    EXPECT_FALSE(fs::exists(eseguibile.string() + ".new"));

    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = finestra;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, finestra, False, NoEventMask, &e);
    XFlush(d);

    ASSERT_EQ(::waitpid(pid, &stato, 0), pid);
    XCloseDisplay(d);
    ASSERT_TRUE(WIFEXITED(stato)) << "status " << stato;
    EXPECT_EQ(WEXITSTATUS(stato), 0);
    EXPECT_TRUE(fs::exists(impostazioni));
}

}  // namespace
}  // namespace carvesta::interfaccia
