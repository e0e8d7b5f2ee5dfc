// File dialogs with GTK 3, run modally on the calling (GUI) thread.

#include "piattaforma/dialoghi.hpp"

#include "piattaforma/ascii.hpp"

#include <gtk/gtk.h>

namespace carvesta::piattaforma {

namespace {

// GTK is started once, on first use; it must not change the C locale, so
// numbers keep "." everywhere else in the program.
bool gtk_pronto() {
    static const bool pronto = [] {
        gtk_disable_setlocale();
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return pronto;
}

}  // namespace

// "*.json" that also takes "*.JSON" and "*.Json": GTK 3 patterns are case-sensitive.
std::string motivo_senza_maiuscole(std::string_view estensione) {
    std::string motivo = "*.";
    for (char c : estensione) {
        if (ascii::minuscola(c) != ascii::maiuscola(c)) {
            motivo += '[';
            motivo += ascii::minuscola(c);
            motivo += ascii::maiuscola(c);
            motivo += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']') {
            // Taken literally, not as a wildcard.
            motivo += '[';
            motivo += c;
            motivo += ']';
        } else {
            motivo += c;
        }
    }
    return motivo;
}

namespace {

void attendi_chiusura() {
    // Lets the dialog actually disappear before the caller's frame goes on.
    while (gtk_events_pending()) gtk_main_iteration();
}

std::optional<std::string> mostra(GtkFileChooserAction azione, const char* accetta,
                                  const OpzioniDialogo& opzioni) {
    if (!gtk_pronto()) return std::nullopt;
    GtkWidget* dialogo = gtk_file_chooser_dialog_new(
        opzioni.titolo.empty() ? nullptr : opzioni.titolo.c_str(), nullptr, azione, "_Annulla",
        GTK_RESPONSE_CANCEL, accetta, GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* scelta = GTK_FILE_CHOOSER(dialogo);
    gtk_dialog_set_default_response(GTK_DIALOG(dialogo), GTK_RESPONSE_ACCEPT);
    gtk_window_set_keep_above(GTK_WINDOW(dialogo), TRUE);
    gtk_file_chooser_set_local_only(scelta, TRUE);

    if (azione != GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER) {
        for (const FiltroFile& filtro : opzioni.filtri) {
            GtkFileFilter* f = gtk_file_filter_new();
            gtk_file_filter_set_name(f, filtro.nome.c_str());
            for (const std::string& e : filtro.estensioni)
                gtk_file_filter_add_pattern(f, motivo_senza_maiuscole(e).c_str());
            gtk_file_chooser_add_filter(scelta, f);  // the chooser takes the filter
        }
    }
    if (opzioni.cartella_iniziale && !opzioni.cartella_iniziale->empty())
        gtk_file_chooser_set_current_folder(scelta, opzioni.cartella_iniziale->c_str());
    if (azione == GTK_FILE_CHOOSER_ACTION_SAVE) {
        gtk_file_chooser_set_do_overwrite_confirmation(scelta, TRUE);
        if (opzioni.nome_proposto && !opzioni.nome_proposto->empty())
            gtk_file_chooser_set_current_name(scelta, opzioni.nome_proposto->c_str());
    }

    std::optional<std::string> scelto;
    if (gtk_dialog_run(GTK_DIALOG(dialogo)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* nome = gtk_file_chooser_get_filename(scelta)) {
            scelto = std::string(nome);
            g_free(nome);
        }
    }
    gtk_widget_destroy(dialogo);
    attendi_chiusura();
    return scelto;
}

}  // namespace

std::optional<std::string> scegli_file_da_aprire(const OpzioniDialogo& opzioni) {
    return mostra(GTK_FILE_CHOOSER_ACTION_OPEN, "_Apri", opzioni);
}

std::optional<std::string> scegli_file_da_salvare(const OpzioniDialogo& opzioni) {
    return mostra(GTK_FILE_CHOOSER_ACTION_SAVE, "_Salva", opzioni);
}

std::optional<std::string> scegli_cartella(const OpzioniDialogo& opzioni) {
    return mostra(GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Seleziona", opzioni);
}

}  // namespace carvesta::piattaforma
