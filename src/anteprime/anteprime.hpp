#pragma once
// Preview cache: one entry per image path asked for, loaded in the background
// on a small pool of loader threads and turned into a texture on the GUI
// thread when the result is received. Closing the cache never waits for a
// loader: one reading an image on a share that hangs is left to finish.
//
// Only the GUI thread uses an `Anteprime`; the loaders touch nothing but
// their own request and the channel.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "anteprime/pool.hpp"
#include "piattaforma/canale.hpp"
#include "piattaforma/compiti.hpp"
#include "piattaforma/contesto_gui.hpp"
#include "ui/immagine.hpp"
#include "ui/texture.hpp"

namespace carvesta {

struct RisultatoAnteprima {
    std::string percorso;                   // as asked for: the key of the cache
    std::optional<ImmagineColore> immagine;  // none when anything failed
};

using CanaleAnteprime = Canale<RisultatoAnteprima>;

// The input of one loader.
struct RichiestaAnteprima {
    std::string percorso;
    CanaleAnteprime::Mittente tx;
    ManigliaGui contesto;
};

// Builds the preview of a path (a picture, or a folder holding one); none
// when there is none or it cannot be read. Runs on a loader thread.
using CaricatoreAnteprima = std::function<std::optional<ImmagineColore>(const std::string& percorso)>;

// The body of a loader: runs `caricatore`, sends exactly one result (no image
// when the loader failed or threw) and asks the GUI for a frame. A result that
// can no longer be delivered is dropped.
void carica_anteprima(RichiestaAnteprima richiesta, const CaricatoreAnteprima& caricatore);

struct InCaricamento {
    bool operator==(const InCaricamento&) const = default;
};
struct Pronta {
    std::unique_ptr<Texture> texture;  // owned: released with the entry
};
struct Fallita {
    bool operator==(const Fallita&) const = default;
};
using StatoAnteprima = std::variant<InCaricamento, Pronta, Fallita>;

// Turns a path into the text under which equal paths meet.
using ChiavePercorso = std::function<std::string(std::string_view)>;

class Anteprime {
public:
    // `chiave` defaults to the path rules of this platform; `thread` of 0
    // takes the pool's default size. The loaders are started through
    // `registro` (none: a registry of the cache's own).
    Anteprime(CaricatoreAnteprima caricatore, FabbricaTexture fabbrica, ChiavePercorso chiave = {},
              std::size_t thread = 0, std::shared_ptr<Compiti> registro = {});
    ~Anteprime();
    Anteprime(const Anteprime&) = delete;
    Anteprime& operator=(const Anteprime&) = delete;

    std::size_t voci() const { return mappa_.size(); }

private:
    friend const StatoAnteprima& richiedi_anteprima(Anteprime&, std::string_view, const ManigliaGui&);
    friend void invalida_anteprima(Anteprime&, std::string_view);
    friend void svuota_anteprime(Anteprime&);
    friend void ricevi_anteprime(Anteprime&);

    void memorizza(const std::string& percorso, StatoAnteprima stato);

    std::shared_ptr<const CaricatoreAnteprima> caricatore_;
    FabbricaTexture fabbrica_;
    ChiavePercorso chiave_;
    std::unordered_map<std::string, StatoAnteprima> mappa_;
    CanaleAnteprime::Mittente tx_;
    CanaleAnteprime::Ricevitore rx_;
    // Loaders hold only their request and the shared loader: they may outlive the cache.
    std::unique_ptr<PoolCompiti> pool_;
};

// The entry's state; a new path gets `InCaricamento` and a loader. The
// reference holds until the cache is next changed.
const StatoAnteprima& richiedi_anteprima(Anteprime& cache, std::string_view percorso,
                                         const ManigliaGui& contesto);
// Drops the path's entry and its texture; a running loader goes on.
void invalida_anteprima(Anteprime& cache, std::string_view percorso);
// Drops every entry and texture; running loaders still deliver later.
void svuota_anteprime(Anteprime& cache);
// Stores every result waiting on the channel; called once per frame.
void ricevi_anteprime(Anteprime& cache);

// The name of a preview's texture: "anteprima:" and the path.
std::string nome_texture_anteprima(std::string_view percorso);

}  // namespace carvesta
