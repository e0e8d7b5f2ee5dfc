// The settings window's body and its category section in a headless ImGui,
// run inside the real frame (esegui_fotogramma) with fake dialogs: the archive
// rows, the archive buttons, titles, the update line, the category editor,
// and paths whose check never answers.

#include <future>
#include <initializer_list>
#include <limits>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "comune/attesa.hpp"
#include "comune/cartella_temporanea.hpp"
#include "comune/dialoghi_finti.hpp"
#include "comune/finestra_finta.hpp"
#include "comune/gui_finta.hpp"
#include "app/nucleo_di_prova.hpp"

#include "app/interfaccia/editor_categorie.hpp"
#include "app/interfaccia/finestra_impostazioni.hpp"
#include "app/interfaccia/pannelli.hpp"
#include "app/nucleo/archivi.hpp"
#include "app/nucleo/fotogramma_logica.hpp"
#include "model/cartelle.hpp"
#include "model/impostazioni.hpp"
#include "model/percorsi.hpp"
#include "ui/imgui_di_prova.hpp"
#include "ui/widget.hpp"

namespace carvesta::interfaccia {
namespace {

using ui::prova::OSPITE;

// A step of an ImGui id path: a text or a PushID number.
using PassoId = std::variant<const char*, int>;

// The frame with only the settings window, inside the test's host window.
class Corpi final : public CorpiFotogramma {
public:
    // Emptied by frame() before every frame, so a value here also proves that the settings window
    // was drawn in that frame.
    std::optional<RichiesteImpostazioni> ultime;  // as the body left them, before the handler
    void pannello_ricerca(App&) override {}
    void pannello_laterale(CodaAzioni&, App&) override {}
    void pannello_mappa(CodaAzioni&, App&) override {}
    void finestra_lavoro(App&, RichiesteEditor&) override {}
    // Runs the real body and then copies its requests by value. The handler in esegui_fotogramma
    // works on r afterwards, and the copy keeps what it does to r out of the tests' sight.
    void finestra_impostazioni(App& app, RichiesteImpostazioni& r) override {
        interfaccia::finestra_impostazioni(app, r);
        ultime = r;
    }
    void finestra_elimina(const std::string&, SceltaEliminazione&) override {}
    void finestra_avviso(const Avviso&, RichiesteAvviso&) override {}
    void finestra_aggiornamento(const StatoAggiornamento&, RichiesteAggiornamento&) override {}
};

// The blue component is the low byte of the id, so small ids give distinct colours: id 3 becomes
// Rgb{10, 20, 3}. Ids that are 256 apart would share a colour.
Categoria categoria(std::uint64_t id, std::string nome, std::string simbolo = {}) {
    return Categoria{id, std::move(nome), Rgb{10, 20, static_cast<std::uint8_t>(id)}, std::move(simbolo)};
}

// Drives the window by widget id: premi() activates a widget, the whole frame runs, and the test
// then reads the request record (ultime), the state in app and the files on disk. The first says
// what the body asked for, the other two what the handler made of it.
class FinestraImpostazioni : public ui::prova::ImGuiDiProva {
protected:
    // The base class goes first because it prepares ImGui. The settings come before
    // scrivi_categorie, which writes to the path in file_dati.
    void SetUp() override {
        ImGuiDiProva::SetUp();
        app.impostazioni = impostazioni_predefinite();
        app.impostazioni.file_dati = cartella.file("lavori.json");
        // The only entry has the same path as file_dati, which makes row 0 the archive in use.
        app.impostazioni.archivi = {VoceArchivio{"Lavori", app.impostazioni.file_dati, ""}};
        app.impostazioni_aperte = true;
        app.servizi.gui = gui;
        app.servizi.finestra = finestra;
        app.servizi.dialoghi = dialoghi;
        // Notes the folder and reports success instead of opening anything on the desktop.
        app.servizi.apri_cartella = [this](const std::string& c) -> Esito {
            aperte.push_back(c);
            return Esito::riuscito();
        };
        // Workers wait for the test (a path check that never answers).
        app.servizi.avvia_compito = [this](std::string, std::function<void()> c) { rinviati.push_back(std::move(c)); };
        scrivi_categorie({categoria(1, "Uno"), categoria(2, "Due"), categoria(3, "Tre")});
    }

    // The archive file with these categories and the jobs, loaded.
    void scrivi_categorie(std::vector<Categoria> categorie, std::vector<Lavoro> lavori = {}) {
        // A failed ASSERT leaves only this helper. When a test body calls it, the body carries on
        // after the failure.
        ASSERT_TRUE(salva_archivio(app.impostazioni.file_dati, Archivio{std::move(categorie), std::move(lavori)}).ok());
        ASSERT_TRUE(ricarica_archivio(app));
        // The editor works on a copy of the categories. Dropping it makes the next frame build a
        // new one from the archive just loaded; otherwise the rows would still be the old ones.
        app.categorie_in_modifica.reset();
    }

    // Runs one complete frame, body and handler, with no shortcut keys. The record is emptied
    // first so that requests from an earlier frame can't be read as new.
    void frame() {
        corpi.ultime.reset();
        fotogramma([this] { esegui_fotogramma(app, corpi, TastiFotogramma{}); });
    }
    // The request record of the last frame (the settings window showed).
    const RichiesteImpostazioni& ultime() {
        // A frame without the settings window reads as a record with no requests. A test that must
        // tell the two apart checks corpi.ultime itself, as RadioETogliPerRiga does.
        static const RichiesteImpostazioni nessuna{};
        return corpi.ultime ? *corpi.ultime : nessuna;
    }

    // Rebuilds the id ImGui computes from its id stack: each step is hashed with the result so far
    // as seed. archivio(1, "Togli") hashes the host's name, then "##griglia_archivi", then the
    // number 1, then "Togli". A number must be hashed as the bytes of an int, as PushID(int) does,
    // or the id won't match.
    static ImGuiID id(std::initializer_list<PassoId> passi) {
        ImGuiID seme = ImHashStr(OSPITE);  // the host window's id
        for (const PassoId& p : passi) {
            if (const auto* testo = std::get_if<const char*>(&p))
                seme = ImHashStr(*testo, 0, seme);
            else
                seme = ImHashData(&std::get<int>(p), sizeof(int), seme);
        }
        return seme;
    }
    // Activates the widget as the keyboard would, in the next frame. A frame
    // before lets the grids take the widths of rows added meanwhile (a
    // widget beyond its column's last width is clipped, and senses nothing).
    void premi(ImGuiID widget) {
        frame();
        // This only leaves a request that the next frame's widget answers, hence the second frame.
        // A button that is disabled or not drawn leaves its request unset, and the tests on such
        // buttons rely on that.
        ImGui::ActivateItem(widget);
        frame();
    }
    // Rows count from 0 in the order of the list, duplicates included.
    static ImGuiID archivio(int riga, const char* widget) { return id({"##griglia_archivi", riga, widget}); }
    // The row is the position in the list, not the category's id, so after a move the same call
    // reaches another category.
    static ImGuiID riga_categoria(int riga, const char* widget) { return id({"##griglia_categorie", riga, widget}); }
    // For buttons placed straight in the host window, outside any grid or row.
    static ImGuiID pulsante(const char* testo) { return id({testo}); }

    // The ids in row order. The result is empty both for an empty copy and when no copy exists.
    std::vector<std::uint64_t> ids_copia() const {
        std::vector<std::uint64_t> ids;
        if (app.categorie_in_modifica)
            for (const Categoria& c : *app.categorie_in_modifica) ids.push_back(c.id);
        return ids;
    }
    // Reads the file again rather than app.archivio, so it shows what was really saved. A file
    // that fails to load gives an empty list, on which at(0) throws.
    std::vector<Categoria> categorie_nel_file() const {
        auto a = carica_archivio(app.impostazioni.file_dati);
        return a ? a.valore().categorie : std::vector<Categoria>{};
    }
    // Whether this file exists is how the tests tell a save of the settings from a change in
    // memory.
    std::string file_impostazioni() const { return cartella_impostazioni() + "/impostazioni.json"; }

    // Some text of the last frame was orange (a missing path, the
    // unreachable base folder).
    static bool arancio_mostrato() {
        // Looks at the colours drawn over the whole display; a single exact match is enough. The
        // same orange with another alpha would not count.
        for (ImU32 c : colori_in(OSPITE, ImVec2(0, 0), ui::prova::DISPLAY))
            if (c == stile::ARANCIO) return true;
        return false;
    }

    prova::CartellaTemporanea cartella{"carvesta-impostazioni"};
    // Built from the path of cartella, so it must be declared after it. Members are destroyed in
    // reverse, which also means app is gone before the folder is.
    prova::CartelleUtente utente{cartella.percorso()};
    App app;
    Corpi corpi;
    // The test shares these fakes with app.servizi and keeps its own pointers, so that it can
    // queue answers and read what was recorded.
    std::shared_ptr<prova::GuiFinta> gui = std::make_shared<prova::GuiFinta>();
    std::shared_ptr<prova::FinestraFinta> finestra = std::make_shared<prova::FinestraFinta>();
    std::shared_ptr<prova::DialoghiFinti> dialoghi = std::make_shared<prova::DialoghiFinti>();
    std::vector<std::string> aperte;
    // Tasks given to avvia_compito are kept here and not run, so no worker's answer can arrive in
    // the middle of a test.
    std::vector<std::function<void()>> rinviati;
};

// --- Archive rows -------------------------------------------------------------

struct CasoRiga {
    const char* nome;
    std::vector<const char*> archivi;  // file names in the folder
    // It need not be among archivi: with "c.json" in use and only a.json and b.json listed, no row
    // is the one in use.
    const char* in_uso;                // file_dati's file name
    const char* widget;                // "##radio_vuoto" or "Togli"
    int riga;
    // Without a value the press must leave no action at all.
    std::optional<const char*> azione;    // the path ApriArchivio asks for
    // Compared only in the cases without an action, since the loop moves on before this check in
    // the others.
    std::vector<const char*> archivi_dopo;
};

// The row in use is the first whose path equals file_dati. With a.json listed twice, row 0 is in
// use and keeps its entry, while row 1 can be removed and leaves one a.json. With c.json in use no
// row matches, so even row 0 can go and b.json remains.
TEST_F(FinestraImpostazioni, RadioETogliPerRiga) {
    const char* R = "##radio_vuoto";
    const std::vector<CasoRiga> casi = {
        {"RadioDiUnAltroLoApre", {"a.json", "b.json"}, "a.json", R, 1, "b.json", {"a.json", "b.json"}},
        {"RadioDiQuelloInUsoNonFaNulla", {"a.json", "b.json"}, "a.json", R, 0, std::nullopt, {"a.json", "b.json"}},
        {"TogliUnAltro", {"a.json", "b.json"}, "a.json", "Togli", 1, std::nullopt, {"a.json"}},
        {"QuelloInUsoNonSiToglie", {"a.json", "b.json"}, "a.json", "Togli", 0, std::nullopt, {"a.json", "b.json"}},
        {"DoppioniSoloIlPrimoInUso", {"a.json", "a.json"}, "a.json", "Togli", 1, std::nullopt, {"a.json"}},
        {"DoppioniIlPrimoResta", {"a.json", "a.json"}, "a.json", "Togli", 0, std::nullopt, {"a.json", "a.json"}},
        {"NessunoInUsoOgniRigaSiToglie", {"a.json", "b.json"}, "c.json", "Togli", 0, std::nullopt, {"b.json"}},
    };
    for (const CasoRiga& c : casi) {
        SCOPED_TRACE(c.nome);
        // Only the setting changes here; the archive loaded in SetUp stays in memory.
        app.impostazioni.file_dati = cartella.file(c.in_uso);
        app.impostazioni.archivi.clear();
        for (const char* a : c.archivi) {
            // Written as fixed text and not through salva_archivio, so that the comparison at the
            // end can be byte for byte.
            prova::scrivi(cartella.file(a), "{\"categorie\": [], \"lavori\": []}");
            app.impostazioni.archivi.push_back(VoceArchivio{a, cartella.file(a), ""});
        }
        // A case that switches archive may leave a settings file behind, which would spoil the
        // check that closes the next case. Removing a file that isn't there is no error.
        std::filesystem::remove(file_impostazioni());
        premi(archivio(c.riga, c.widget));

        // Without this, the check for no action would also pass on a frame that never drew the
        // window.
        ASSERT_TRUE(corpi.ultime);
        if (c.azione)
            EXPECT_EQ(ultime().azione, Azione(azione::ApriArchivio{cartella.file(*c.azione)}));
        else
            EXPECT_FALSE(ultime().azione);
        if (c.azione) continue;  // the switch itself belongs to the dispatcher
        std::vector<std::string> dopo;
        // All the files share one folder, so the name is enough to tell the entries apart.
        for (const VoceArchivio& v : app.impostazioni.archivi) dopo.push_back(percorsi::nome_file(v.percorso));
        EXPECT_EQ(dopo, std::vector<std::string>(c.archivi_dopo.begin(), c.archivi_dopo.end()));
        // Only the list entry went: files and settings stay as they were.
        for (const char* a : c.archivi) EXPECT_EQ(prova::leggi(cartella.file(a)), "{\"categorie\": [], \"lavori\": []}");
        // The removal stays in memory; pressing "Chiudi" is what writes the settings.
        EXPECT_FALSE(std::filesystem::exists(file_impostazioni()));
    }
}

TEST_F(FinestraImpostazioni, CartellaApreLaCartellaDelFile) {
    premi(archivio(0, "Cartella"));
    // Exactly one call, with the folder that holds the file and not the file's own path.
    EXPECT_EQ(aperte, std::vector<std::string>{cartella.testo()});
}

// --- Archive buttons and dialogs ------------------------------------------------

struct CasoDialogo {
    const char* nome;
    const char* pulsante;
    const char* tipo;  // the dialog that opens
    std::optional<std::string> risposta;  // none: cancelled
};

// No answer is queued, so every dialog comes back as cancelled. Each button must still open its
// own kind of dialog, exactly once.
TEST_F(FinestraImpostazioni, DialoghiAnnullatiNonCambianoNulla) {
    const std::vector<CasoDialogo> casi = {
        {"NuovoArchivio", "+ Nuovo archivio\u2026", "salva", std::nullopt},
        {"ApriEsistente", "Apri esistente\u2026", "apri", std::nullopt},
        {"SpostaQuelloInUso", "Sposta quello in uso\u2026", "salva", std::nullopt},
        {"SfogliaCartellaBase", "Sfoglia\u2026", "cartella", std::nullopt},
    };
    for (const CasoDialogo& c : casi) {
        SCOPED_TRACE(c.nome);
        // The settings are compared as a whole and the archive as raw text, so a change in any
        // compared field or byte shows up.
        const Impostazioni prima = app.impostazioni;
        const std::string archivio_prima = prova::leggi(app.impostazioni.file_dati);
        // The list of kinds is expected to hold one entry, so those of the case before have to go
        // first.
        dialoghi->azzera();
        premi(pulsante(c.pulsante));
        EXPECT_EQ(dialoghi->tipi, std::vector<std::string>{c.tipo});
        // With no path there is nothing for the handler to move.
        EXPECT_FALSE(ultime().sposta_in);
        EXPECT_EQ(app.impostazioni, prima);
        EXPECT_EQ(prova::leggi(app.impostazioni.file_dati), archivio_prima);
        EXPECT_FALSE(std::filesystem::exists(file_impostazioni()));
        EXPECT_FALSE(app.avviso);
    }
}

TEST_F(FinestraImpostazioni, SpostaQuelloInUsoProponeIlNomeEScriveLi) {
    const std::string nuovo = cartella.file("altrove.json");
    // The answer must be queued before the press, because the dialog is asked for inside the
    // pressed frame.
    dialoghi->risposte.push_back(nuovo);
    premi(pulsante("Sposta quello in uso\u2026"));
    ASSERT_EQ(dialoghi->mostrati.size(), 1u);
    const OpzioniDialogo& o = dialoghi->mostrati[0];
    EXPECT_TRUE(o.titolo.empty());
    EXPECT_FALSE(o.cartella_iniziale);
    // The proposal is the file name of the archive in use, without its folder.
    EXPECT_EQ(o.nome_proposto, "lavori.json");
    ASSERT_EQ(o.filtri.size(), 1u);
    EXPECT_EQ(o.filtri[0].nome, "Archivio lavori (JSON)");
    EXPECT_EQ(o.filtri[0].estensioni, std::vector<std::string>{"json"});
    // This is the body's request; the checks that follow are the handler's work in the same frame.
    EXPECT_EQ(ultime().sposta_in, nuovo);
    EXPECT_EQ(app.impostazioni.file_dati, nuovo);
    // The list entry has to follow the file. With the old path left in it, no row would match
    // file_dati any more.
    EXPECT_EQ(app.impostazioni.archivi.at(0).percorso, nuovo);
    EXPECT_TRUE(carica_archivio(nuovo));
    // A move is written to the settings at once, without waiting for "Chiudi".
    EXPECT_TRUE(std::filesystem::exists(file_impostazioni()));
}

TEST_F(FinestraImpostazioni, SfogliaSostituisceLaCartellaBase) {
    dialoghi->risposte.push_back(cartella.testo());
    premi(pulsante("Sfoglia\u2026"));
    ASSERT_EQ(dialoghi->mostrati.size(), 1u);
    EXPECT_EQ(dialoghi->mostrati[0].titolo, "Cartella base archivio");
    EXPECT_FALSE(dialoghi->mostrati[0].cartella_iniziale);
    // The chosen folder is in the settings by the end of the pressed frame, in place of the whole
    // old value.
    EXPECT_EQ(app.impostazioni.archivio_base, cartella.testo());
}

TEST_F(FinestraImpostazioni, IlTitoloDigitatoCambiaIlTitoloDellaFinestraAlFotogrammaDopo) {
    // An empty title falls back to the default name. The version is added in both cases: "" gives
    // "Mappa lavori Carvesta  ·  v1.4.0" and "Studio" gives "Studio  ·  v1.4.0".
    app.impostazioni.titolo.clear();
    frame();
    ASSERT_FALSE(finestra->titoli.empty());
    EXPECT_EQ(finestra->titoli.back(), "Mappa lavori Carvesta  \u00b7  v1.4.0");
    // A click in the field: the grid's second column, first row, once the
    // grid has taken its widths.
    frame();
    // ImGui knows a table only after it has been drawn, so the lookup must follow a frame. It
    // gives null if the id path is wrong.
    ImGuiTable* griglia = ImGui::TableFindByID(id({"##griglia_nome"}));
    ASSERT_NE(griglia, nullptr);
    // A point 20 to the right of the column's start and 8 below the grid's top falls in the title
    // field. The field is empty, so the exact spot makes no difference to where the text goes.
    clic(ImVec2(griglia->Columns[1].WorkMinX + 20.0f, griglia->OuterRect.Min.y + 8.0f),
         [this] { esegui_fotogramma(app, corpi, TastiFotogramma{}); });
    // The characters wait in ImGui's input queue, and the next frame puts all six into the field.
    for (char c : std::string("Studio")) ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(c));
    frame();
    EXPECT_EQ(app.impostazioni.titolo, "Studio");
    // Counted after the frame that took the typing, so the one title added below belongs to the
    // frame after it.
    const std::size_t inviati = finestra->titoli.size();
    frame();
    ASSERT_EQ(finestra->titoli.size(), inviati + 1);
    EXPECT_EQ(finestra->titoli.back(), "Studio  \u00b7  v1.4.0");
    EXPECT_FALSE(std::filesystem::exists(file_impostazioni())) << "nothing written while typing";
}

TEST_F(FinestraImpostazioni, ChiudiScriveLeImpostazioniEScartaLaCopia) {
    // The editor's copy doesn't exist until the window has been drawn once.
    frame();
    ASSERT_TRUE(app.categorie_in_modifica);
    app.categorie_in_modifica->at(0).nome = "Non salvata";
    premi(pulsante("Chiudi"));
    EXPECT_FALSE(app.impostazioni_aperte);
    EXPECT_FALSE(app.categorie_in_modifica);
    EXPECT_TRUE(std::filesystem::exists(file_impostazioni()));
    // The edit was thrown away with the copy: closing saves the settings, not the categories.
    EXPECT_EQ(categorie_nel_file().at(0).nome, "Uno");
}

// --- Update controls -------------------------------------------------------------

TEST(RigaAggiornamento, PerStato) {
    namespace sa = stato_aggiornamento;
    using A = RigaAggiornamento::Aspetto;
    // Shared by the states that carry a release; its version ends up in the text of the
    // "Disponibile" row.
    InfoRelease r;
    r.versione = "1.5.0";
    struct Caso {
        const char* nome;
        StatoAggiornamento stato;
        // Whether the update dialog is showing. The same error gives a row without the dialog and
        // none with it.
        bool dialogo;
        std::optional<RigaAggiornamento> riga;
    };
    // riga_aggiornamento is a plain function of the state and the flag, so it is tested without a
    // frame. No value means no row; a running check has none because the window shows a spinner
    // for it.
    const std::vector<Caso> casi = {
        {"Inattivo", sa::Inattivo{}, false, std::nullopt},
        {"InControllo", sa::InControllo{true}, false, std::nullopt},
        {"Scaricamento", sa::Scaricamento{r, nullptr}, true, std::nullopt},
        {"Installato", sa::Installato{"/x"}, false, std::nullopt},
        {"Aggiornato", sa::Aggiornato{"1.4.0"}, false,
         RigaAggiornamento{A::Verde, "\u2714 Hai già l'ultima versione (pubblicata: 1.4.0)"}},
        {"NessunaRelease", sa::NessunaRelease{}, false,
         RigaAggiornamento{A::Attenzione, "Nessuna release pubblicata sul repository: pubblicane una."}},
        {"Disponibile", sa::Disponibile{r}, false, RigaAggiornamento{A::Normale, "\U0001F195 Disponibile la versione 1.5.0"}},
        {"Errore", sa::Errore{"rete assente"}, false, RigaAggiornamento{A::Errore, "rete assente"}},
        {"ErroreColDialogo", sa::Errore{"rete assente"}, true, std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(riga_aggiornamento(c.stato, c.dialogo), c.riga);
    }
}

TEST_F(FinestraImpostazioni, ControllaOraEIlSpinnerDelControllo) {
    int controlli = 0;
    // The fake never sends a result, so the state stays at InControllo long enough to look at the
    // spinner.
    app.servizi.cerca_aggiornamento = [&](std::string, CanaleAggiornamento::Mittente, ManigliaGui) { ++controlli; };
    frame();
    EXPECT_FALSE(ui::animazione_in_corso());
    premi(pulsante("Controlla ora"));
    EXPECT_TRUE(ultime().controlla_ora);
    EXPECT_EQ(app.aggiornamento, StatoAggiornamento(stato_aggiornamento::InControllo{true}));
    // The body was drawn before the handler changed the state, so the spinner can first appear in
    // the following frame.
    frame();
    EXPECT_TRUE(ui::animazione_in_corso()) << "a spinner while the check runs";
}

// --- Category editor ---------------------------------------------------------------

TEST_F(FinestraImpostazioni, UnaSolaCategoriaNonSiElimina) {
    // With a single row the delete button must not answer, so that the list never becomes empty
    // through it.
    scrivi_categorie({categoria(4, "Sola")});
    premi(riga_categoria(0, "\U0001F5D1"));
    EXPECT_FALSE(ultime().categorie.elimina);
    EXPECT_EQ(ids_copia(), (std::vector<std::uint64_t>{4}));

    premi(pulsante("+ Aggiungi categoria"));
    // A new id is the highest in the copy plus one: 4 gives 5.
    EXPECT_EQ(ids_copia(), (std::vector<std::uint64_t>{4, 5}));
    premi(riga_categoria(1, "\U0001F5D1"));
    // The request names a row index, not a category id: 1 is the second row, which holds id 5.
    EXPECT_EQ(ultime().categorie.elimina, 1u);
    EXPECT_EQ(ids_copia(), (std::vector<std::uint64_t>{4}));
    // Not saved: the id comes back.
    premi(pulsante("+ Aggiungi categoria"));
    // With two rows again, the one that was refused at the start can go. Its request is row 0,
    // which is not the same as no request.
    premi(riga_categoria(0, "\U0001F5D1"));
    EXPECT_EQ(ultime().categorie.elimina, 0u);
    EXPECT_EQ(ids_copia(), (std::vector<std::uint64_t>{5}));
}

TEST_F(FinestraImpostazioni, DueAggiunteDannoMaxPiuUnoEPiuDue) {
    // The highest id stands in the middle on purpose. Counting from the last row would give 4,
    // already wrong; the highest, 9, gives 10, and the second press counts that unsaved row too
    // and gives 11.
    scrivi_categorie({categoria(1, "Uno"), categoria(9, "Nove"), categoria(3, "Tre")});
    premi(pulsante("+ Aggiungi categoria"));
    premi(pulsante("+ Aggiungi categoria"));
    EXPECT_EQ(ids_copia(), (std::vector<std::uint64_t>{1, 9, 3, 10, 11}));
    const Categoria& nuova = app.categorie_in_modifica->back();
    EXPECT_EQ(nuova.nome, "Nuova categoria");
    EXPECT_EQ(nuova.colore, (Rgb{120, 120, 120}));
    EXPECT_EQ(nuova.simbolo, "");
}

TEST_F(FinestraImpostazioni, AllIdPiuAltoLAggiuntaERifiutata) {
    // One more than the highest 64-bit value would wrap round to 0, so the addition is refused
    // with a notice and the list keeps its single row.
    scrivi_categorie({categoria(std::numeric_limits<std::uint64_t>::max(), "Ultima")});
    premi(pulsante("+ Aggiungi categoria"));
    EXPECT_EQ(app.categorie_in_modifica->size(), 1u);
    ASSERT_TRUE(app.avviso);
    EXPECT_EQ(app.avviso->messaggio, MESSAGGIO_ID_CATEGORIE_ESAURITI);
}

TEST_F(FinestraImpostazioni, UnaModificaAnnullataASalvaDisabilitato) {
    frame();
    app.categorie_in_modifica->at(1).nome = "Cambiata";
    premi(pulsante("Annulla modifiche"));
    EXPECT_TRUE(ultime().categorie.annulla);
    frame();
    // An optional equals a plain value only when it holds one, so this also proves that the copy
    // exists again.
    EXPECT_EQ(app.categorie_in_modifica, app.archivio.categorie) << "made again from the saved ones";

    // Changed and changed back: neither button answers.
    app.categorie_in_modifica->at(1).nome = "Cambiata";
    // A frame is drawn with the change in place before it is undone. The buttons must therefore go
    // by comparing with the saved categories, not by remembering that something was touched.
    frame();
    app.categorie_in_modifica->at(1).nome = "Due";
    premi(pulsante("Salva categorie"));
    EXPECT_FALSE(ultime().categorie.salva);
    premi(pulsante("Annulla modifiche"));
    EXPECT_FALSE(ultime().categorie.annulla);
    // A colour one step off counts as a change.
    app.categorie_in_modifica->at(2).colore[0] += 1;
    premi(pulsante("Salva categorie"));
    EXPECT_TRUE(ultime().categorie.salva);
}

TEST_F(FinestraImpostazioni, SpostataSuESalvataTieneGliId) {
    // The first row has nothing above it to change places with, so this press finds no button and
    // the order stays 1, 2, 3.
    premi(riga_categoria(0, "\u2B06"));
    EXPECT_FALSE(ultime().categorie.sposta_su) << "the first row has no \u2B06";
    premi(riga_categoria(1, "\u2B06"));
    EXPECT_EQ(ids_copia(), (std::vector<std::uint64_t>{2, 1, 3}));
    premi(pulsante("Salva categorie"));
    EXPECT_TRUE(ultime().categorie.salva);
    // Saving drops the copy; the next frame makes a new one from what was saved.
    EXPECT_FALSE(app.categorie_in_modifica);
    std::vector<std::uint64_t> nel_file;
    for (const Categoria& c : categorie_nel_file()) nel_file.push_back(c.id);
    // Only the order changes. Each category keeps its id, so the jobs that refer to it still point
    // to the right one.
    EXPECT_EQ(nel_file, (std::vector<std::uint64_t>{2, 1, 3}));
}

TEST_F(FinestraImpostazioni, EliminataUsataPassaAllaPrimaEPerdeIlFiltro) {
    Lavoro l;
    l.id = 1;
    l.nome = "Casa";
    l.categoria = 2;
    scrivi_categorie({categoria(1, "Uno"), categoria(2, "Due"), categoria(3, "Tre")}, {l});
    // One hidden category is about to be deleted and the other stays, so the test sees both
    // outcomes.
    app.categorie_nascoste = {2, 3};
    // The deletion touches only the copy. The job and the filter follow when the categories are
    // saved.
    premi(riga_categoria(1, "\U0001F5D1"));
    EXPECT_EQ(ids_copia(), (std::vector<std::uint64_t>{1, 3}));
    premi(pulsante("Salva categorie"));
    auto letto = carica_archivio(app.impostazioni.file_dati);
    ASSERT_TRUE(letto);
    ASSERT_EQ(letto.valore().lavori.size(), 1u);
    // The job was in category 2. Once that is gone it moves to the first one left, id 1.
    EXPECT_EQ(letto.valore().lavori[0].categoria, 1u);
    EXPECT_EQ(app.categorie_nascoste, (std::set<std::uint64_t>{3}));
}

TEST_F(FinestraImpostazioni, GliIdDeiSimboliSeguonoLeRighe) {
    scrivi_categorie({categoria(1, "Uno", "A"), categoria(2, "Due", "B"), categoria(3, "Tre", "C")});
    // The rows are now Due with B, Uno with A and Tre with C.
    premi(riga_categoria(1, "\u2B06"));
    // The preset list named "sim_cat_0" now belongs to "Due", the first row.
    premi(id({"##griglia_categorie", "sim_cat_0"}));
    frame();
    // ImGui gives this name to the popup of a combo that is not nested in another one.
    ImGuiWindow* lista = ImGuiDiProva::finestra("##Combo_00");
    ASSERT_TRUE(lista && lista->Active);
    // Its first preset empties the field.
    const int primo = 0;
    // The list is a window of its own, so the id starts from the popup's id and not from the host:
    // first the preset's number, then its label.
    ImGui::ActivateItem(ImHashStr("\u25CF", 0, ImHashData(&primo, sizeof primo, lista->ID)));
    frame();
    ASSERT_TRUE(app.categorie_in_modifica);
    EXPECT_EQ(app.categorie_in_modifica->at(0).nome, "Due");
    // Only the first row lost its symbol, B; A and C show that the choice didn't reach the
    // category that used to be there.
    EXPECT_EQ(app.categorie_in_modifica->at(0).simbolo, "");
    EXPECT_EQ(app.categorie_in_modifica->at(1).simbolo, "A");
    EXPECT_EQ(app.categorie_in_modifica->at(2).simbolo, "C");
}

// --- Paths checked off the frame -------------------------------------------------

TEST_F(FinestraImpostazioni, UnPercorsoCheNonRispondeNonFermaIlFotogramma) {
    // Real workers whose check waits until the test lets it go, as an
    // unreachable share would.
    app.servizi.avvia_compito = {};
    auto via = std::make_shared<std::promise<void>>();
    // A shared future, because more than one worker may wait for the same release.
    std::shared_future<void> attesa = via->get_future().share();
    // Captured by value, so a worker that is still waiting doesn't depend on the test's local
    // variables. The answer after the release is that the path is missing.
    const auto appesa = [attesa](const std::string&) {
        attesa.wait();
        return false;
    };
    // Both checks get the hanging function, so neither the archive rows nor the base folder can
    // turn orange early.
    app.controllo_file = ControlloCartelle(appesa);
    app.controllo_cartelle = ControlloCartelle(appesa);
    app.impostazioni.archivio_base = "/mnt/nas/che/non/risponde";
    app.impostazioni.archivi.push_back(VoceArchivio{"Sul NAS", "/mnt/nas/che/non/risponde/lavori.json", ""});

    // The frames go on, the paths grey and no warning until an answer.
    for (int i = 0; i < 5; ++i) frame();
    // Getting here is part of the proof: the release comes later, so a frame that waited for the
    // check would never have ended.
    EXPECT_FALSE(arancio_mostrato());

    via->set_value();
    // The workers answer in their own time and a frame has to pick the answer up, so each attempt
    // draws one before looking.
    ASSERT_TRUE(prova::attendi([&] {
        frame();
        return arancio_mostrato();
    }));
}

}  // namespace
}  // namespace carvesta::interfaccia
