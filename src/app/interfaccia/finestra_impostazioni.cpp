// The settings window's body: titles, the archive list and the archive in
// use, its base folder, the categories and the update controls. It edits
// the settings in place and hands what needs the frame back in the request
// record; whether paths exist comes from the off-frame checks, so a share
// that does not answer never holds up the window.

#include <optional>
#include <string>
#include <variant>

#include <imgui.h>

#include "app/interfaccia/editor_categorie.hpp"
#include "app/interfaccia/finestra_impostazioni.hpp"
#include "app/interfaccia/pannelli.hpp"
#include "app/interfaccia/testi_sezioni.hpp"
#include "model/cartelle.hpp"
#include "model/percorsi.hpp"
#include "model/testo.hpp"
#include "model/versione.hpp"
#include "ui/righe.hpp"

namespace carvesta::interfaccia {

namespace {

// The platform's own file manager and path example.
#ifdef _WIN32
constexpr const char* AIUTO_CARTELLA = "Mostra il file in Esplora risorse";
// The backslashes are doubled for C++; the field shows \\NAS\Archivio\Lavori.
constexpr const char* ESEMPIO_BASE = "es. \\\\NAS\\Archivio\\Lavori  oppure  Z:\\Lavori";
#else
constexpr const char* AIUTO_CARTELLA = "Mostra il file nel file manager";
constexpr const char* ESEMPIO_BASE = "es. /mnt/nas/Archivio/Lavori  oppure  /media/Lavori";
#endif

// These widths are in points. `campo` takes them as they are, while code that lays out or measures
// by itself multiplies them by `ui::scala_testo()` first.
constexpr float LARGHEZZA_MINIMA = 470.0f;
constexpr float LARGHEZZA_CAMPO = 330.0f;
constexpr float LARGHEZZA_NOME_ARCHIVIO = 250.0f;
constexpr float LARGHEZZA_BASE = 380.0f;
constexpr float SPAZIO_SEZIONI = 10.0f;
constexpr ImU32 VERDE = stile::rgb(40, 140, 70);

// Writes what is typed straight into `testo`, so the string must outlive the call. The width is in
// points.
ui::Risposta campo(const char* id, std::string& testo, float larghezza, std::string_view suggerimento = {}) {
    ui::OpzioniCampo o;
    o.larghezza = larghezza;
    o.suggerimento = suggerimento;
    return ui::campo_testo(id, testo, o);
}

void sezione_nome(Impostazioni& imp) {
    intestazione("Nome");
    ui::etichetta_secondaria("Mostrato in alto nella lista, nel titolo della finestra e in fondo.");
    // The grid lives until the end of the `if`, which closes the table before anything is drawn
    // after it; the rows are skipped when the table is not shown.
    if (Griglia griglia("##griglia_nome", 2, 10.0f, 6.0f); griglia) {
        // Fills one row, label then field. The label is first centred against the field's height,
        // as it is the lower of the two.
        const auto riga = [](const char* etichetta, const char* id, std::string& testo, const char* aiuto) {
            ImGui::TableNextColumn();
            centra_in_riga(ui::altezza_campo(), ui::misura(testo_campo(etichetta)).y);
            etichetta_campo(etichetta);
            ImGui::TableNextColumn();
            campo(id, testo, LARGHEZZA_CAMPO, aiuto);
        };
        riga("Titolo", "##titolo", imp.titolo, "Mappa lavori Carvesta");
        riga("Sottotitolo", "##sottotitolo", imp.sottotitolo, "es. nome dello studio (facoltativo)");
    }
}

// The path under an archive's name: grey while it can be looked at (or no
// answer has come yet), orange when it cannot; cut to the name's width,
// whole in its hover text.
void percorso_archivio(App& app, const std::string& percorso) {
    const std::optional<bool> esiste = app.controllo_file.esiste(app.servizi, percorso);
    // An optional without a value is not equal to `false`, so a check still pending counts as not
    // missing and the path stays grey.
    const bool mancante = esiste == false;
    const float larghezza = LARGHEZZA_NOME_ARCHIVIO * ui::scala_testo();
    const ui::Disposizione d = ui::disponi_troncato(
        ui::testo_formattato(percorso, 10.5f, mancante ? stile::ARANCIO : stile::GRIGIO_DIDASCALIA, false, 1.2f),
        larghezza);
    // Taken before the Dummy, which moves the cursor on; the text is then painted at this spot.
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    // Painting into the draw list creates no item, so the Dummy reserves the room and gives the
    // hover text something to attach to. It is at least one pixel wide even for an empty path.
    ImGui::Dummy(ImVec2(std::max(1.0f, d.dimensione.x), d.dimensione.y));
    ui::disegna(ImGui::GetWindowDrawList(), pos, d);
    ui::suggerimento(mancante ? "File non trovato: " + percorso : percorso);
}

// Names are edited in place, whereas opening, creating or moving an archive is only requested
// through `richieste`. The radio, "Nuovo archivio" and "Apri esistente" share the one field
// `azione`, so a later write in the same frame would replace an earlier one.
void sezione_archivi(App& app, RichiesteImpostazioni& richieste) {
    Impostazioni& imp = app.impostazioni;
    intestazione("Archivi di lavori");
    ui::etichetta_secondaria(
        "Ogni archivio è un file a sé (es. «Lavori», «Altri lavori»). Mettilo su un disco di rete per "
        "condividerlo.");

    // Remembered here and erased only after the grid is closed: erasing inside the loop would
    // shift the entries and invalidate the `voce` reference while its row is still being drawn.
    std::optional<std::size_t> da_togliere;
    if (Griglia griglia("##griglia_archivi", 4, 8.0f, 6.0f); griglia) {
        bool trovato = false;
        // The radio and the buttons stand level with the name field.
        const float riga = ALTEZZA_RIGA_FISSA * ui::scala_testo();
        // Measured once and used for "Togli" as well, so both buttons of a row sit at the same
        // height.
        const float altezza_pulsante = ui::dimensione_pulsante(testo_ordinario("Cartella")).y;
        for (std::size_t i = 0; i < imp.archivi.size(); ++i) {
            VoceArchivio& voce = imp.archivi[i];
            // Only the first entry naming the file in use is in use.
            const bool in_uso = !trovato && voce.percorso == imp.file_dati;
            // With two entries for the same path, the first is marked in use and the second keeps
            // an unselected radio and a "Togli" button. If no entry matches `file_dati`, none is
            // marked and each one can be removed.
            trovato = trovato || in_uso;
            // The rows repeat the same widget names, such as "##nome" and "Cartella"; the index
            // keeps their ImGui ids apart. The matching PopID closes each pass.
            ImGui::PushID(static_cast<int>(i));

            ImGui::TableNextColumn();
            centra_in_riga(riga, ui::dimensione_casella(ui::TestoFormattato{}).y);
            if (ui::pulsante_radio("", in_uso).cliccato && !in_uso)
                richieste.azione = azione::ApriArchivio{voce.percorso};
            ui::suggerimento("Usa questo archivio");

            ImGui::TableNextColumn();
            // The field gets width 0 because `riga_fissa` is already given the width of the name
            // column.
            ui::riga_fissa(LARGHEZZA_NOME_ARCHIVIO,
                           [&] { return campo("##nome", voce.nome, 0.0f, "Nome dell'archivio"); });
            percorso_archivio(app, voce.percorso);

            ImGui::TableNextColumn();
            centra_in_riga(riga, altezza_pulsante);
            if (pulsante_ordinario("Cartella").cliccato) {
                // The folder is opened only if the path has a parent and the service is set;
                // otherwise the click does nothing.
                const std::string cartella = percorsi::genitore(voce.percorso);
                // Nothing to tell the user when it does not open.
                if (!cartella.empty() && app.servizi.apri_cartella)
                    static_cast<void>(app.servizi.apri_cartella(cartella));
            }
            ui::suggerimento(AIUTO_CARTELLA);

            ImGui::TableNextColumn();
            if (in_uso) {
                // Level with the texts of the other rows' buttons: the row's
                // text baseline already places it.
                etichetta_campo("In uso");
            } else {
                centra_in_riga(riga, altezza_pulsante);
                if (pulsante_ordinario("Togli").cliccato) da_togliere = i;
                ui::suggerimento("Toglie dall'elenco (il file non viene cancellato)");
            }
            ImGui::PopID();
        }
    }
    // Only the list entry goes; the file stays where it is.
    if (da_togliere) imp.archivi.erase(imp.archivi.begin() + static_cast<std::ptrdiff_t>(*da_togliere));

    if (pulsante_ordinario("+ Nuovo archivio\u2026").cliccato) richieste.azione = azione::NuovoArchivio{};
    ImGui::SameLine();
    if (pulsante_ordinario("Apri esistente\u2026").cliccato) richieste.azione = azione::ScegliArchivio{};
    ImGui::SameLine();
    // The click is kept in a variable so that the hover text can follow its button directly,
    // before the dialog code runs.
    const bool sposta = pulsante_ordinario("Sposta quello in uso\u2026").cliccato;
    ui::suggerimento("Salva l'archivio in uso in un'altra posizione");
    if (sposta && app.servizi.dialoghi) {
        OpzioniDialogo o;
        o.filtri = {FiltroFile{"Archivio lavori (JSON)", {"json"}}};
        std::string nome = percorsi::nome_file(imp.file_dati);
        // Proposes the current file's name, or "lavori.json" when `file_dati` yields none. The
        // name is passed through `utf8_valido`, like the path that comes back from the dialog.
        o.nome_proposto = nome.empty() ? std::string("lavori.json") : utf8_valido(nome);
        // A cancelled dialog gives no path and leaves `sposta_in` untouched. The move is not done
        // here, only requested.
        if (auto scelto = app.servizi.dialoghi->salva_file(o)) richieste.sposta_in = utf8_valido(*scelto);
    }
}

// Needs no request record: typing and browsing both write directly to `archivio_base`.
void sezione_cartella_base(App& app) {
    Impostazioni& imp = app.impostazioni;
    intestazione("Cartella base di \u00ab" + nome_archivio_corrente(imp) + "\u00bb");
    ui::etichetta_secondaria("Le cartelle dei lavori dentro questa cartella vengono salvate come percorsi relativi.");
    campo("##cartella_base", imp.archivio_base, LARGHEZZA_BASE, ESEMPIO_BASE);
    ImGui::SameLine();
    if (pulsante_ordinario("Sfoglia\u2026").cliccato && app.servizi.dialoghi) {
        OpzioniDialogo o;
        o.titolo = "Cartella base archivio";
        // Cancelling keeps the folder already set.
        if (auto scelta = app.servizi.dialoghi->scegli_cartella(o)) imp.archivio_base = utf8_valido(*scelta);
    }
    // No warning before the first answer: a share that is slow to answer is
    // not called unreachable.
    if (!imp.archivio_base.empty() && app.controllo_cartelle.esiste(app.servizi, imp.archivio_base) == false)
        ui::etichetta_attenzione("\u26A0 Cartella non raggiungibile");
}

// Turns the aspect chosen by `riga_aggiornamento` into a colour or label style; which statuses get
// a line, and its words, are decided there.
void riga_stato_aggiornamento(const App& app) {
    using Aspetto = RigaAggiornamento::Aspetto;
    const auto riga = riga_aggiornamento(app.aggiornamento, app.dialogo_aggiornamento);
    if (!riga) return;
    switch (riga->aspetto) {
        case Aspetto::Verde:
            ui::etichetta(ui::testo_formattato(riga->testo, stile::TESTO_CORPO, VERDE, false, 0.0f));
            break;
        case Aspetto::Attenzione:
            ui::etichetta_attenzione(riga->testo);
            break;
        case Aspetto::Normale:
            ui::etichetta(riga->testo);
            break;
        case Aspetto::Errore:
            ui::etichetta(ui::testo_formattato(riga->testo, stile::TESTO_CORPO, stile::ROSSO, false, 0.0f));
            break;
    }
}

void sezione_aggiornamenti(App& app, RichiesteImpostazioni& richieste) {
    Impostazioni& imp = app.impostazioni;
    intestazione("Aggiornamenti \u00b7 versione installata " + std::string(VERSIONE));
    ui::casella_spunta("Controlla le nuove versioni all'avvio", imp.controlla_aggiornamenti);
    {
        // The block ends the row's lifetime before the button below is drawn. `prossimo` wants
        // each item's size before the item, so the label is formatted once and the same text is
        // both measured and drawn.
        const ui::TestoFormattato etichetta = testo_campo("Repository");
        ui::Riga riga(ui::altezza_campo());
        riga.prossimo(ui::misura(etichetta));
        ui::etichetta(etichetta);
        // In pixels, unlike the width given to `campo` on the next line: at scale 1.5 the 330
        // points become 495. The two must describe the same field, or the row would reserve the
        // wrong room.
        riga.prossimo(ImVec2(LARGHEZZA_CAMPO * ui::scala_testo(), ui::altezza_campo()));
        campo("##repository", imp.repo_aggiornamenti, LARGHEZZA_CAMPO);
    }
    if (ui::pulsante_primario("Controlla ora").cliccato) richieste.controlla_ora = true;
    // The spinner joins the button's row only while a check is running; `riga_aggiornamento` has
    // no line for that status.
    if (std::holds_alternative<stato_aggiornamento::InControllo>(app.aggiornamento)) {
        ImGui::SameLine();
        ui::spinner();
    }
    ui::larghezza_minima(LARGHEZZA_MINIMA);
    riga_stato_aggiornamento(app);
}

}  // namespace

// Depends on its two arguments alone and draws nothing. The status is a variant holding one
// alternative at a time, so the order of the tests does not change the result.
std::optional<RigaAggiornamento> riga_aggiornamento(const StatoAggiornamento& stato, bool dialogo_aperto) {
    namespace sa = stato_aggiornamento;
    using Aspetto = RigaAggiornamento::Aspetto;
    if (const auto* a = std::get_if<sa::Aggiornato>(&stato))
        return RigaAggiornamento{Aspetto::Verde, "\u2714 Hai già l'ultima versione (pubblicata: " + a->versione + ")"};
    if (std::holds_alternative<sa::NessunaRelease>(stato))
        return RigaAggiornamento{Aspetto::Attenzione, TESTO_NESSUNA_RELEASE};
    if (const auto* d = std::get_if<sa::Disponibile>(&stato))
        return RigaAggiornamento{Aspetto::Normale, "\U0001F195 Disponibile la versione " + d->info.versione};
    // With the dialog open, an error fails this test and falls through to the empty result.
    if (const auto* e = std::get_if<sa::Errore>(&stato); e && !dialogo_aperto)
        return RigaAggiornamento{Aspetto::Errore, e->testo};
    return std::nullopt;
}

// The sections run from top to bottom on the same settings, so a change made in one is already
// seen by those below it in the same frame. For instance, the base folder section reads the
// archive list after "Togli" has removed an entry.
void finestra_impostazioni(App& app, RichiesteImpostazioni& richieste) {
    sezione_nome(app.impostazioni);
    ui::spazio(SPAZIO_SEZIONI);
    sezione_archivi(app, richieste);
    ui::spazio(SPAZIO_SEZIONI);
    sezione_cartella_base(app);
    ui::spazio(SPAZIO_SEZIONI);
    editor_categorie(app, richieste.categorie);
    ui::spazio(SPAZIO_SEZIONI);
    sezione_aggiornamenti(app, richieste);
    ui::spazio(SPAZIO_SEZIONI);
    ui::etichetta_secondaria("Cache mappe: " + cartella_cache_tile());
    ui::spazio(6.0f);
    // Clears the flag in `app` directly, whereas the window's own close button reports through
    // `richieste.aperta`. It comes last, so the frame in which it is clicked is still drawn in
    // full.
    if (ui::pulsante_primario("Chiudi").cliccato) app.impostazioni_aperte = false;
}

}  // namespace carvesta::interfaccia
