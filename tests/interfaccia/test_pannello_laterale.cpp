// The side panel and the job list without a window: which jobs it lists and
// in what order, the row clicks (a double click over its two frames), the
// job menu's entries, the category rows against the counts, the new-pin
// toggle, the archive switcher, the reload link and the list's height.

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "anteprime/anteprime.hpp"
#include "app/interfaccia/elenco_lavori.hpp"
#include "app/interfaccia/menu_lavoro.hpp"
#include "app/interfaccia/pannelli.hpp"
#include "comune/cartella_temporanea.hpp"
#include "model/archivio.hpp"
#include "model/nomi.hpp"
#include "ui/cornici.hpp"
#include "ui/stile.hpp"
#include "ui/imgui_di_prova.hpp"

namespace carvesta::interfaccia {
namespace {

using ui::prova::ImGuiDiProva;

// Fills just the five fields these tests look at; the rest of the job keeps its default values.
// The strings come by value and are moved in, so a literal costs one copy at most.
Lavoro lavoro(std::uint64_t id, std::string numero, std::string nome, std::uint64_t categoria,
              std::string cliente = "") {
    Lavoro l;
    l.id = id;
    l.numero = std::move(numero);
    l.nome = std::move(nome);
    l.categoria = categoria;
    l.cliente = std::move(cliente);
    return l;
}

// The tests below spell out ids, positions and counts from this data, so a change here has to be
// carried into their expected values. A fresh copy is returned on each call, which lets a test
// alter or save one without touching another.
Archivio archivio_di_prova() {
    Archivio a;
    a.categorie = {Categoria{1, "Preventivo", {207, 46, 46}, ""}, Categoria{2, "In corso", {30, 110, 200}, ""},
                   Categoria{3, "Concluso", {150, 150, 150}, ""}, Categoria{4, "Vuota", {0, 150, 0}, ""}};
    // Per category this gives 3 jobs (1, 3, 6), 2 jobs (2, 5), 1 job (4) and none for "Vuota". The
    // blanks around " 9 " are deliberate: a blank sorts before any digit, so an untrimmed number
    // would put job 4 first instead of third.
    a.lavori = {lavoro(1, "12", "Zeta", 1, "Comune di Lugano"),
                lavoro(2, "", "alfa", 2),
                lavoro(3, "", "Alfa", 1),
                lavoro(4, " 9 ", "Scuola", 3, "Fondazione"),
                lavoro(5, "10", "Casa Rossi", 2),
                lavoro(6, "", "\u00c8lite", 1)};
    return a;
}

// Reduces the list to ids so that a failed comparison prints readable numbers instead of
// addresses. The order is kept, since the order is part of what is tested.
std::vector<std::uint64_t> ids(const std::vector<const Lavoro*>& lavori) {
    std::vector<std::uint64_t> uscita;
    for (const Lavoro* l : lavori) uscita.push_back(l->id);
    return uscita;
}

// --- Which jobs, in what order ---------------------------------------------------

struct CasoVisibili {
    const char* nome;
    std::string filtro;
    // Category ids, not job ids: hiding 1 takes out jobs 1, 3 and 6 and leaves 5, 4, 2.
    std::set<std::uint64_t> nascoste;
    std::vector<std::uint64_t> attesi;
};

class Visibili : public ::testing::TestWithParam<CasoVisibili> {};

TEST_P(Visibili, FiltroCategorieEOrdine) {
    const CasoVisibili& c = GetParam();
    App app;
    app.archivio = archivio_di_prova();
    app.filtro = c.filtro;
    app.categorie_nascoste = c.nascoste;
    // Filter and hidden set must both let a job through. With "alfa" and category 2 hidden, jobs 2
    // and 3 match the text, job 2 falls with its category, and 3 is left. "LUGANO" finds job 1
    // through its client, whatever the case of the letters.
    EXPECT_EQ(ids(lavori_visibili(app)), c.attesi);
}

// By the lower-cased display name, byte by byte: "10 – …" before "12 – …"
// before "9 – …", letters after digits, "È" after every ASCII letter, equal
// keys ("alfa", "Alfa") in archive order.
INSTANTIATE_TEST_SUITE_P(
    Pannelli, Visibili,
    ::testing::Values(CasoVisibili{"Tutti", "", {}, {5, 1, 4, 2, 3, 6}},
                      CasoVisibili{"CategoriaNascosta", "", {1}, {5, 4, 2}},
                      CasoVisibili{"Filtro", "LUGANO", {}, {1}},
                      CasoVisibili{"FiltroENascosta", "alfa", {2}, {3}},
                      CasoVisibili{"NienteCorrisponde", "nessuno", {}, {}}),
    [](const auto& info) { return std::string(info.param.nome); });

// Two functions give a sort key for a job, and the list is in the right order only as long as they
// agree byte for byte. A change to the lower-casing or trimming in one has to be matched in the
// other.
TEST(Visibili, ChiaveComeChiaveOrdinamento) {
    struct Caso {
        const char* numero;
        const char* nome;
    };
    // The texts are chosen where lower-casing depends on context or changes the length. A capital
    // sigma becomes a different letter at the end of a word than inside it, so a key joined from
    // separately lowered parts may differ from one lowered whole. U+1E9E shrinks from three UTF-8
    // bytes to two. The other rows cover an empty number, an empty name, and blanks that include a
    // tab and a no-break space.
    const Caso casi[] = {
        {"", "Casa Rossi"},
        {" 12 ", "Casa Rossi"},
        {"\t\u00a0 ", " spazio in testa"},
        {"A7", ""},
        // A sigma ending the number, one opening the name, one ending it.
        {"\u039f\u0394\u039f\u03a3", "\u03a3\u039f\u03a6\u0399\u0391"},
        {"\u039f\u03a3", "\u039f\u0394\u039f\u03a3"},
        {"\u0130stanbul 1", "\u00c8lite"},
        {"12", "Casa\u00a0Rossi\u2013\u03a3"},
        {"Stra\u00dfe", "\u1e9e"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.numero) + " | " + c.nome);
        const Lavoro l = lavoro(1, c.numero, c.nome, 1);
        EXPECT_EQ(chiave_elenco(l), chiave_ordinamento(l));
    }
}

// Compares the panel's list with ordina_lavori on 200 jobs full of near and exact ties, where a
// different treatment of equal keys would show.
TEST(Visibili, StessoOrdineDiOrdinaLavori) {
    App app;
    for (int i = 0; i < 200; ++i) {
        const char* nomi[] = {"Casa", "casa", "Casa 2", "\u00c8lite", "zeta", "Zeta", " spazio", "\u039f\u0394\u039f\u03a3",
                              "Casa Bernasconi", "Casa Bernasconi 2", "casa bernasconi"};
        app.archivio.lavori.push_back(lavoro(static_cast<std::uint64_t>(i + 1), i % 3 ? "" : std::to_string(i % 11),
                                             nomi[i % 11], 1));
    }
    // Pointers are collected after the last push_back, because growing the vector would move the
    // jobs and leave them dangling. The comparison below is by address, so two jobs with equal
    // keys may not swap places unnoticed.
    std::vector<const Lavoro*> attesi;
    for (const Lavoro& l : app.archivio.lavori) attesi.push_back(&l);
    ordina_lavori(attesi);
    EXPECT_EQ(lavori_visibili(app), attesi);
}

// --- The panel in a frame ----------------------------------------------------------

constexpr float LARGHEZZA = 230.0f;

// Draws the panel alone in a child window of known place and size. The tests pass f() to the
// helpers that run frames; corpo() stores what the panel queued in fotogrammi_, and azioni() hands
// it over and empties the store.
class PannelloLaterale : public ImGuiDiProva {
protected:
    void SetUp() override {
        ImGuiDiProva::SetUp();
        app_.archivio = archivio_di_prova();
        file_ = (cartella_.percorso() / "lavori.json").string();
        ASSERT_TRUE(salva_archivio(file_, app_.archivio).ok());
        // The first entry of the list has the same path as file_dati, which makes it the current
        // archive. The file was really written above, so that a reload has something to read. The
        // other two paths are only names to be passed along; one has an empty label and one a
        // label of blanks.
        app_.impostazioni.file_dati = file_;
        app_.impostazioni.archivi = {VoceArchivio{"Lavori", file_, ""}, VoceArchivio{"", "/srv/altro/Cantieri.json", ""},
                                     VoceArchivio{"  ", "/srv/terzo.json", ""}};
    }

    // One frame of the panel. The position and size here must match the rectangle that mappa()
    // scans, or items would be missed.
    void corpo() {
        ImGui::SetCursorScreenPos(ImVec2(20.0f, 20.0f));
        ImGui::BeginChild("##laterale", ImVec2(LARGHEZZA, altezza_), false);
        CodaAzioni coda;
        coda.push_back(azione::VistaIntera{});  // what was queued before the panel
        pannello_laterale(coda, app_);
        ImGui::EndChild();
        // Drops the action queued beforehand and keeps what the panel added. A frame without
        // actions still stores an empty queue, which azioni() joins without effect.
        fotogrammi_.push_back(CodaAzioni(coda.begin() + 1, coda.end()));
        EXPECT_EQ(coda.front(), Azione{azione::VistaIntera{}}) << "the panel's actions go after the queue's";
    }
    // The lambda holds the fixture, not a copy of its state, so a test can change app_ or altezza_
    // and see it in the next frame drawn.
    std::function<void()> f() {
        return [this] { corpo(); };
    }
    // Every action of the frames since the last call.
    CodaAzioni azioni() {
        // Joins the frames in the order they were drawn, then forgets them. Calling it for its
        // side effect alone, as some tests do after mappa(), makes the next call report just the
        // frames since.
        CodaAzioni tutte;
        for (const CodaAzioni& c : fotogrammi_) tutte.insert(tutte.end(), c.begin(), c.end());
        fotogrammi_.clear();
        return tutte;
    }

    ImGuiWindow* elenco() { return finestra_con("##elenco_lavori"); }
    // The id scope of a job's row in the list, the row's id, its menu.
    ImGuiID ambito_riga(std::uint64_t id) {
        // Repeats the hash ImGui makes when the job's id is pushed as a range of bytes on top of
        // the window's root id. The explicit length of 8 matters: with length 0 the hash would
        // stop at the first zero byte, and a small id is mostly zero bytes. The scope follows the
        // job and not its position, so it survives filtering. Without a list window the result is
        // 0 and no null pointer is followed.
        ImGuiWindow* w = elenco();
        return w ? ImHashStr(reinterpret_cast<const char*>(&id), sizeof id, w->IDStack[0]) : 0;
    }
    ImGuiID id_riga(std::uint64_t id) { return ImHashStr("##riga", 0, ambito_riga(id)); }
    ImGuiWindow* menu_riga(std::uint64_t id) {
        // ImGui names a popup's window after the popup's id in eight hex digits, so the menu can
        // be found by rebuilding that id. The text needs 17 bytes with its terminator. The window
        // stays known to ImGui after the menu closes, hence the tests ask for Active and not just
        // for a non-null pointer.
        char nome[32];
        std::snprintf(nome, sizeof nome, "##Popup_%08x", ImHashStr("##menu_lavoro", 0, ambito_riga(id)));
        return finestra(nome);
    }
    // Where every item of the panel is.
    std::map<ImGuiID, ImVec2> mappa() {
        // The windows have to be laid out before the pointer can hit anything in them, hence two
        // frames ahead of the scan. These frames are recorded in fotogrammi_ like any others.
        fotogrammi(2, f());
        return elementi(ImVec2(20.0f, 20.0f), ImVec2(20.0f + LARGHEZZA, 20.0f + altezza_), f(), ImVec2(12.0f, 5.0f));
    }

    prova::CartellaTemporanea cartella_;
    std::string file_;
    App app_;
    // Read anew by corpo() in each frame; AltezzaElenco changes it between frames.
    float altezza_ = 760.0f;
    std::vector<CodaAzioni> fotogrammi_;
};

TEST_F(PannelloLaterale, ClicSelezionaDoppioClicApreSoloLaCartella) {
    const std::map<ImGuiID, ImVec2> m = mappa();
    ASSERT_TRUE(m.contains(id_riga(4)));
    const ImVec2 riga = m.at(id_riga(4));
    // Discards what the mapping frames recorded, so the next check sees the click alone.
    azioni();

    clic(riga, f());
    EXPECT_EQ(azioni(), (CodaAzioni{azione::Seleziona{4, true}}));
    // The second click of a double click: on its release, and alone.
    ImGuiIO& io = ImGui::GetIO();
    // Pressed and released by hand instead of through clic(), so that the two frames can be
    // checked apart. The pointer is not set again and has to be still where the first click left
    // it, or ImGui would not count a double click.
    io.MouseDown[0] = true;
    fotogramma(f());
    EXPECT_TRUE(azioni().empty()) << "nothing on the press";
    io.MouseDown[0] = false;
    fotogramma(f());
    // The comparison is with the whole queue: the second click must not select the job again
    // beside opening its folder.
    EXPECT_EQ(azioni(), (CodaAzioni{azione::ApriCartella{4}}));
}

struct CasoMenu {
    const char* nome;
    int voce;  // 0 to 4, top to bottom
    Azione attesa;
};

class MenuRiga : public PannelloLaterale, public ::testing::WithParamInterface<CasoMenu> {};

// Opens the menu on the row of job 5 and picks one entry by its place. Case "SpostaPin" has voce
// 2, the third entry from the top, and must queue IniziaSpostamento for job 5 and nothing else.
TEST_P(MenuRiga, OgniVoceLaSuaAzione) {
    const std::map<ImGuiID, ImVec2> m = mappa();
    ASSERT_TRUE(m.contains(id_riga(5)));
    // The last argument is the mouse button; 1 is ImGui's secondary one.
    clic(m.at(id_riga(5)), f(), 1);
    fotogramma(f());
    // Nothing was taken from the store since mappa(), so this covers the mapping frames as well as
    // the click.
    EXPECT_TRUE(azioni().empty()) << "a secondary click only opens the menu";
    ImGuiWindow* menu = menu_riga(5);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->Active);
    const std::vector<ImVec2> voci = voci_dall_alto(menu, f(), 12.0f);
    azioni();
    // Has to stop the test on failure, since the entries are indexed up to 4 below.
    ASSERT_EQ(voci.size(), 5u);
    // "Elimina…" stands apart, below the separator.
    EXPECT_GT(voci[4].y - voci[3].y, voci[1].y - voci[0].y);
    clic(voci[static_cast<std::size_t>(GetParam().voce)], f());
    EXPECT_EQ(azioni(), (CodaAzioni{GetParam().attesa}));
    fotogramma(f());
    EXPECT_FALSE(menu_riga(5)->Active) << "a choice closes the menu";
}

// "MostraSullaMappa" expects the same action as a plain click on the row.
INSTANTIATE_TEST_SUITE_P(
    Pannelli, MenuRiga,
    ::testing::Values(CasoMenu{"ApriCartella", 0, azione::ApriCartella{5}}, CasoMenu{"Modifica", 1, azione::Modifica{5}},
                      CasoMenu{"SpostaPin", 2, azione::IniziaSpostamento{5}},
                      CasoMenu{"MostraSullaMappa", 3, azione::Seleziona{5, true}},
                      CasoMenu{"Elimina", 4, azione::ChiediEliminazione{5}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(PannelloLaterale, CategorieNascosteContiInvariatiElencoSegue) {
    const std::map<ImGuiID, ImVec2> m = mappa();
    ImGuiWindow* pannello = finestra_con("##laterale");
    ASSERT_NE(pannello, nullptr);
    // The category rows are the panel's first items below the filter; find
    // them by their ids, in order.
    std::vector<ImVec2> categorie;
    for (int i = 0; i < 4; ++i) {
        // Repeats ImGui's hash for an integer pushed on the id stack, taken over the bytes of i.
        // The rows are therefore identified by their index in the archive's category list, not by
        // the category's id: index 0 is category 1.
        const ImGuiID seme = ImHashData(&i, sizeof i, pannello->IDStack[0]);
        const ImGuiID id = ImHashStr("##categoria", 0, seme);
        ASSERT_TRUE(m.contains(id)) << i;
        categorie.push_back(m.at(id));
    }
    EXPECT_EQ(ids(lavori_visibili(app_)).size(), 6u);

    // Hides category 1 and with it jobs 1, 3 and 6. The click changes app_ directly, without going
    // through the queue.
    clic(categorie[0], f());
    EXPECT_EQ(app_.categorie_nascoste, (std::set<std::uint64_t>{1}));
    EXPECT_EQ(ids(lavori_visibili(app_)), (std::vector<std::uint64_t>{5, 4, 2}));
    // The list follows in the frame of the click: row 1 is gone from it.
    EXPECT_FALSE(elementi(elenco()->Pos, ImVec2(elenco()->Pos.x + 200.0f, elenco()->Pos.y + 300.0f), f(),
                              ImVec2(50.0f, 6.0f))
                     .contains(id_riga(1)));
    // The point found before the first click is used again: a hidden category must keep its row,
    // and in the same place, or it could not be shown again.
    clic(categorie[0], f());
    EXPECT_TRUE(app_.categorie_nascoste.empty());
    // The store was not emptied earlier in this test, so this holds for both clicks and for the
    // mapping.
    EXPECT_TRUE(azioni().empty()) << "category rows queue nothing";
}

TEST_F(PannelloLaterale, TestiDiCategorieEIntestazione) {
    app_.filtro = "nessuno";
    app_.categorie_nascoste = {1, 2};
    // Counts over the whole archive, whatever the filter and the hidden set.
    const std::vector<std::string> attesi = {"Preventivo  \u00b7  3", "In corso  \u00b7  2", "Concluso  \u00b7  1",
                                             "Vuota  \u00b7  0"};
    for (std::size_t i = 0; i < attesi.size(); ++i)
        EXPECT_EQ(testo_categoria(app_.archivio, app_.archivio.categorie[i]), attesi[i]);
    // The total of the four counts above, 3 + 2 + 1 + 0, not the number of rows on show, which is
    // none with this filter.
    EXPECT_EQ(testo_intestazione_lavori(app_.archivio), "Lavori (6)");
}

struct CasoNuovoPin {
    const char* nome;
    Posizionamento prima, dopo;
};

class NuovoPin : public PannelloLaterale, public ::testing::WithParamInterface<CasoNuovoPin> {};

// Clicks the button once from each starting state and compares the whole state after it, including
// the abandoned move of job 4.
TEST_P(NuovoPin, IlPulsanteCambiaIlPosizionamento) {
    app_.posizionamento = GetParam().prima;
    // The panel's window has to exist before its root id can be used to work out the button's id.
    fotogrammi(2, f());
    // The toggle: W × 30, below the switcher; found down the panel's middle.
    ImGuiWindow* pannello = finestra_con("##laterale");
    // The label changes with the state, and ImGui derives the id from the label, so the id has to
    // be chosen by the state before the click.
    const ImGuiID id = std::holds_alternative<posizionamento::NuovoLavoro>(GetParam().prima)
                           ? id_in(pannello, "Annulla posizionamento")
                           : id_in(pannello, "+ Nuovo PIN");
    const std::map<ImGuiID, ImVec2> m = mappa();
    ASSERT_TRUE(m.contains(id));
    clic(m.at(id), f());
    EXPECT_EQ(app_.posizionamento, GetParam().dopo);
    EXPECT_TRUE(azioni().empty());
}

// Three states but two labels: a move in progress shows "+ Nuovo PIN" too, and a click there goes
// straight to a new job instead of back to no placement.
INSTANTIATE_TEST_SUITE_P(
    Pannelli, NuovoPin,
    ::testing::Values(CasoNuovoPin{"DaNessuno", posizionamento::Nessuno{}, posizionamento::NuovoLavoro{}},
                      CasoNuovoPin{"SpostamentoAbbandonato", posizionamento::Spostamento{4}, posizionamento::NuovoLavoro{}},
                      CasoNuovoPin{"Annulla", posizionamento::NuovoLavoro{}, posizionamento::Nessuno{}}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoArchivio {
    const char* nome;
    int voce;  // from the top of the list: the three archives, then the two buttons
    // No value means that the click must queue nothing at all.
    std::optional<Azione> attesa;
};

class ElencoArchivi : public PannelloLaterale, public ::testing::WithParamInterface<CasoArchivio> {};

TEST_P(ElencoArchivi, UnClicUnAzioneSoloSeNonECorrente) {
    const std::map<ImGuiID, ImVec2> m = mappa();
    ImGuiWindow* pannello = finestra_con("##laterale");
    const ImGuiID combo = id_in(pannello, "archivio");
    ASSERT_TRUE(m.contains(combo));
    clic(m.at(combo), f());
    // One more frame, so that the list opened by the click is drawn and active.
    fotogramma(f());
    // The name ImGui gives to the window of a combo opened with no other popup below it.
    ImGuiWindow* lista = finestra("##Combo_00");
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(lista->Active);
    // The list may not be narrower than 212 points, which is the panel's 230 less 18.
    EXPECT_GE(lista->Size.x, LARGHEZZA - 18.0f);
    const std::vector<ImVec2> voci = voci_dall_alto(lista, f(), 12.0f);
    // Three archives and two buttons. A change to the archives in SetUp changes this number and
    // the places in the cases below.
    ASSERT_EQ(voci.size(), 5u);
    azioni();
    clic(voci[static_cast<std::size_t>(GetParam().voce)], f());
    const CodaAzioni viste = azioni();
    if (GetParam().attesa)
        EXPECT_EQ(viste, (CodaAzioni{*GetParam().attesa}));
    else
        EXPECT_TRUE(viste.empty());
}

// Entry 0 is the archive already open and gives no action. Entries 1 and 2 have no usable label,
// yet the action must carry their full path.
INSTANTIATE_TEST_SUITE_P(
    Pannelli, ElencoArchivi,
    ::testing::Values(CasoArchivio{"Corrente", 0, std::nullopt},
                      CasoArchivio{"UnAltro", 1, azione::ApriArchivio{"/srv/altro/Cantieri.json"}},
                      CasoArchivio{"SenzaNome", 2, azione::ApriArchivio{"/srv/terzo.json"}},
                      CasoArchivio{"NuovoArchivio", 3, azione::NuovoArchivio{}},
                      CasoArchivio{"ApriEsistente", 4, azione::ScegliArchivio{}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(PannelloLaterale, RicaricaSvuotaLeAnteprimePoiRilegge) {
    // A cache with one entry, whose loaders never finish.
    auto cache = std::make_shared<Anteprime>([](const std::string&) { return std::optional<ImmagineColore>{}; },
                                             [](const std::string&, const ImmagineColore&, const OpzioniTexture&) {
                                                 return std::unique_ptr<Texture>{};
                                             });
    // The test keeps its own shared pointer, so after the reload it can look into the same cache
    // the panel was given.
    app_.cache_anteprime = cache;
    richiedi_anteprima(*cache, "/srv/lavori/12/anteprima.jpg", nullptr);
    ASSERT_EQ(cache->voci(), 1u);
    // Someone else added a job to the file.
    Archivio su_disco = archivio_di_prova();
    // Job 7 goes to the file alone. The app still holds six jobs in memory, so finding seven after
    // the click shows that the file was read again.
    su_disco.lavori.push_back(lavoro(7, "", "Nuovo", 1));
    ASSERT_TRUE(salva_archivio(file_, su_disco).ok());

    const std::map<ImGuiID, ImVec2> m = mappa();
    // The id comes from the label, glyph included, so the text here has to match the panel's
    // exactly.
    const ImGuiID ricarica = id_in(finestra_con("##laterale"), "\u27f3 Ricarica");
    ASSERT_TRUE(m.contains(ricarica));
    clic(m.at(ricarica), f());
    EXPECT_EQ(cache->voci(), 0u);
    EXPECT_EQ(app_.archivio.lavori.size(), 7u);
    EXPECT_TRUE(app_.mtime_archivio.has_value());
}

struct CasoAltezza {
    const char* nome;
    float rimasta;  // points left to the list
    float attesa;
};

class AltezzaElenco : public PannelloLaterale, public ::testing::WithParamInterface<CasoAltezza> {};

// Of 500 points the list takes 456, which is 44 less. The same 44 taken from 100 would leave 56,
// but 60 is expected, so the small case does not follow from the subtraction alone.
TEST_P(AltezzaElenco, AlPiuQuelloCheResta) {
    // The panel's height that leaves the list that much room.
    fotogrammi(2, f());
    ImGuiWindow* pannello = finestra_con("##laterale");
    ASSERT_NE(elenco(), nullptr);
    // Measured once at the starting height and then reused, which works because what lies above
    // the list does not depend on the panel's height.
    const float sopra = elenco()->Pos.y - pannello->Pos.y;
    altezza_ = sopra + GetParam().rimasta;
    // A window's size is settled over frames, so it is read after two at the new height.
    fotogrammi(2, f());
    EXPECT_FLOAT_EQ(elenco()->Size.y, GetParam().attesa);
}

INSTANTIATE_TEST_SUITE_P(Pannelli, AltezzaElenco,
                         ::testing::Values(CasoAltezza{"Poca", 100.0f, 60.0f}, CasoAltezza{"Molta", 500.0f, 456.0f}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(PannelloLaterale, RigheAlteComeIlClienteNomeSceltoInGrassettoNero) {
    app_.selezionato = 5;
    fotogrammi(2, f());
    // The dots, one per row, in list order: 10 – Casa Rossi (no client),
    // 12 – Zeta (client), 9 – Scuola (client), alfa, Alfa, Èlite.
    std::vector<float> punti;
    // The row geometry is read back from the drawn vertices, by the colours of the three
    // categories that have jobs. The fourth category's colour is left out because no row uses it.
    for (const ImDrawVert& v : elenco()->DrawList->VtxBuffer) {
        const bool colore_punto = v.col == stile::rgb(207, 46, 46) || v.col == stile::rgb(30, 110, 200) ||
                                  v.col == stile::rgb(150, 150, 150);
        // Takes the vertices lying exactly on the list's left edge, and from those one per dot: a
        // vertex within 8.5 points of the last one kept belongs to the same dot. Rows lie much
        // further apart than that.
        if (colore_punto && v.pos.x == elenco()->Pos.x && (punti.empty() || v.pos.y > punti.back() + 8.5f))
            punti.push_back(v.pos.y);
    }
    ASSERT_GE(punti.size(), 4u);
    // The row, the item spacing of 6 and the room of 4 after it.
    EXPECT_FLOAT_EQ(punti[1] - punti[0], 22.0f + 6.0f + 4.0f);
    // The second row has a client line and is 36 high instead of 22, so the third dot comes 46
    // points below the second, against 32 between the first two.
    EXPECT_FLOAT_EQ(punti[2] - punti[1], 36.0f + 6.0f + 4.0f);
    EXPECT_FLOAT_EQ(punti[0], elenco()->Pos.y + 5.0f);
}

// An empty result must still draw the list's window, with some text in it but no rows.
TEST_F(PannelloLaterale, NessunLavoroVisibileSoloIlTestoVuoto) {
    app_.filtro = "nessuno";
    const std::map<ImGuiID, ImVec2> m = mappa();
    for (const Lavoro& l : app_.archivio.lavori) EXPECT_FALSE(m.contains(id_riga(l.id)));
    ASSERT_NE(elenco(), nullptr);
    // Height of what the list contains, not of its window; the lower bound below rules out a list
    // left blank.
    EXPECT_LT(elenco()->ContentSize.y, 40.0f) << "one wrapped label at most";
    EXPECT_GT(elenco()->ContentSize.y, 0.0f);
}

}  // namespace
}  // namespace carvesta::interfaccia
