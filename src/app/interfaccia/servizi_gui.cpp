#include "app/interfaccia/servizi_gui.hpp"

#include <GLFW/glfw3.h>

namespace carvesta::interfaccia {

SvegliaGlfw::SvegliaGlfw() : thread_principale_(std::this_thread::get_id()) {}

void SvegliaGlfw::sveglia() {
    // The main thread is awake already when it asks; other threads break its
    // wait. The lock keeps the call from crossing glfwTerminate.
    if (std::this_thread::get_id() == thread_principale_) return;
    std::lock_guard blocco(mutex_);
    if (viva_) glfwPostEmptyEvent();
}

void SvegliaGlfw::richiedi_ridisegno() {
    immediata_.store(true);
    sveglia();
}

void SvegliaGlfw::richiedi_ridisegno_entro(std::chrono::milliseconds entro) {
    if (entro.count() <= 0) {
        richiedi_ridisegno();
        return;
    }
    const auto quando = OrologioGui::now() + entro;
    {
        std::lock_guard blocco(mutex_);
        if (scadenza_ && *scadenza_ <= quando) return;
        scadenza_ = quando;
    }
    sveglia();
}

bool SvegliaGlfw::prendi_richiesta_immediata() {
    return immediata_.exchange(false);
}

std::optional<OrologioGui::time_point> SvegliaGlfw::scadenza() const {
    std::lock_guard blocco(mutex_);
    return scadenza_;
}

bool SvegliaGlfw::consuma_scadenze(OrologioGui::time_point adesso) {
    std::lock_guard blocco(mutex_);
    if (scadenza_ && *scadenza_ <= adesso) {
        scadenza_.reset();
        return true;
    }
    return false;
}

void SvegliaGlfw::spegni() {
    std::lock_guard blocco(mutex_);
    viva_ = false;
}

void ComandiGlfw::imposta_titolo(const std::string& titolo) {
    titolo_ = titolo;
    if (finestra_) glfwSetWindowTitle(finestra_, titolo.c_str());
}

void ComandiGlfw::chiudi() {
    if (finestra_) glfwSetWindowShouldClose(finestra_, GLFW_TRUE);
}

}  // namespace carvesta::interfaccia
