/*
 * Feeds bytes into one OpenSSL digest context and writes bytes as lower-case hex. The constructor
 * readies the context, aggiungi may then run any number of times, and digest closes the sum, so it
 * comes last and only once. A failed OpenSSL call surfaces as an exception.
 */
#include "aggiornamenti/sha256.hpp"

#include <openssl/evp.h>

#include <new>
#include <stdexcept>

namespace carvesta {

struct Sha256::Contesto {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Contesto() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : contesto_(std::make_unique<Contesto>()) {
    if (!contesto_->ctx) throw std::bad_alloc();
    if (EVP_DigestInit_ex(contesto_->ctx, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 non disponibile");
}

Sha256::~Sha256() = default;

void Sha256::aggiungi(std::string_view dati) {
    if (EVP_DigestUpdate(contesto_->ctx, dati.data(), dati.size()) != 1)
        throw std::runtime_error("SHA-256 non calcolabile");
}

std::array<std::uint8_t, 32> Sha256::digest() {
    std::array<std::uint8_t, 32> risultato{};
    unsigned int lunghezza = 0;
    if (EVP_DigestFinal_ex(contesto_->ctx, risultato.data(), &lunghezza) != 1 || lunghezza != risultato.size())
        throw std::runtime_error("SHA-256 non calcolabile");
    return risultato;
}

std::string esadecimale(std::string_view byte) {
    static constexpr char cifre[] = "0123456789abcdef";
    std::string testo;
    testo.reserve(byte.size() * 2);
    for (const char c : byte) {
        // Without the unsigned step a byte such as 0xA7 could be negative and index before the
        // table; as 167 it gives 10 and 7, hence "a7".
        const auto b = static_cast<unsigned char>(c);
        testo.push_back(cifre[b >> 4]);
        testo.push_back(cifre[b & 0xF]);
    }
    return testo;
}

}  // namespace carvesta
