#pragma once
// Modal dialogs: a black backdrop at alpha 100 over the whole window, which
// takes the pointer from everything under it, and the dialog centred on
// top with the pop-up margin and the windows' shadow (cornici.hpp). A modal shown later in the frame stands above one shown earlier, so
// any number of them can be open together (the delete confirmation, the
// notice and the update dialog); each stays until its caller stops showing
// it: neither Escape nor a click on the backdrop closes one.
//
// Usage, every frame while the dialog is open:
//   {
//       Modale m("##avviso");
//       finestra_avviso(avviso, richieste);
//   }

namespace carvesta::ui {

// Opens the backdrop and the dialog window; the body follows.
void inizia_modale(const char* id);
// Closes the dialog window begun last.
void fine_modale();

class Modale {
public:
    explicit Modale(const char* id) { inizia_modale(id); }
    ~Modale() { fine_modale(); }
    Modale(const Modale&) = delete;
    Modale& operator=(const Modale&) = delete;
};

}  // namespace carvesta::ui
