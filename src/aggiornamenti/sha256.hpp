#pragma once
// SHA-256 fed piece by piece, and bytes written as hexadecimal text: the
// check of a downloaded release against its published checksum.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace carvesta {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void aggiungi(std::string_view dati);
    // The digest of everything added; the object is spent afterwards.
    std::array<std::uint8_t, 32> digest();

private:
    struct Contesto;
    std::unique_ptr<Contesto> contesto_;
};

// Two lower-case hexadecimal digits per byte, in order, no separators.
std::string esadecimale(std::string_view byte);

}  // namespace carvesta
