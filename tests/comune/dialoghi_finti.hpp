#pragma once
// File dialogs that answer from a queue and record what they were shown.

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/nucleo/servizi.hpp"

namespace carvesta::prova {

// Each dialog takes the next queued reply (none queued, or a queued none:
// the user cancels).
class DialoghiFinti : public DialoghiFile {
public:
    std::deque<std::optional<std::string>> risposte;
    std::vector<OpzioniDialogo> mostrati;
    std::vector<std::string> tipi;  // "apri", "salva" or "cartella", in order

    std::optional<std::string> apri_file(const OpzioniDialogo& o) override { return rispondi("apri", o); }
    std::optional<std::string> salva_file(const OpzioniDialogo& o) override { return rispondi("salva", o); }
    std::optional<std::string> scegli_cartella(const OpzioniDialogo& o) override {
        return rispondi("cartella", o);
    }

    void azzera() {
        risposte.clear();
        mostrati.clear();
        tipi.clear();
    }

private:
    std::optional<std::string> rispondi(std::string tipo, const OpzioniDialogo& o) {
        tipi.push_back(std::move(tipo));
        mostrati.push_back(o);
        if (risposte.empty()) return std::nullopt;
        auto r = std::move(risposte.front());
        risposte.pop_front();
        return r;
    }
};

}  // namespace carvesta::prova
