#pragma once
// The in-memory cache of recently used tiles: at most a given number of
// entries, the least recently used one dropped first, except that an entry
// used in the current frame is never dropped (the cache then holds more until
// a later frame). Dropped and replaced values are handed back, so the UI
// thread can release what they own (textures) itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace carvesta {

template <class Chiave, class Valore, class Hash = std::hash<Chiave>>
class CacheRecenti {
public:
    using Espulsi = std::vector<std::pair<Chiave, Valore>>;

    explicit CacheRecenti(std::size_t capacita) : capacita_(capacita) {}

    // Starts a frame: entries used in earlier frames may be dropped again.
    void nuovo_fotogramma() { ++fotogramma_; }

    // The entry, marked as used in this frame; null when there is none.
    Valore* usa(const Chiave& chiave) {
        const auto it = indice_.find(chiave);
        if (it == indice_.end()) return nullptr;
        rinnova(it->second);
        return &it->second->valore;
    }

    bool contiene(const Chiave& chiave) const { return indice_.contains(chiave); }

    // Stores the entry as used in this frame and hands back what it pushed
    // out: the value it replaced, and the least recently used entries while
    // the cache is over its size and they were not used in this frame.
    Espulsi inserisci(Chiave chiave, Valore valore) {
        Espulsi espulsi;
        if (const auto it = indice_.find(chiave); it != indice_.end()) {
            espulsi.emplace_back(chiave, std::exchange(it->second->valore, std::move(valore)));
            rinnova(it->second);
        } else {
            ordine_.push_front(Voce{chiave, std::move(valore), fotogramma_});
            indice_.emplace(std::move(chiave), ordine_.begin());
        }
        // The list runs from the latest use to the oldest, so once its last
        // entry was used in this frame, so were all the others.
        while (ordine_.size() > capacita_ && ordine_.back().fotogramma != fotogramma_) {
            Voce& ultima = ordine_.back();
            indice_.erase(ultima.chiave);
            espulsi.emplace_back(std::move(ultima.chiave), std::move(ultima.valore));
            ordine_.pop_back();
        }
        return espulsi;
    }

    std::size_t size() const { return ordine_.size(); }
    std::size_t capacita() const { return capacita_; }

private:
    struct Voce {
        Chiave chiave;
        Valore valore;
        std::uint64_t fotogramma;
    };
    using Posizione = typename std::list<Voce>::iterator;

    void rinnova(Posizione p) {
        p->fotogramma = fotogramma_;
        ordine_.splice(ordine_.begin(), ordine_, p);
    }

    std::size_t capacita_;
    std::uint64_t fotogramma_ = 0;
    std::list<Voce> ordine_;
    std::unordered_map<Chiave, Posizione, Hash> indice_;
};

}  // namespace carvesta
