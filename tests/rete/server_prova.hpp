#pragma once
// Fake peers on 127.0.0.1 for the HTTP client and the address search: an
// HTTP or HTTPS server that records every request it sees, a peer that
// answers with fixed bytes, certificates made at test time, a CONNECT proxy,
// and a guard for the proxy variables.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "comune/cartella_temporanea.hpp"

namespace carvesta::prova {

// What the server saw of one request.
struct RichiestaVista {
    std::string metodo;
    std::string target;  // as sent: path and query string, still encoded
    std::string path;    // decoded
    httplib::Params parametri;
    httplib::Headers intestazioni;

    std::string intestazione(const std::string& nome) const {
        auto it = intestazioni.find(nome);  // httplib compares names without case
        return it == intestazioni.end() ? std::string() : it->second;
    }
};

// A server on 127.0.0.1 at a free port, serving every GET through one handler
// that the test sets (by default: 200 with an empty body).
class ServerProva {
public:
    using Gestore = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Plain HTTP.
    ServerProva() : server_(std::make_unique<httplib::Server>()) { avvia(); }

    // HTTPS with this certificate chain and key (PEM files).
    ServerProva(const std::string& certificato, const std::string& chiave)
        : server_(std::make_unique<httplib::SSLServer>(certificato.c_str(), chiave.c_str())) {
        if (!server_->is_valid()) throw std::runtime_error("certificato del server di prova non valido");
        avvia();
    }

    ServerProva(const ServerProva&) = delete;
    ServerProva& operator=(const ServerProva&) = delete;

    ~ServerProva() {
        {
            std::lock_guard blocco(mutex_);
            chiusura_ = true;
        }
        cambiato_.notify_all();
        server_->stop();
        if (filo_.joinable()) filo_.join();
    }

    void gestisci(Gestore gestore) {
        std::lock_guard blocco(mutex_);
        gestore_ = std::move(gestore);
    }

    // Answers every request with this status and body.
    void rispondi(int stato, std::string corpo, std::string tipo = "application/json") {
        gestisci([=](const httplib::Request&, httplib::Response& r) {
            r.status = stato;
            r.set_content(corpo, tipo.c_str());
        });
    }

    int porta() const { return porta_; }
    std::string base() const { return schema_ + "://127.0.0.1:" + std::to_string(porta_); }

    std::vector<RichiestaVista> richieste() const {
        std::lock_guard blocco(mutex_);
        return richieste_;
    }
    std::size_t numero_richieste() const {
        std::lock_guard blocco(mutex_);
        return richieste_.size();
    }

    // For a handler that stalls: returns when the server is being closed, or
    // after `massimo` at the latest.
    void attendi_chiusura(std::chrono::milliseconds massimo = std::chrono::seconds(20)) {
        std::unique_lock blocco(mutex_);
        cambiato_.wait_for(blocco, massimo, [&] { return chiusura_; });
    }

private:
    void avvia() {
        schema_ = dynamic_cast<httplib::SSLServer*>(server_.get()) ? "https" : "http";
        server_->Get(".*", [this](const httplib::Request& q, httplib::Response& r) {
            Gestore gestore;
            {
                std::lock_guard blocco(mutex_);
                richieste_.push_back({q.method, q.target, q.path, q.params, q.headers});
                gestore = gestore_;
            }
            if (gestore) gestore(q, r);
        });
        porta_ = server_->bind_to_any_port("127.0.0.1");
        if (porta_ <= 0) throw std::runtime_error("nessuna porta libera per il server di prova");
        filo_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() only works once the accept loop runs.
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::unique_ptr<httplib::Server> server_;
    std::string schema_;
    int porta_ = 0;
    std::thread filo_;

    mutable std::mutex mutex_;
    std::condition_variable cambiato_;
    bool chiusura_ = false;
    Gestore gestore_;
    std::vector<RichiestaVista> richieste_;
};

// A TCP socket bound to 127.0.0.1 at a free port, listening when asked.
inline int presa_locale(bool in_ascolto, int& porta) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (in_ascolto && ::listen(fd, 8) != 0) || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("nessuna porta locale per il peer di prova");
    }
    porta = ntohs(a.sin_port);
    return fd;
}

// A port on 127.0.0.1 where nobody listens: the socket is bound but never
// listening, so connections are refused and nobody else can take the port.
class PortaChiusa {
public:
    PortaChiusa() : fd_(presa_locale(false, porta_)) {}
    ~PortaChiusa() { ::close(fd_); }
    PortaChiusa(const PortaChiusa&) = delete;
    PortaChiusa& operator=(const PortaChiusa&) = delete;

    std::string base(const std::string& schema = "http") const {
        return schema + "://127.0.0.1:" + std::to_string(porta_);
    }

private:
    int porta_ = 0;
    int fd_ = -1;
};

// A listening socket on 127.0.0.1 whose connections go, one after the other,
// to `servi` on a thread of its own; `servi` closes each one. For the peers
// below that speak bytes.
class Ascolto {
public:
    explicit Ascolto(std::function<void(int cliente)> servi)
        : servi_(std::move(servi)), fd_(presa_locale(true, porta_)), filo_([this] { ciclo(); }) {}
    ~Ascolto() {
        ferma();
        ::close(fd_);
    }
    Ascolto(const Ascolto&) = delete;
    Ascolto& operator=(const Ascolto&) = delete;

    int porta() const { return porta_; }
    // Accepts no more connections; returns when the one being served is done.
    void ferma() {
        fine_ = true;
        if (filo_.joinable()) filo_.join();
    }

private:
    void ciclo() {
        while (!fine_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int cliente = ::accept(fd_, nullptr, nullptr);
            if (cliente >= 0) servi_(cliente);
        }
    }

    std::function<void(int)> servi_;
    int porta_ = 0;
    int fd_ = -1;
    std::atomic<bool> fine_{false};
    std::thread filo_;
};

// The head of a request up to its blank line, CR LF kept; what came when the
// client stops sending or after 5 s of silence.
inline std::string leggi_testa(int cliente) {
    const timeval attesa{5, 0};
    ::setsockopt(cliente, SOL_SOCKET, SO_RCVTIMEO, &attesa, sizeof attesa);
    std::string testa;
    char c;
    while (testa.find("\r\n\r\n") == std::string::npos && testa.size() < 65536 && ::recv(cliente, &c, 1, 0) == 1)
        testa += c;
    return testa;
}

// A peer on 127.0.0.1 that speaks bytes, for what a real HTTP server cannot
// show either way: it keeps the head of each request as sent (cpp-httplib
// drops a header with an empty value) and answers every connection with the
// same reply, then closes it.
class PeerGrezzo {
public:
    explicit PeerGrezzo(std::string risposta)
        : risposta_(std::move(risposta)), ascolto_([this](int cliente) { servi(cliente); }) {}

    std::string base() const { return "http://127.0.0.1:" + std::to_string(ascolto_.porta()); }
    std::vector<std::string> teste() const {
        std::lock_guard blocco(mutex_);
        return teste_;
    }

private:
    void servi(int cliente) {
        std::string testa = leggi_testa(cliente);
        {
            std::lock_guard blocco(mutex_);
            teste_.push_back(std::move(testa));
        }
        (void)::send(cliente, risposta_.data(), risposta_.size(), MSG_NOSIGNAL);
        ::shutdown(cliente, SHUT_WR);
        char c;
        while (::recv(cliente, &c, 1, 0) > 0) {
        }
        ::close(cliente);
    }

    const std::string risposta_;
    mutable std::mutex mutex_;
    std::vector<std::string> teste_;
    Ascolto ascolto_;  // last: its thread uses the members above
};

// Certificates made with the openssl command at test time: a CA that signs a
// server certificate for 127.0.0.1 and localhost, a server certificate of
// the same CA for another host only, and a second CA that signs nothing.
class CertificatiProva {
public:
    CertificatiProva() {
        crea_ca("ca");
        crea_ca("altra_ca");
        firma("server", "127.0.0.1", "IP:127.0.0.1,DNS:localhost");
        firma("altro_host", "altro.invalid", "DNS:altro.invalid");
    }

    std::string ca() const { return (cartella_ / "ca.pem"); }
    std::string altra_ca() const { return (cartella_ / "altra_ca.pem"); }
    std::string certificato() const { return (cartella_ / "server.pem"); }
    std::string chiave() const { return (cartella_ / "server.key"); }
    std::string certificato_altro_host() const { return (cartella_ / "altro_host.pem"); }
    std::string chiave_altro_host() const { return (cartella_ / "altro_host.key"); }

private:
    void esegui(const std::string& argomenti) const {
        const std::string comando = "openssl " + argomenti + " >/dev/null 2>&1";
        if (std::system(comando.c_str()) != 0) throw std::runtime_error("openssl non riuscito: " + comando);
    }

    void crea_ca(const std::string& nome) const {
        esegui("req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
               " -subj '/CN=CA di prova " + nome + "'" +
               " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
               " -keyout " + (cartella_ / nome + ".key") + " -out " + (cartella_ / nome + ".pem"));
    }

    void firma(const std::string& nome, const std::string& cn, const std::string& nomi_alternativi) const {
        const std::string estensioni = (cartella_ / nome + ".ext");
        std::ofstream(estensioni) << "subjectAltName=" << nomi_alternativi
                                  << "\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature"
                                     "\nextendedKeyUsage=serverAuth\n";
        esegui("req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=" + cn +
               " -keyout " + (cartella_ / nome + ".key") + " -out " + (cartella_ / nome + ".csr"));
        esegui("x509 -req -days 2 -in " + (cartella_ / nome + ".csr") + " -CA " + ca() + " -CAkey " +
               (cartella_ / "ca.key") + " -set_serial 0x" + std::to_string(++seriale_) + " -extfile " +
               estensioni + " -out " + (cartella_ / nome + ".pem"));
    }

    CartellaTemporanea cartella_;
    mutable int seriale_ = 0;
};

// Sets or clears environment variables for one scope and puts back what was
// there before.
class VariabiliAmbiente {
public:
    VariabiliAmbiente(std::initializer_list<std::pair<std::string, std::optional<std::string>>> valori) {
        for (const auto& [nome, valore] : valori) {
            const char* prima = std::getenv(nome.c_str());
            salvate_.push_back({nome, prima ? std::optional<std::string>(prima) : std::nullopt});
            imposta(nome, valore);
        }
    }
    ~VariabiliAmbiente() {
        for (auto it = salvate_.rbegin(); it != salvate_.rend(); ++it) imposta(it->first, it->second);
    }
    VariabiliAmbiente(const VariabiliAmbiente&) = delete;
    VariabiliAmbiente& operator=(const VariabiliAmbiente&) = delete;

private:
    static void imposta(const std::string& nome, const std::optional<std::string>& valore) {
        if (valore) ::setenv(nome.c_str(), valore->c_str(), 1);
        else ::unsetenv(nome.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> salvate_;
};

// Requests to 127.0.0.1 must not go through a proxy of the machine that runs
// the tests: every test program that talks to these peers clears the proxy
// variables before its first test (a test may still set its own).
class AmbienteSenzaProxy : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char* nome : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                 "no_proxy", "NO_PROXY"})
            ::unsetenv(nome);
    }
};

// Registered once per test program, whichever of its files include this header.
inline ::testing::Environment* const senza_proxy = ::testing::AddGlobalTestEnvironment(new AmbienteSenzaProxy);

// A proxy that understands only CONNECT: it records each request line,
// tunnels to the named port on 127.0.0.1 and relays bytes both ways.
class ProxyTunnel {
public:
    ProxyTunnel()
        : ascolto_([this](int cliente) { tunnel_.emplace_back([this, cliente] { servi(cliente); }); }) {}
    ~ProxyTunnel() {
        fine_ = true;
        ascolto_.ferma();
        for (auto& f : tunnel_) f.join();
    }
    ProxyTunnel(const ProxyTunnel&) = delete;
    ProxyTunnel& operator=(const ProxyTunnel&) = delete;

    std::string indirizzo() const { return "http://127.0.0.1:" + std::to_string(ascolto_.porta()); }
    std::vector<std::string> righe() const {
        std::lock_guard blocco(mutex_);
        return righe_;
    }

private:
    // Reads the request head, answers, then relays until either side closes.
    void servi(int cliente) {
        const std::string testa = leggi_testa(cliente);
        const std::string riga = testa.substr(0, testa.find("\r\n"));
        {
            std::lock_guard blocco(mutex_);
            righe_.push_back(riga);
        }
        int server = -1;
        const auto due_punti = riga.rfind(':');
        const auto spazio = riga.find(' ', due_punti == std::string::npos ? 0 : due_punti);
        if (riga.starts_with("CONNECT ") && due_punti != std::string::npos && spazio != std::string::npos) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<uint16_t>(std::stoi(riga.substr(due_punti + 1, spazio - due_punti - 1))));
            server = ::socket(AF_INET, SOCK_STREAM, 0);
            if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                ::close(server);
                server = -1;
            }
        }
        const std::string risposta =
            server >= 0 ? "HTTP/1.1 200 Connection established\r\n\r\n" : "HTTP/1.1 502 Bad Gateway\r\n\r\n";
        (void)::send(cliente, risposta.data(), risposta.size(), MSG_NOSIGNAL);
        if (server >= 0) {
            pollfd p[2] = {{cliente, POLLIN, 0}, {server, POLLIN, 0}};
            char buffer[16384];
            bool aperto = true;
            while (aperto && !fine_) {
                if (::poll(p, 2, 50) <= 0) continue;
                for (int i = 0; i < 2 && aperto; ++i) {
                    if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                    const ssize_t letti = ::recv(p[i].fd, buffer, sizeof buffer, 0);
                    aperto = letti > 0 && ::send(p[1 - i].fd, buffer, static_cast<std::size_t>(letti),
                                                 MSG_NOSIGNAL) == letti;
                }
            }
            ::close(server);
        }
        ::close(cliente);
    }

    std::atomic<bool> fine_{false};
    std::vector<std::thread> tunnel_;  // touched by the accepting thread only, until it is stopped
    mutable std::mutex mutex_;
    std::vector<std::string> righe_;
    Ascolto ascolto_;  // last: its thread uses the members above
};

}  // namespace carvesta::prova
