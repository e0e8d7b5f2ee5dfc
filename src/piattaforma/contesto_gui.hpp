#pragma once
// Handle of the GUI context that workers and the core may hold: asks the
// window for a new frame. Safe to call from any thread.

#include <chrono>
#include <memory>

namespace carvesta {

class ContestoGui {
public:
    virtual ~ContestoGui() = default;
    // A frame as soon as possible.
    virtual void richiedi_ridisegno() = 0;
    // A frame no later than `entro` from now.
    virtual void richiedi_ridisegno_entro(std::chrono::milliseconds entro) = 0;
};

using ManigliaGui = std::shared_ptr<ContestoGui>;

}  // namespace carvesta
