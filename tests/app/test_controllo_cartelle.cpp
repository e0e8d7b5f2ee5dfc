// The folder check the windows read every frame: answers from a worker,
// refreshed about once a second, never waited for.

#include "app/nucleo/controllo_cartelle.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comune/attesa.hpp"
#include "comune/gui_finta.hpp"
#include "comune/orologio_finto.hpp"

namespace carvesta {
namespace {

using namespace std::chrono_literals;

// Workers kept by the test and run when it says.
struct Rinviati {
    // Holds the posted closures in call order. Its size is what the tests read as the number of
    // checks started and not yet run.
    std::vector<std::function<void()>> compiti;
    // Takes the whole queue into a local before running it, so a closure that posts another one
    // cannot upset the loop. The new one stays in compiti for the next call.
    void esegui_tutti() {
        // A moved-from vector has no specified content, hence the explicit clear that follows.
        auto ora = std::move(compiti);
        compiti.clear();
        for (auto& c : ora) c();
    }
};

class ControlloCartelleTest : public ::testing::Test {
protected:
    ControlloCartelleTest() {
        servizi.orologio = orologio;
        servizi.gui = gui;
        // The task name is dropped and the closure only queued, so no check runs until
        // esegui_tutti is called.
        servizi.avvia_compito = [this](std::string, std::function<void()> c) { rinviati.compiti.push_back(std::move(c)); };
    }
    std::shared_ptr<prova::OrologioFinto> orologio = std::make_shared<prova::OrologioFinto>();
    std::shared_ptr<prova::GuiFinta> gui = std::make_shared<prova::GuiFinta>();
    Servizi servizi;
    Rinviati rinviati;
    // The pretend disk. A path that is not a key counts as a folder that does not exist.
    std::map<std::string, bool> disco{{"/base/A", true}};
    std::vector<std::string> chiesti;
    // Reads disco when the queued task runs, not when esiste is called. Everything stays on the
    // test's thread, so chiesti needs no lock.
    ControlloCartelle controllo{[this](const std::string& p) {
        chiesti.push_back(p);
        return disco.contains(p) && disco.at(p);
    }};
};

TEST_F(ControlloCartelleTest, RispostaDalWorkerPoiRinnovataOgniSecondo) {
    // An empty optional means "not known yet" and is distinct from false.
    EXPECT_EQ(controllo.esiste(servizi, "/base/A"), std::nullopt) << "no answer before the first check";
    EXPECT_EQ(controllo.esiste(servizi, "/base/A"), std::nullopt);
    EXPECT_EQ(rinviati.compiti.size(), 1u) << "one check at a time per path";
    rinviati.esegui_tutti();
    EXPECT_EQ(gui->ridisegni.load(), 1);
    controllo.ricevi(servizi);
    EXPECT_EQ(controllo.esiste(servizi, "/base/A"), true);
    EXPECT_TRUE(rinviati.compiti.empty());

    // The folder goes away: seen after the answer has aged a second.
    disco["/base/A"] = false;
    // 999 ms leave the answer fresh. The next 1 ms makes the age exactly 1000 ms, which is already
    // enough for a new check.
    orologio->t += 999ms;
    EXPECT_EQ(controllo.esiste(servizi, "/base/A"), true);
    EXPECT_TRUE(rinviati.compiti.empty());
    orologio->t += 1ms;
    EXPECT_EQ(controllo.esiste(servizi, "/base/A"), true) << "the old answer until the new one comes";
    rinviati.esegui_tutti();
    controllo.ricevi(servizi);
    EXPECT_EQ(controllo.esiste(servizi, "/base/A"), false);
    // Six calls of esiste led to just two looks at the disk.
    EXPECT_EQ(chiesti, (std::vector<std::string>{"/base/A", "/base/A"}));
}

TEST_F(ControlloCartelleTest, ControlliInCorsoLimitati) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(controllo.esiste(servizi, "/p" + std::to_string(i)), std::nullopt);
    EXPECT_EQ(rinviati.compiti.size(), ControlloCartelle::IN_CORSO_MASSIMI);
    rinviati.esegui_tutti();
    controllo.ricevi(servizi);
    // The clock has not moved, so paths already answered are still fresh and only the others can
    // start checks. Filling the limit again needs ten paths to be at least twice IN_CORSO_MASSIMI.
    for (int i = 0; i < 10; ++i) (void)controllo.esiste(servizi, "/p" + std::to_string(i));
    EXPECT_EQ(rinviati.compiti.size(), ControlloCartelle::IN_CORSO_MASSIMI) << "the next paths get their turn";
}

TEST(ControlloCartelle, UnaCondivisioneCheNonRispondeNonBloccaIlFotogramma) {
    Servizi servizi;  // real worker threads
    std::promise<void> sblocca;
    std::shared_future<void> via = sblocca.get_future().share();
    ControlloCartelle controllo{[via](const std::string&) {
        via.wait();  // a share that does not answer
        return true;
    }};
    // Each frame returns although the check never does.
    for (int fotogramma = 0; fotogramma < 100; ++fotogramma) {
        EXPECT_EQ(controllo.esiste(servizi, "//srv/lavori/Cantiere"), std::nullopt);
        controllo.ricevi(servizi);
    }
    // A hundred frames left one task in progress, so repeated questions do not pile up threads.
    EXPECT_EQ(servizi.compiti->in_corso(), std::vector<std::string>{"controllo cartella"});
    sblocca.set_value();
    // The answer comes from a real thread, so this repeats what a frame does until it is there. An
    // empty optional compares unequal to true and keeps the wait going.
    EXPECT_TRUE(prova::attendi([&] {
        controllo.ricevi(servizi);
        return controllo.esiste(servizi, "//srv/lavori/Cantiere") == true;
    }));
}

}  // namespace
}  // namespace carvesta
